#pragma once
// The /Print commands driven through the menus in-process: the program's
// objects over an image display, the script keyboard, a disk with drives
// A: and B: in a scratch directory and a recording printer, and a main
// loop like the program's. Print files land in B:.
#include <gtest/gtest.h>

#include <string>
#include <string_view>

#include "app/program_objects.h"
#include "platform/disk.h"
#include "platform/environment.h"
#include "print/recording_printer.h"
#include "support/scratch_drives.h"
#include "support/sheet_loop.h"

namespace zel::testing {

class PrintSession : public ::testing::Test, protected ScratchDrives {
protected:
    PrintSession() {
        objects.commands.erase_all();
        objects.printing.hooks.today = [] { return CalendarDate{1985, 1, 5}; };
    }

    // Types a script into the main loop until the keys run out.
    void run(std::string_view script) {
        snaps.clear();
        kb.load(script, [this] { snaps.push_back(snapshot_of(d)); });
        run_main_loop(objects, pending_error, last_error);
    }

    // A file of B:, as bytes.
    std::string work_file(const std::string& name) const { return tree_.read_file("work/" + name); }
    bool work_file_exists(const std::string& name) const { return tree_.exists("work/" + name); }

    void put_number(int col, int row, int value) {
        sheet.cells.store_integer(CellAddr{static_cast<std::uint16_t>(col), static_cast<std::uint16_t>(row)},
                                  static_cast<std::int16_t>(value));
    }
    void put_label(int col, int row, std::string_view text) {
        sheet.cells.store_label(CellAddr{static_cast<std::uint16_t>(col), static_cast<std::uint16_t>(row)}, text);
    }
    PrintSettings& print_settings() { return sheet.settings.print; }

    CountingDisplay d{80, 25};
    ScriptKeys kb;
    RecordingPrinter printer;
    ProgramObjects objects{d, kb, disk, 1u << 22, &printer};
    Worksheet& sheet = objects.sheet;
    DefaultSettings& defaults = objects.defaults;
    std::vector<Snap> snaps;
    int pending_error = -1;
    int last_error = -1;
};

// Expected print output.
namespace printed {

inline std::string lines(int n) {
    std::string s;
    for (int i = 0; i < n; ++i) s += "\r\n";
    return s;
}
inline std::string line(std::string_view text) { return std::string(text) + "\r\n"; }
// A number right-aligned in a column of 9 from `x`, as General shows it (a
// blank after the digits, dropped at the end of a line).
inline std::string at(int x, std::string_view text) { return std::string(static_cast<std::size_t>(x), ' ') + std::string(text); }
inline std::string number_in_a(int value, int left = 4) {
    const std::string digits = std::to_string(value);
    return at(left + 8 - static_cast<int>(digits.size()), digits);
}
// Lines of the numbers from..to in column A.
inline std::string numbers_in_a(int from, int to, int left = 4) {
    std::string s;
    for (int n = from; n <= to; ++n) s += line(number_in_a(n, left));
    return s;
}
// A finished print file: the contents, 0x1A and zeros to the end of the 128-byte block.
inline std::string finished(std::string contents) {
    contents.push_back('\x1a');
    contents.resize((contents.size() + 127) / 128 * 128, '\0');
    return contents;
}

}  // namespace printed

}  // namespace zel::testing
