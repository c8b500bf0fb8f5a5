// The worksheet commands through their menus and prompts, in-process.
#include <gtest/gtest.h>

#include "command_session.h"
#include "commands/graph_ranges.h"
#include "files/byte_stream.h"

namespace zel::testing {
namespace {

// run plays a key script in which ~ is Enter. The sheet carries over from one run to the next
// within a test, while snaps holds just the snapshots of the latest run.
class CommandMenus : public CommandSession {};

TEST_F(CommandMenus, CopyAskFromThenToAndEscAtToGoesBackToFrom) {
    // The copy goes two columns right, so the relative B1 becomes D1 in C1 and D5 in C5.
    run("+B1~/c~C1..C5~");
    for (int r = 1; r <= 5; ++r) EXPECT_EQ(contents("C" + std::to_string(r)), "+D" + std::to_string(r));
    run("/c{SNAP}~{SNAP}{ESC}{SNAP}{ESC}{SNAP}");
    ASSERT_EQ(snaps.size(), 4u);
    EXPECT_EQ(snaps[0].line(1), "Enter range to copy FROM: A1..A1") << snaps[0].dump();
    EXPECT_EQ(snaps[1].text(1, 40, 24), "Enter range to copy TO: ") << snaps[1].dump();
    EXPECT_EQ(snaps[1].text(1, 0, 26), "Enter range to copy FROM: ");
    EXPECT_EQ(snaps[2].line(1).rfind("Enter range to copy FROM: ", 0), 0u) << snaps[2].dump();
    EXPECT_EQ(snaps[3].mode(), "MENU ") << snaps[3].dump();
}

TEST_F(CommandMenus, MoveKeepsReferencesAndOverwrittenOnesShowErr) {
    // A1..A3 get 1, 2 and 3, B2 gets 100, C1 adds A1 and A3, and D1 points at B2. The move onto
    // B1..B3 carries C1's references along, still giving 1 + 3 = 4, but destroys the old B2 that
    // D1 referred to.
    run("1~{DOWN}2~{DOWN}3~{RIGHT}{UP}100~{RIGHT}{UP}+A1+A3~{RIGHT}+B2~{HOME}/m.{DOWN}{DOWN}~B1~");
    EXPECT_EQ(contents("C1"), "+B1+B3");
    EXPECT_EQ(contents("D1"), "+ERR");
    EXPECT_EQ(contents("B2"), "2");
    run("{SNAP}");
    EXPECT_EQ(snaps[0].text(4, 22, 9), "       4 ") << snaps[0].dump();
    EXPECT_EQ(snaps[0].text(4, 31, 9), "     ERR ");
}

TEST_F(CommandMenus, InsertAndDeleteColumnCWithANameAndThePrintRange) {
    // Ranges are first column, first row, last column, last row, counted from 0: this is A1..F10.
    sheet.settings.print.range = Range{0, 0, 5, 9};
    run("+C1~{RIGHT}2~{RIGHT}3~{RIGHT}4~{DOWN}{LEFT}+B1~{LEFT}{LEFT}@SUM(B1..D1)~");
    run("/rnccolc~C1..C5~");
    run("{HOME}{RIGHT}{RIGHT}/wic~");
    // Everything from C on has moved one to the right: the formula in C2 is now in D2 and still
    // reads B1, which did not move, and the sum that spans C has grown to B1..E1.
    EXPECT_EQ(contents("A1"), "+D1");
    EXPECT_EQ(contents("D2"), "+B1");
    EXPECT_EQ(contents("A2"), "@SUM(B1..E1)");
    EXPECT_EQ(sheet.range_names.find("COLC"), (Range{3, 0, 3, 4}));
    EXPECT_EQ(sheet.settings.print.range, (Range{0, 0, 6, 9}));
    // The first delete removes the inserted blank column. The second removes the cell A1 refers to
    // and the whole range of COLC, which keeps its name with an unset range; ranges that merely
    // span C shrink by one.
    run("{HOME}{RIGHT}{RIGHT}/wdc~/wdc~");  // back, then column C goes
    EXPECT_EQ(contents("A1"), "+ERR");
    EXPECT_EQ(contents("A2"), "@SUM(B1..C1)");
    EXPECT_EQ(sheet.range_names.find("COLC")->c1, kUnset);
    EXPECT_EQ(sheet.settings.print.range, (Range{0, 0, 4, 9}));
    run("{DOWN}{DOWN}/wdr~");
    EXPECT_EQ(sheet.settings.print.range, (Range{0, 0, 4, 8}));
}

TEST_F(CommandMenus, ChangingANamesRangeRewritesEqualRanges) {
    run("/rncdata~C1..C5~{SNAP}");
    run("@SUM(C1..C5)~{DOWN}@SUM(C2..C5)~");
    // Typing the new range replaces the old one shown in the prompt. A1 uses exactly the old range
    // and follows to D1..D10; A2 uses C2..C5, a part of it, and is left alone.
    run("/rncdata~{SNAP}D1..D10~");
    ASSERT_EQ(snaps.size(), 1u);
    EXPECT_EQ(snaps[0].line(1), "Enter name: data                        Enter range: C1..C5") << snaps[0].dump();
    EXPECT_EQ(contents("A1"), "@SUM(D1..D10)");
    EXPECT_EQ(contents("A2"), "@SUM(C2..C5)");
    run("{UP}{SNAP}");
    EXPECT_EQ(snaps[0].line(0).rfind("A1: @SUM(DATA)", 0), 0u) << snaps[0].dump();
}

TEST_F(CommandMenus, ANameWhoseRangeWasDeletedIsGivenItsNewRangeFromAFreePrompt) {
    run("/rncgone~C1..C5~{HOME}{RIGHT}{RIGHT}/wdc~{HOME}");
    ASSERT_EQ(sheet.range_names.find("GONE")->c1, kUnset);
    // The name's range is unset, so its range prompt starts free: the
    // pointer's cell alone, not anchored.
    run("{RIGHT}/rncgone~{SNAP}{DOWN}.{DOWN}~");
    ASSERT_EQ(snaps.size(), 1u);
    EXPECT_EQ(snaps[0].text(1, 40, 16), "Enter range: B1 ") << snaps[0].dump();
    // DOWN moves the free pointer from B1 to B2, the period anchors it there and the second DOWN
    // stretches it to B3.
    EXPECT_EQ(sheet.range_names.find("GONE"), (Range{1, 1, 1, 2}));
}

TEST_F(CommandMenus, TheNameMenuListsNamesAlphabeticallyAndPicksWithTheArrows) {
    run("/rncsales~~/rnccosts~~/rncbudget~~");
    // Names sit 16 columns apart and the attribute 1 marks the chosen one: BUDGET at 0, then COSTS
    // at 16, and from SALES, reached with END, round to 0.
    run("/rnc{SNAP}{RIGHT}{SNAP}{END}{RIGHT}{SNAP}{ESC}{ESC}{ESC}");
    ASSERT_EQ(snaps.size(), 3u);
    EXPECT_EQ(snaps[0].line(2), "BUDGET          COSTS           SALES") << snaps[0].dump();
    EXPECT_EQ(snaps[0].mode(), "MENU ");
    EXPECT_EQ(snaps[0].attr(2, 0), '1');
    EXPECT_EQ(snaps[1].attr(2, 16), '1');
    EXPECT_EQ(snaps[1].attr(2, 0), '0');
    EXPECT_EQ(snaps[2].attr(2, 0), '1');  // RIGHT on the last wraps to the first
    run("/rnd{RIGHT}~");
    EXPECT_FALSE(sheet.range_names.find("COSTS"));
    EXPECT_EQ(sheet.range_names.size(), 2u);
    run("/rndnothing~");
    EXPECT_EQ(last_error, static_cast<int>(Error::RangeNameDoesNotExist));
}

TEST_F(CommandMenus, TheNameKeyInARangePromptOffersTheNames) {
    run("1~{DOWN}2~{DOWN}3~/rncpair~A1..A2~");
    // Enter in the name menu picks PAIR and completes the range prompt too. The pointer is on A3,
    // so that cell would have gone if the name had been ignored.
    run("/re{NAME}{SNAP}~");
    ASSERT_EQ(snaps.size(), 1u);
    EXPECT_EQ(snaps[0].line(2), "PAIR") << snaps[0].dump();
    EXPECT_EQ(contents("A1"), "");
    EXPECT_EQ(contents("A2"), "");
    EXPECT_EQ(contents("A3"), "3");
}

TEST_F(CommandMenus, AKeyThatEndsTheNameMenuIsTypedIntoTheRangePrompt) {
    run("1~{RIGHT}2~/rncone~~");
    // The pointer and the name ONE are both at B1, so an empty A1 proves that the typed A closed
    // the menu and was kept as the first letter of the address.
    run("/re{NAME}A1~");
    EXPECT_EQ(contents("A1"), "");
    EXPECT_EQ(contents("B1"), "2");
}

TEST_F(CommandMenus, RangeEraseOfAProtectedCellIsRefused) {
    run("1~{RIGHT}2~/wgpe{HOME}/re.{RIGHT}~{SNAP}");
    EXPECT_EQ(last_error, static_cast<int>(Error::ProtectedCell));
    EXPECT_EQ(contents("A1"), "1");
    EXPECT_EQ(contents("B1"), "2");
    ASSERT_FALSE(snaps.empty());
    EXPECT_EQ(snaps[0].text(24, 0, 14), "Protected cell") << snaps[0].dump();
}

TEST_F(CommandMenus, LabelsRightNamesTheCellsBesideTheLabels) {
    run("Jan~{DOWN}Feb~{DOWN}Mar~{HOME}/rnlr.{DOWN}{DOWN}~");
    EXPECT_EQ(sheet.range_names.find("JAN"), (Range{1, 0, 1, 0}));
    EXPECT_EQ(sheet.range_names.find("FEB"), (Range{1, 1, 1, 1}));
    EXPECT_EQ(sheet.range_names.find("MAR"), (Range{1, 2, 1, 2}));
    const int beeps = d.beeps;
    run("{HOME}/rnll~");  // Left of column A: refused with a beep
    EXPECT_EQ(d.beeps, beeps + 1);
    EXPECT_EQ(sheet.range_names.find("JAN"), (Range{1, 0, 1, 0}));
}

TEST_F(CommandMenus, JustifyReflowsThreeLabelsIntoFive) {
    window().widths[0] = 10;
    run("The quick brown~{DOWN}fox jumps~{DOWN}over the lazy dog~{DOWN}{DOWN}5~{HOME}/rj~");
    // Lines hold at most 9 characters in a column of 10: "jumps over" would take 10 and is split.
    // Three labels become five, and the 5 is pushed from A5 to A7 with a blank cell still above
    // it.
    const char* want[] = {"'The quick", "'brown fox", "'jumps", "'over the", "'lazy dog", "", "5"};
    for (int r = 0; r < 7; ++r) EXPECT_EQ(contents("A" + std::to_string(r + 1)), want[r]) << r;
}

TEST_F(CommandMenus, ColumnWidthShowsEachChangeAtOnceAndEscPutsItBack) {
    run("/wcs{SNAP}{RIGHT}{SNAP}{RIGHT}{SNAP}{RIGHT}{SNAP}{ESC}{SNAP}");
    ASSERT_EQ(snaps.size(), 5u);
    const char* widths[] = {"9", "10", "11", "12"};
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(snaps[static_cast<std::size_t>(i)].line(1), std::string("Enter column width (1..72): ") + widths[i])
            << snaps[static_cast<std::size_t>(i)].dump();
        EXPECT_EQ(snaps[static_cast<std::size_t>(i)].mode(), "POINT");
        // B's letter sits (width - 1) / 2 after its column's start.
        const int b = 4 + 9 + i + (9 - 1) / 2;
        EXPECT_EQ(snaps[static_cast<std::size_t>(i)].text(3, b, 1), "B") << i << "\n" << snaps[static_cast<std::size_t>(i)].dump();
    }
    EXPECT_EQ(snaps[4].mode(), "MENU ");
    // 0 means the column has no width of its own and follows the global one.
    EXPECT_EQ(window().widths[0], 0);
    run("/wcs12~");
    EXPECT_EQ(window().widths[0], 12);
    // After each refusal Enter clears the message and the prompt takes another number; 72 is the
    // widest allowed.
    run("/wcs0~{SNAP}~73~{SNAP}~72~");
    ASSERT_EQ(snaps.size(), 2u);
    EXPECT_EQ(snaps[0].line(24), "Illegal column width") << snaps[0].dump();
    EXPECT_EQ(snaps[1].line(24), "Illegal column width");
    EXPECT_EQ(window().widths[0], 72);
    run("/wcr");
    EXPECT_EQ(window().widths[0], 0);
}

TEST_F(CommandMenus, GlobalFormatInTheSecondWindowLeavesTheFirst) {
    run("{DOWN}{DOWN}{DOWN}{DOWN}/wwh{WINDOW}/wgff3~");
    EXPECT_EQ(sheet.settings.split, WindowSplit::Horizontal);
    EXPECT_EQ(sheet.settings.current_window, 1);
    // Fixed format with 3 decimals is stored as 0x03. The format belongs to the window, so the
    // first one stays at General.
    EXPECT_EQ(sheet.settings.windows[1].global_format, 0x03);
    EXPECT_EQ(sheet.settings.windows[0].global_format, fmt::kGeneral);
}

TEST_F(CommandMenus, WindowHorizontalOnTheTopScrollingRowOnlyBeeps) {
    const int beeps = d.beeps;
    run("/wwh");
    EXPECT_EQ(d.beeps, beeps + 1);
    EXPECT_EQ(sheet.settings.split, WindowSplit::None);
    // After a refused command the next slash starts afresh. With three rows above the pointer, the
    // horizontal titles are those three.
    run("{DOWN}{DOWN}{DOWN}/wtv/wth");
    EXPECT_EQ(d.beeps, beeps + 2);  // Vertical in column A beeps; Horizontal works
    EXPECT_EQ(window().title_rows, 3);
}

TEST_F(CommandMenus, StatusShowsTheGlobalSettingsInTheControlPanel) {
    run("/wgff1~/wglc/wgrm/wgrr/wgpe/ws{SNAP}~{SNAP}");
    ASSERT_EQ(snaps.size(), 2u);
    const Snap& st = snaps[0];
    EXPECT_EQ(st.text(0, 0, 55), "                              Label     Column    Avail") << st.dump();
    EXPECT_EQ(st.line(1), "  Recalculation     Format    Prefix    Width     Memory    Protect");
    EXPECT_EQ(st.text(2, 0, 50), "MANUAL    ROW       (F1)      ^         9         ") << st.dump();
    EXPECT_EQ(st.text(2, 50, 10), std::to_string(sheet.cells.memory_available()) + std::string(10 - std::to_string(sheet.cells.memory_available()).size(), ' '));
    EXPECT_EQ(st.line(2).substr(60), "ON");
    EXPECT_EQ(snaps[1].mode(), "READY") << snaps[1].dump();
    EXPECT_EQ(snaps[1].line(1), "");
}

TEST_F(CommandMenus, StatusMemoryFollowsStoringAndErasing) {
    const auto memory = [&] {
        run("/ws{SNAP}~");
        return std::stol(snaps.at(0).text(2, 50, 10));
    };
    const long fresh = memory();
    run("{RIGHT}A rather long label for memory~");
    const long stored = memory();
    run("/re~");
    const long erased = memory();
    EXPECT_LT(stored, fresh);
    // The test asks that erasing gives memory back, not that all of it comes back.
    EXPECT_GT(erased, stored);
}

TEST_F(CommandMenus, RecalculationAndProtectionSettings) {
    run("/wgrm/wgrc/wgri7~/wgpe");
    EXPECT_FALSE(sheet.settings.recalc_automatic);
    EXPECT_EQ(sheet.settings.recalc_order, RecalcOrder::Columnwise);
    EXPECT_EQ(sheet.settings.iteration_count, 7);
    EXPECT_TRUE(sheet.cells.protection());
    // 7 was accepted and 51 is refused; the Esc keys below then leave the message and the menus
    // before the next command.
    run("/wgri51~{SNAP}");
    ASSERT_EQ(snaps.size(), 1u);
    EXPECT_EQ(snaps[0].text(24, 0, 24), "Illegal iteration count ") << snaps[0].dump();
    run("{ESC}{ESC}{ESC}{ESC}{ESC}{ESC}/wgpd/wgra/wgrn/wglr");
    EXPECT_FALSE(sheet.cells.protection());
    EXPECT_TRUE(sheet.settings.recalc_automatic);
    EXPECT_EQ(sheet.settings.label_prefix, '"');
}

TEST_F(CommandMenus, RangeFormatLabelPrefixAndProtection) {
    run("5~{DOWN}Text~{HOME}/rfc1~.{DOWN}{DOWN}~");
    // The high bit marks a protected cell: 0xA1 is 0x80 plus 0x21 for currency with 1 decimal, and
    // a reset cell reads 0x7F unprotected and 0xFF protected. A3 is blank and yet holds a format.
    EXPECT_EQ(sheet.cells.format_at({0, 0}), 0xA1);
    EXPECT_EQ(sheet.cells.format_at({0, 2}), 0xA1);
    run("{HOME}/rlr.{DOWN}~");
    EXPECT_EQ(contents("A2"), "\"Text");
    EXPECT_EQ(contents("A1"), "5");
    run("{HOME}/ru~/rfr~");
    EXPECT_EQ(sheet.cells.format_at({0, 0}), 0x7F);
    run("/rp~");
    EXPECT_EQ(sheet.cells.format_at({0, 0}), 0xFF);
    run("/rfg{ESC}{ESC}{SNAP}");  // Esc at the range prompt: the format menu again
    EXPECT_EQ(snaps[0].line(1).rfind("Fixed  Scientific", 0), 0u) << snaps[0].dump();
}

TEST_F(CommandMenus, EraseResetsEverything) {
    run("+B1~/rncx~~");
    put_u16(sheet.settings.current_graph.data() + 8, 3);
    sheet.named_graphs.add("G");
    sheet.file_name = "BUDGET.WKS";
    sheet.settings.sort.primary_order = 0xFF;
    window().widths[255] = 20;
    run("/wgri9~/wgpe/wey");
    EXPECT_EQ(sheet.cells.lookup({0, 0}).kind(), CellKind::Blank);
    EXPECT_TRUE(sheet.range_names.empty());
    EXPECT_TRUE(sheet.named_graphs.empty());
    EXPECT_TRUE(sheet.file_name.empty());
    EXPECT_EQ(sheet.settings.iteration_count, 1);
    EXPECT_FALSE(sheet.cells.protection());
    EXPECT_EQ(window().widths[255], 0);
    EXPECT_EQ(get_u16(sheet.settings.current_graph.data() + 8), kUnset);
    // The sort order is left as it was, unlike the other settings changed here.
    EXPECT_EQ(sheet.settings.sort.primary_order, 0xFF);
    run("/wen");
}

TEST_F(CommandMenus, DefaultSettingsChangeThePrintSettingsAndUpdateWritesThem) {
    // Menu choices count from 1 and are stored from 0: interface 2 is kept as 1 and baud choice 4
    // as 3. The margin goes to the defaults and to the open sheet alike.
    run("/wgdpl10~i24q");
    EXPECT_EQ(defaults.left_margin, 10);
    EXPECT_EQ(sheet.settings.print.left_margin, 10);
    EXPECT_EQ(defaults.printer_interface, 1);
    EXPECT_EQ(defaults.baud_index, 3);
    run("/wgdpi4{ESC}{ESC}q");  // Esc at the baud rates keeps the interface just chosen
    EXPECT_EQ(defaults.printer_interface, 3);
    EXPECT_EQ(defaults.baud_index, 3);
    run("/wgdpsLPT~aywyq");
    EXPECT_EQ(field_text(defaults.setup_string), "LPT");
    EXPECT_EQ(field_text(sheet.settings.print.setup), "LPT");
    EXPECT_EQ(defaults.auto_line_feed, 0xFF);
    EXPECT_EQ(defaults.wait_end_of_page, 0xFF);
    run("/wgds{SNAP}~q");
    ASSERT_EQ(snaps.size(), 1u);
    EXPECT_EQ(snaps[0].line(5), "Printer") << snaps[0].dump();
    EXPECT_EQ(snaps[0].line(6), "     Interface: 2nd Serial  600 baud");
    EXPECT_EQ(snaps[0].line(8), "     Left margin: 10");
    EXPECT_EQ(snaps[0].line(14), "     Setup string: LPT");
    EXPECT_EQ(snaps[0].line(16), "Current Directory at Startup: B:\\");
    run("/wgdu{SNAP}q");
    EXPECT_EQ(disk.current_directory_text(), "B:\\");
    DefaultSettings read;
    disk.return_to_launch_directory();
    ASSERT_TRUE(read_configuration(file, disk, read));
    EXPECT_EQ(read, defaults);
}

TEST_F(CommandMenus, TheStartupDirectoryMustExist) {
    run("/wgdd{BS}{BS}{BS}B:\\nowhere~");
    EXPECT_EQ(last_error, static_cast<int>(Error::DirectoryDoesNotExist));
    EXPECT_EQ(field_text(defaults.startup_directory), "B:\\");
    tree_.make_dir("work/sub");
    run("/wgdd{BS}{BS}{BS}B:\\SUB~q");
    // The setting keeps the letters as typed, while the current directory shows the name as the
    // disk spells it.
    EXPECT_EQ(field_text(defaults.startup_directory), "B:\\SUB");
    EXPECT_EQ(disk.current_directory_text(), "B:\\sub");
}

}  // namespace
}  // namespace zel::testing
