#pragma once
// The worksheet commands driven through the menus in-process: the program's
// objects (the worksheet, the screen, the command tree with the handlers
// registered) over an image display, the script keyboard and a disk with
// drives A: and B: in a scratch directory, and a main loop like the
// program's.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "app/program_objects.h"
#include "platform/disk.h"
#include "platform/environment.h"
#include "support/scratch_drives.h"
#include "screen/cell_description.h"
#include "support/sheet_loop.h"

namespace zel::testing {

class CommandSession : public ::testing::Test, protected ScratchDrives {
protected:
    CommandSession() {
        commands.erase_all();
    }

    // Types a script into the main loop until the keys run out; errors show
    // in ERROR mode as the program shows them.
    void run(std::string_view script) {
        snaps.clear();
        kb.load(script, [this] { snaps.push_back(snapshot()); });
        run_main_loop(objects, pending_error, last_error);
    }

    Snap snapshot() const { return snapshot_of(d); }

    // What the cell holds as the control panel shows it.
    std::string contents(std::string_view cell) const {
        const std::size_t letters = cell.find_first_of("0123456789");
        int col = 0;
        for (std::size_t i = 0; i < letters; ++i) col = col * 26 + (cell[i] - 'A' + 1);
        const int row = std::stoi(std::string(cell.substr(letters)));
        return cell_contents_text(sheet.cells,
                                  CellAddr{static_cast<std::uint16_t>(col - 1), static_cast<std::uint16_t>(row - 1)},
                                  nullptr);
    }
    WindowBlock& window() { return sheet.settings.window(); }

    CountingDisplay d{80, 25};
    ScriptKeys kb;
    ProgramObjects objects{d, kb, disk, 1u << 22};
    ScreenWriter& s = objects.screen;
    Keys& keys = objects.keys;
    ErrorReport& errors = objects.errors;
    Interaction& interaction = objects.interaction;
    Worksheet& sheet = objects.sheet;
    NumberStack& stack = objects.numbers;
    Redisplay& view = objects.view;
    Recalc& recalc = objects.recalc;
    SheetContext& context = objects.context;
    OpenFile& file = objects.file;
    DefaultSettings& defaults = objects.defaults;
    WorksheetCommands& commands = objects.commands;
    std::vector<Snap> snaps;
    int pending_error = -1;
    int last_error = -1;
};

}  // namespace zel::testing
