// The macro runner in the program's main loop, with a keyboard that holds
// a Ctrl-Break back until the macro has run a while: a macro that jumps to
// itself forever stops there.
#include <gtest/gtest.h>

#include "app/program_objects.h"
#include "platform/disk.h"
#include "platform/environment.h"
#include "support/sheet_loop.h"

namespace zel::testing {
namespace {

// Alt-A, then nothing typed for `quiet_peeks` peeks, then Ctrl-Break;
// taking a key after that ends the run.
class LateBreakKeyboard final : public KeyboardDriver {
public:
    explicit LateBreakKeyboard(int quiet) : quiet_peeks(quiet) {}
    bool init() override { return true; }
    std::uint16_t peek(int) override {
        if (!alt_taken) return kAltA;
        if (break_taken) return kRawNone;
        return ++peeks > quiet_peeks ? kRawCtrlBreak : kRawNone;
    }
    std::uint16_t take(int mode) override {
        if (!alt_taken) {
            alt_taken = true;
            return kAltA;
        }
        if (!break_taken && peek(mode) == kRawCtrlBreak) {
            break_taken = true;
            return kRawCtrlBreak;
        }
        throw EndOfScript{};
    }
    LockStates locks() override { return {}; }
    void shutdown() override {}
    bool is_scripted() const override { return true; }

    static constexpr std::uint16_t kAltA = 162;
    int quiet_peeks, peeks = 0;
    bool alt_taken = false, break_taken = false;
};

TEST(MacroRunner, AnEndlessJumpStopsAtCtrlBreak) {
    CountingDisplay d{80, 25};
    LateBreakKeyboard kb{20000};
    Disk disk{fixed_environment({})};
    ProgramObjects objects{d, kb, disk, 1u << 22};
    objects.commands.erase_all();
    // \A in H1: the pointer down, then back to H1 through a range name.
    const CellAddr h1{7, 0};
    objects.sheet.cells.store_label(h1, "'{DOWN}/XGloop~");
    for (const char* name : {"\\A", "LOOP"})
        objects.sheet.range_names.set_range(objects.sheet.range_names.add(name), Range::cell(h1));

    int pending = -1, last = -1;
    run_main_loop(objects, pending, last);
    EXPECT_EQ(last, static_cast<int>(Error::CtrlBreak));
    EXPECT_TRUE(kb.break_taken);
    EXPECT_FALSE(objects.macros.active());
    // One peek for Ctrl-Break per keystroke: 20,000 keystrokes ran, nine a
    // round, each round a row down.
    EXPECT_GT(kb.peeks, 20000);
    EXPECT_GT(objects.sheet.settings.window().cursor_row, 2000);
    EXPECT_EQ(objects.screen.indicators().cmd, CmdIndicator::Off);
}

}  // namespace
}  // namespace zel::testing
