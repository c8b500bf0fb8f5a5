// The /Print menus as the user meets them: the print file's name beside
// the print menu, leaving with Esc, the number prompts and their error
// texts, the header prompt, /Print Clear, and what an error in the middle
// of a session leaves.
#include <gtest/gtest.h>

#include "base/error_table.h"
#include "print/print_session.h"

namespace zel::testing {
namespace {

using namespace printed;

constexpr const char* kPrintMenu = "Range  Line  Page  Options  Clear  Align  Go  Quit";

class PrintMenus : public PrintSession {};

TEST_F(PrintMenus, ThePrintFilesNameStaysBesideThePrintMenu) {
    run("/pfout~{SNAP}q/pfaverylongnamethatgoesonandon~{SNAP}q");
    ASSERT_EQ(snaps.size(), 2u);
    EXPECT_EQ(snaps[0].line(1), std::string("Enter print file name: out    ") + kPrintMenu) << snaps[0].dump();
    EXPECT_EQ(snaps[0].line(2), "Specify a range to print");
    // A long name is cut short where the menu's names begin.
    EXPECT_EQ(snaps[1].line(1), std::string("Enter print file name: averyl ") + kPrintMenu) << snaps[1].dump();
    EXPECT_TRUE(work_file_exists("AVERYLON.PRN"));
}

TEST_F(PrintMenus, EscapingTheNamePromptAndTheReplaceMenu) {
    tree_.write_file("work/OLD.PRN", "old");
    // Esc in the menu of print file names ends /Print.
    run("/pf{SNAP}{ESC}{SNAP}");
    EXPECT_EQ(snaps[0].line(1), "Enter print file name:") << snaps[0].dump();
    EXPECT_EQ(snaps[0].line(2), "OLD");
    EXPECT_EQ(snaps[1].mode(), "READY") << snaps[1].dump();
    // Esc in Cancel/Replace asks for the name again; Cancel leaves the file.
    run("/pfold~{SNAP}{ESC}{SNAP}old~c{SNAP}");
    EXPECT_EQ(snaps[0].line(1), "Cancel  Replace") << snaps[0].dump();
    EXPECT_EQ(snaps[1].line(1), "Enter print file name:") << snaps[1].dump();
    EXPECT_EQ(snaps[2].mode(), "READY");
    EXPECT_EQ(work_file("OLD.PRN"), "old");
    // Replace, and Esc in the print menu finishes the file and goes back to
    // the destination menu.
    run("/pfold~r{ESC}{SNAP}");
    EXPECT_EQ(snaps[0].line(1), "Printer  File") << snaps[0].dump();
    EXPECT_EQ(work_file("OLD.PRN"), finished(""));
}

TEST_F(PrintMenus, NumberPromptsRefuseValuesOutsideTheirLimits) {
    struct Case {
        const char* keys;   // from the Options menu to the prompt
        const char* prompt;
        const char* error_text;
        const char* refused;
        const char* accepted;
        std::uint16_t PrintSettings::*field;
    };
    const Case cases[] = {
        {"ml", "Enter Left Margin (0..240): 4", "Illegal left margin", "241", "0", &PrintSettings::left_margin},
        {"mr", "Enter Right Margin (0..240): 76", "Illegal right margin", "241", "240", &PrintSettings::right_margin},
        {"mt", "Enter Top Margin (0..10): 2", "Illegal top margin", "11", "10", &PrintSettings::top_margin},
        {"mb", "Enter Bottom Margin (0..10): 2", "Illegal bottom margin", "11", "0", &PrintSettings::bottom_margin},
        {"p", "Enter Lines per Page (20..100): 66", "Illegal page length", "19", "100", &PrintSettings::page_length},
    };
    for (const Case& c : cases) {
        objects.commands.erase_all();
        run(std::string("/ppo") + c.keys + "{SNAP}" + c.refused + "~{SNAP}~" + c.accepted + "~qq");
        ASSERT_EQ(snaps.size(), 2u) << c.prompt;
        EXPECT_EQ(snaps[0].line(1), c.prompt) << snaps[0].dump();
        EXPECT_EQ(snaps[1].line(24).substr(0, std::string(c.error_text).size()), c.error_text) << snaps[1].dump();
        EXPECT_EQ(std::to_string(print_settings().*c.field), c.accepted) << c.prompt;
        EXPECT_EQ(last_error, -1);
    }
}

TEST_F(PrintMenus, ADefaultMarginChangedShowsAtOnceInThePrintSettings) {
    run("/wgdpl10~qq/ppoml{SNAP}~qq");
    EXPECT_EQ(snaps[0].line(1), "Enter Left Margin (0..240): 10") << snaps[0].dump();
}

TEST_F(PrintMenus, TextPromptsStartFromTheCurrentText) {
    set_field_text(print_settings().header, "Sales");
    set_field_text(print_settings().setup, "\\015");
    run("/pfout~oh{SNAP} 1985~s{SNAP}{BS}8~f{SNAP}page #~qq");
    EXPECT_EQ(snaps[0].line(1), "Enter Header Line: Sales") << snaps[0].dump();
    EXPECT_EQ(snaps[1].line(1), "Enter Setup String: \\015") << snaps[1].dump();
    EXPECT_EQ(snaps[2].line(1), "Enter Footer Line:") << snaps[2].dump();
    EXPECT_EQ(field_text(print_settings().header), "Sales 1985");
    EXPECT_EQ(field_text(print_settings().setup), "\\018");
    EXPECT_EQ(field_text(print_settings().footer), "page #");
}

TEST_F(PrintMenus, ClearResetsItsPartOfTheSettings) {
    defaults.left_margin = 10;
    defaults.page_length = 50;
    set_field_text(defaults.setup_string, "\\027");
    const auto dirty = [this] {
        PrintSettings& s = print_settings();
        s.range = Range{0, 0, 3, 3};
        s.border_rows = Range{0, 0, 0, 1};
        s.border_columns = Range{0, 0, 1, 0};
        s.left_margin = 1;
        s.right_margin = 2;
        s.top_margin = 3;
        s.bottom_margin = 4;
        s.page_length = 99;
        set_field_text(s.setup, "x");
        set_field_text(s.header, "h");
        set_field_text(s.footer, "f");
        s.formatted = false;
        s.cell_formulas = true;
    };
    struct Case {
        char item;
        bool range, borders, format, rest;  // which parts are reset
    };
    for (const Case c : {Case{'a', true, true, true, true}, Case{'r', true, false, false, false},
                         Case{'b', false, true, false, false}, Case{'f', false, false, true, false}}) {
        dirty();
        run(std::string("/ppc") + c.item + "q");
        const PrintSettings& s = print_settings();
        EXPECT_EQ(!s.range.is_set(), c.range) << c.item;
        EXPECT_EQ(!s.border_rows.is_set() && !s.border_columns.is_set(), c.borders) << c.item;
        EXPECT_EQ(s.left_margin == 10 && s.right_margin == 76 && s.top_margin == 2 && s.bottom_margin == 2 &&
                      s.page_length == 50 && field_text(s.setup) == "\\027",
                  c.format)
            << c.item;
        EXPECT_EQ(field_text(s.header).empty() && field_text(s.footer).empty() && s.formatted && !s.cell_formulas,
                  c.rest)
            << c.item;
    }
}

TEST_F(PrintMenus, AnErrorInASessionKeepsWhatThePrintFileHadPrinted) {
    put_number(0, 0, 7);
    tree_.write_file("work/OUT.PRN", "old");
    // Go, then a range answer that is no address: error 3 ends the session.
    run("/pfout~rra1..a1~grzz~");
    EXPECT_EQ(last_error, static_cast<int>(Error::IllegalAddress));
    EXPECT_EQ(work_file("OUT.PRN"), finished(lines(5) + numbers_in_a(7, 7)));
}

}  // namespace
}  // namespace zel::testing
