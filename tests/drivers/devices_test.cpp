/*
 * Checks the order in which Devices shuts its drivers down, what a failed load leaves behind, and
 * how the end of a keyboard script ends the program. The shutdown tests hand over stub drivers
 * that append a word to a shared Log. The script tests write driver files into a scratch directory
 * and load them in a child process, because the end of the script exits; the parent then checks
 * the exit code and, for the full run, the output files.
 */
#include "drivers/devices.h"

#include <gtest/gtest.h>

#include <string>

#include "support/scratch_dir.h"

namespace zel {
namespace {

using testing::ScratchDir;

// Drivers that only note their shutdown.
struct Log {
    // One string for all the drivers, so the order of shutdowns and any repeat can be read from
    // it. It must outlive the Devices, whose destructor can still write here.
    std::string text;
};
struct NoteDisplay final : DisplayDriver {
    explicit NoteDisplay(Log& l) : log(l) {}
    int width() const override { return 80; }
    int height() const override { return 25; }
    bool init() override { return true; }
    void put_char(int, std::uint8_t, std::uint8_t) override {}
    void put_text(int, const std::uint8_t*, int, std::uint8_t) override {}
    void put_blanks(int, int) override {}
    void show() override {}
    void set_cursor(int, int) override {}
    void add_highlight(int, int) override {}
    void remove_highlight(int, int) override {}
    void set_unprotected(int, int) override {}
    void scroll_down(int, int, int, int) override {}
    void scroll_up(int, int, int, int) override {}
    void beep() override {}
    void shutdown() override { log.text += "display "; }
    std::uint8_t char_at(int) const override { return ' '; }
    std::uint8_t attr_at(int) const override { return 0; }
    Log& log;
};
struct NoteKeyboard final : KeyboardDriver {
    explicit NoteKeyboard(Log& l) : log(l) {}
    bool init() override { return true; }
    std::uint16_t take(int) override { return 'x'; }
    std::uint16_t peek(int) override { return kRawNone; }
    LockStates locks() override { return {}; }
    void shutdown() override { log.text += "keyboard "; }
    Log& log;
};
struct NotePrinter final : PrinterDriver {
    explicit NotePrinter(Log& l) : log(l) {}
    bool init() override { return true; }
    bool prepare(int, int) override { return true; }
    bool print_char(std::uint8_t) override { return true; }
    bool send_setup(std::uint8_t) override { return true; }
    void shutdown() override { log.text += "printer "; }
    Log& log;
};
struct NoteGraphics final : GraphicsDriver {
    explicit NoteGraphics(Log& l) : log(l) {}
    bool init() override { return true; }
    // Returns a reference, so the bytes have to live in the driver itself.
    const std::array<std::uint8_t, 19>& description() const override { return desc; }
    void open(std::uint8_t) override {}
    void colour(int) override {}
    void move_to(int, int) override {}
    void line_to(int, int) override {}
    void text(const std::string&, int, int) override {}
    void fill_rect(int, int, int, int) override {}
    void shutdown() override { log.text += "graphics "; }
    std::array<std::uint8_t, 19> desc{};
    Log& log;
};

TEST(Devices, ShutsTheLoadedDriversDownInOrderOnce) {
    Log log;
    {
        Devices devices("/tmp");
        LoadedDriver d;
        d.display = std::make_unique<NoteDisplay>(log);
        devices.adopt(std::move(d));
        // d is reset before each reuse, so that each adopt gets exactly one driver.
        d = {};
        d.keyboard = std::make_unique<NoteKeyboard>(log);
        devices.adopt(std::move(d));
        d = {};
        d.graphics = std::make_unique<NoteGraphics>(log);
        devices.adopt(std::move(d));
        d = {};
        d.printer = std::make_unique<NotePrinter>(log);
        devices.adopt(std::move(d));
        EXPECT_TRUE(devices.loaded(DriverKind::Graphics));
        devices.shutdown();
        // Adoption ran display, keyboard, graphics, printer. The expected text is neither that
        // order nor its reverse, so shutdown does not simply follow adoption.
        EXPECT_EQ(log.text, "graphics printer keyboard display ");
        EXPECT_FALSE(devices.loaded(DriverKind::Display));
        devices.shutdown();
    }
    EXPECT_EQ(log.text, "graphics printer keyboard display ");  // not again at destruction

    log.text.clear();
    {
        Devices devices("/tmp");  // only some loaded, as after a driver failure
        LoadedDriver d;
        d.keyboard = std::make_unique<NoteKeyboard>(log);
        devices.adopt(std::move(d));
        EXPECT_FALSE(devices.loaded(DriverKind::Printer));
    }
    // There was no shutdown call this time: the destructor did it, and passed over the kinds that
    // were not loaded.
    EXPECT_EQ(log.text, "keyboard ");
}

TEST(Devices, LoadFailureLeavesTheMarkClear) {
    ScratchDir dir;
    Devices devices(dir.root());
    // GD.DRV was not written to the new directory. load reports that by returning false, and
    // graphics() stays null.
    EXPECT_FALSE(devices.load(DriverKind::Graphics, dir.path("GD.DRV")));
    EXPECT_FALSE(devices.loaded(DriverKind::Graphics));
    EXPECT_EQ(devices.graphics(), nullptr);
}

// The program's part of a scripted run: before each key it writes a line
// and shows the screen.
void run_program(Devices& devices) {
    DisplayDriver& d = *devices.display();
    // The loop has no exit of its own: the run ends inside take, when the script is used up. The
    // display, keyboard and printer must all be loaded, since their pointers are used unchecked.
    for (int turn = 1;; ++turn) {
        const std::string line = "waiting " + std::to_string(turn);
        d.put_blanks(0, d.width());
        d.put_text(0, reinterpret_cast<const std::uint8_t*>(line.data()), static_cast<int>(line.size()),
                   turn % 2 ? kAttrNormal : kAttrHighlight);
        d.set_cursor(turn, 1);
        d.show();
        const std::uint16_t k = devices.keyboard()->take(6);
        if (k == 'b') d.beep();
        devices.printer()->print_char(static_cast<std::uint8_t>(k));
    }
}

TEST(Devices, AScriptedRunEndsWithALastSnapshotAndExitZero) {
    ScratchDir dir;
    dir.write_file("TD.DRV", driver_file_bytes(DriverKind::Display, "dump+attr SNAPS.TXT", 40, 10));
    dir.write_file("KB.DRV", driver_file_bytes(DriverKind::Keyboard, "script KEYS.TXT"));
    dir.write_file("PR.DRV", driver_file_bytes(DriverKind::Printer, "file OUT.PRN"));
    dir.write_file("KEYS.TXT", "a{SNAP}b\n");
    // The exit code 7 tells a failed load from the wanted 0. Leaving through exit destroys no
    // locals, so the destructor of Devices plays no part in finishing the output files.
    EXPECT_EXIT(
        {
            Devices devices(dir.root());
            if (!devices.load(DriverKind::Keyboard, dir.path("KB.DRV")) ||
                !devices.load(DriverKind::Printer, dir.path("PR.DRV")) ||
                !devices.load(DriverKind::Display, dir.path("TD.DRV")))
                std::exit(7);
            run_program(devices);
        },
        ::testing::ExitedWithCode(0), "");
    // The display is 10 rows high and the program writes only the top one.
    const std::string nine_blank(9, '\n');
    // Turn 1 takes a. Turn 2 shows its line highlighted, and its take meets {SNAP} before b:
    // screen 1, cursor 2,1, no beep yet. Then b beeps, turn 3 shows a normal line, and the end of
    // the script gives screen 2. Under each screen's text come its attributes: nine 1s for the
    // nine highlighted characters of "waiting 2", blanks for normal ones.
    EXPECT_EQ(dir.read_file("SNAPS.TXT"),
              "@@ screen 1 beeps 0 cursor 2,1\nwaiting 2\n" + nine_blank + "111111111\n" + nine_blank +
                  "@@ screen 2 beeps 1 cursor 3,1\nwaiting 3\n" + nine_blank + "\n" + nine_blank);
    EXPECT_EQ(dir.read_file("OUT.PRN"), "ab");  // the printer was shut down properly
}

TEST(Devices, TheEndOfAScriptCanBeTakenOver) {
    ScratchDir dir;
    dir.write_file("KB.DRV", driver_file_bytes(DriverKind::Keyboard, "script KEYS.TXT"));
    dir.write_file("KEYS.TXT", "");
    // The script is empty, so the first take is already at its end. Code 5 comes only from the
    // handler, which shows that it ran in place of the usual exit with 0.
    EXPECT_EXIT(
        {
            Devices devices(dir.root());
            devices.load(DriverKind::Keyboard, dir.path("KB.DRV"));
            devices.on_script_end = [] { std::exit(5); };
            devices.keyboard()->take(6);
        },
        ::testing::ExitedWithCode(5), "");
}

}  // namespace
}  // namespace zel
