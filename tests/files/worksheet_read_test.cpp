// Reading worksheet files: Retrieve takes back what Save wrote, an extract
// moves to A1 with its references, names and windows; Combine copies, adds
// or subtracts at the pointer; and a damaged or hostile file gives its
// error or is read as far as it makes sense, never more.
#include <gtest/gtest.h>

#include <bit>
#include <cstring>

#include "files/fixtures/sample_sheet.h"
#include "formula/opcode_table.h"

namespace zel {
namespace {

using namespace zel::wks_test;

// Column first, then row, both from 0: at(2, 1) is C2. The casts let the tests pass plain loop
// counters.
constexpr CellAddr at(int c, int r) { return {static_cast<std::uint16_t>(c), static_cast<std::uint16_t>(r)}; }

// Everything about one cell that a file carries.
std::string cell_summary(const Sheet& s, CellAddr a) {
    // Comparing one string per cell checks format, kind and content together, and a failure prints
    // both sides. std::to_string writes six decimals, so 2.5 reads "2.500000" and smaller
    // differences go unseen.
    const CellView v = s.ws.cells.lookup(a);
    std::string out = "fmt " + std::to_string(v.format()) + " ";
    switch (v.kind()) {
    case CellKind::Blank: return out + "blank";
    case CellKind::Label: return out + "label " + std::string(v.label());
    case CellKind::Integer: return out + "int " + std::to_string(v.integer());
    case CellKind::Number: return out + "num " + std::to_string(v.number());
    case CellKind::Formula:
        return out + "formula " + s.formula_text(a) + " = " + std::to_string(v.formula().value());
    }
    return out;
}

TEST(WorksheetRead, SampleFileGivesBackTheSampleWorksheet) {
    Sheet original;
    build_sample(original);
    Sheet s;
    // -1 means the reading raised no error; other values are error numbers.
    ASSERT_EQ(read_into(s, fixture("sample.wks")), -1);
    // Columns A to E in rows 1 to 4 are compared, empty cells included, so a stray cell inside
    // this block would be noticed as well.
    for (int r = 0; r < 4; ++r)
        for (int c = 0; c < 5; ++c) EXPECT_EQ(cell_summary(s, at(c, r)), cell_summary(original, at(c, r))) << c << "," << r;
    EXPECT_EQ(cell_summary(s, at(2, 1)), "fmt 255 formula +A2*2 = 84.000000");
    EXPECT_EQ(s.ws.settings.windows[0].widths[1], 12);
    EXPECT_EQ(s.ws.range_names.find("TOTAL"), (Range{1, 1, 2, 1}));
    EXPECT_FALSE(s.ws.settings.recalc_automatic);
    EXPECT_EQ(s.ws.settings.iteration_count, 3);
    EXPECT_EQ(field_text(s.ws.settings.print.header), "Report");
    EXPECT_EQ(s.ws.settings.print.right_margin, 76);
    // Reading it back and saving it again gives the same file.
    EXPECT_EQ(saved(s.ws), fixture("sample.wks"));
    // The formula is on the recalculation list, which must reorder.
    EXPECT_TRUE(s.cells().recalc_flags().changed);
    EXPECT_TRUE(s.cells().recalc_flags().order_stale);
    // C2 must be at the head of the formula list. Reading has to link formulas into the list as
    // well as store them, or a recalculation would pass them by.
    EXPECT_EQ(s.cells().formula_at(s.cells().formula_list().head).address(), at(2, 1));
}

TEST(WorksheetRead, EverySettingSurvivesSaveAndRetrieve) {
    Sheet a;
    WorksheetSettings& st = a.ws.settings;
    st.recalc_order = RecalcOrder::Columnwise;
    st.scroll_sync = false;
    st.label_prefix = '"';
    // The second input cell is left unset on purpose: an unset range has to come back unset and
    // not as some real address.
    st.table = {1, {0, 0, 3, 3}, {5, 5, 5, 5}, Range::unset()};
    st.query = {{0, 0, 2, 9}, {4, 0, 6, 0}, {8, 0, 8, 1}, 4};
    st.print.range = {0, 0, 7, 19};
    st.print.formatted = false;
    // Ranges list first column, first row, last column, last row. This one spans the full width, A
    // to the last column 255, and the next the full height, down to row 2047, so both limits pass
    // through the file.
    st.print.border_rows = {0, 0, 255, 1};
    st.print.border_columns = {0, 0, 0, 2047};
    set_field_text(st.print.footer, "Page #");
    // The doubled backslash puts the characters \027E into the field as text; there is no escape
    // byte in it.
    set_field_text(st.print.setup, "\\027E");
    st.print.left_margin = 10;
    st.print.right_margin = 100;
    st.print.page_length = 72;
    st.print.top_margin = 0;
    st.print.bottom_margin = 5;
    st.fill.range = {1, 1, 1, 10};
    st.sort = {{0, 1, 5, 30}, {2, 1, 2, 1}, 0xFF, {3, 1, 3, 1}, 0xFF};
    st.distribution = {{0, 0, 0, 9}, {1, 0, 1, 3}};
    // The value is the index modulo 256, so a block that came back shifted or cut short would
    // differ from the original.
    for (std::size_t i = 0; i < st.current_graph.size(); ++i) st.current_graph[i] = static_cast<std::uint8_t>(i);
    const auto g = a.ws.named_graphs.add("PIE");
    std::memset(a.ws.named_graphs.payload(g), 0x5A, kGraphBlockSize);
    a.cells().store_integer({0, 0}, 1);
    // Protection is switched on after the cell is stored. Empty cells count as protected, so in
    // the other order the store would be refused.
    a.cells().set_protection(true);

    Sheet b;
    ASSERT_EQ(read_into(b, saved(a.ws)), -1);
    const WorksheetSettings& t = b.ws.settings;
    EXPECT_EQ(t.recalc_order, RecalcOrder::Columnwise);
    EXPECT_FALSE(t.scroll_sync);
    EXPECT_EQ(t.label_prefix, '"');
    EXPECT_EQ(t.table.kind, 1);
    EXPECT_EQ(t.table.input1, (Range{5, 5, 5, 5}));
    EXPECT_FALSE(t.table.input2.is_set());
    EXPECT_EQ(t.query.criterion, (Range{8, 0, 8, 1}));
    EXPECT_EQ(t.query.last_operation, 4);
    EXPECT_EQ(t.print.range, (Range{0, 0, 7, 19}));
    EXPECT_FALSE(t.print.formatted);
    EXPECT_EQ(t.print.border_rows, (Range{0, 0, 255, 1}));
    EXPECT_EQ(t.print.border_columns, (Range{0, 0, 0, 2047}));
    EXPECT_EQ(field_text(t.print.footer), "Page #");
    EXPECT_EQ(field_text(t.print.setup), "\\027E");
    EXPECT_EQ(t.print.left_margin, 10);
    EXPECT_EQ(t.print.right_margin, 100);
    EXPECT_EQ(t.print.page_length, 72);
    EXPECT_EQ(t.print.top_margin, 0);
    EXPECT_EQ(t.print.bottom_margin, 5);
    EXPECT_EQ(t.fill.range, (Range{1, 1, 1, 10}));
    EXPECT_EQ(t.sort.data, (Range{0, 1, 5, 30}));
    EXPECT_EQ(t.sort.primary_order, 0xFF);  // not a fresh worksheet's 0x00
    EXPECT_EQ(t.sort.secondary_key, (Range{3, 1, 3, 1}));
    EXPECT_EQ(t.distribution.bins, (Range{1, 0, 1, 3}));
    EXPECT_EQ(t.current_graph, st.current_graph);
    const auto found = b.ws.named_graphs.lookup("PIE");
    ASSERT_NE(found.node, NameList::kNone);
    // Byte 436 lies far into the block, so a payload cut off before it would be found out.
    EXPECT_EQ(b.ws.named_graphs.payload(found.node)[436], 0x5A);
    EXPECT_TRUE(b.cells().protection());
}

// An extract of C5..D6 read back: the cells at A1, absolute references,
// names and window positions moved by -2 columns and -4 rows; settings
// ranges as they were.
TEST(WorksheetRead, ExtractMovesToA1WithItsReferencesNamesAndWindows) {
    Sheet a;
    a.cells().store_integer({2, 4}, 1);
    a.cells().store_label({3, 4}, "'x");
    // The formula stands in C6 and mixes absolute, relative and half-absolute references. The
    // corner C5 moves to A1, so the formula lands in A2. In $D5 the column is absolute and goes
    // from D to B, while the row is stored as "one up" and follows the cell by itself, giving $B1.
    a.formula({2, 5}, "$C$5+C5+$D5+@SUM($C$5..D6)", 2);
    a.cells().store_double({3, 5}, 0.5);
    a.name("BLOCK", {2, 4, 3, 5});
    // The pointer on D6 and the window's corner at C5 give B2 and A1 after the move by two columns
    // and four rows.
    WindowBlock& w = a.ws.settings.windows[0];
    w.cursor_column = 3;
    w.cursor_row = 5;
    w.left_column = 2;
    w.top_row = 4;
    a.ws.settings.sort.data = {2, 4, 3, 5};

    Sheet b;
    ASSERT_EQ(read_into(b, finished(written(a.ws, Range{2, 4, 3, 5}))), -1);
    EXPECT_EQ(cell_summary(b, at(0, 0)), "fmt 255 int 1");
    EXPECT_EQ(cell_summary(b, at(1, 0)), "fmt 255 label 'x");
    EXPECT_EQ(cell_summary(b, at(1, 1)), "fmt 255 num 0.500000");
    // Absolute words moved; the relative C5 (one row up) and D5's relative row stay relative.
    EXPECT_EQ(b.formula_text(at(0, 1)), "+$A$1+A1+$B1+@SUM($A$1..B2)");
    EXPECT_EQ(b.ws.range_names.find("BLOCK"), (Range{0, 0, 1, 1}));
    const WindowBlock& v = b.ws.settings.windows[0];
    EXPECT_EQ(v.cursor_column, 1);
    EXPECT_EQ(v.cursor_row, 1);
    EXPECT_EQ(v.left_column, 0);
    EXPECT_EQ(v.top_row, 0);
    EXPECT_EQ(b.ws.settings.sort.data, (Range{2, 4, 3, 5}));
}

TEST(WorksheetRead, BlankCellsWithAFormatSurviveAndPlainOnesAreNotWritten) {
    Sheet a;
    // The worksheet has to reach E5 before entry may be used on cells inside it; B2 lies within
    // the same area.
    a.cells().make_addressable({4, 4});
    a.cells().entry({1, 1}).set_format(0x22);
    // 0xFF is the format of a plain cell, so this blank carries nothing worth saving. The copy
    // therefore ends at B2, two columns by two rows, although the original reached E5.
    a.cells().entry({4, 4}).set_format(0xFF);
    Sheet b;
    ASSERT_EQ(read_into(b, saved(a.ws)), -1);
    EXPECT_EQ(cell_summary(b, at(1, 1)), "fmt 34 blank");
    EXPECT_TRUE(b.cells().lookup(at(4, 4)).empty());
    EXPECT_EQ(b.cells().columns(), 2);
    EXPECT_EQ(b.cells().rows(), 2);
}

TEST(WorksheetRead, EmptyFileCreatesNoCellsAndStillAsksForARecalculation) {
    Sheet a;
    Sheet b;
    ASSERT_EQ(read_into(b, saved(a.ws)), -1);
    // A worksheet without cells has one column and one row, not zero.
    EXPECT_EQ(b.cells().columns(), 1);
    EXPECT_EQ(b.cells().rows(), 1);
    EXPECT_TRUE(b.cells().recalc_flags().changed);   // with manual recalculation: CALC
    EXPECT_TRUE(b.cells().formula_list().empty());
}

TEST(WorksheetRead, TranslatorStyleFileWithoutActiveRangeOrWindow) {
    // The record is a 16-bit column number and a width: column 3, which is D, 15 characters wide.
    std::vector<std::uint8_t> d = {3, 0, 15};
    Stream f;
    // The cells come in neither row nor column order, and no record announces how far they reach,
    // so the worksheet has to grow as they arrive. -32768 is the lowest value an integer cell can
    // hold.
    f.begin().raw(rec::COLUMN_WIDTH_ONE, d).integer(0, 0, -32768).label(2, 3, "\"right").number(1, 1, 2.5).end();
    Sheet s;
    ASSERT_EQ(read_into(s, f.bytes), -1);
    EXPECT_EQ(cell_summary(s, at(0, 0)), "fmt 255 int -32768");
    EXPECT_EQ(cell_summary(s, at(2, 3)), "fmt 255 label \"right");
    EXPECT_EQ(cell_summary(s, at(1, 1)), "fmt 255 num 2.500000");
    EXPECT_EQ(s.ws.settings.windows[0].widths[3], 15);
    // With no window record in the file the window still has a usable width, 80 screen columns
    // less 8.
    EXPECT_EQ(s.ws.settings.windows[0].window_width, 72);
}

// Files that end early or are not worksheets give their errors; what was
// read before stays, and protection is back as it was.
TEST(WorksheetRead, DamagedFilesGiveTheirErrors) {
    // The end record is a bare head of 4 bytes, so taking 3 off the end leaves one byte of its
    // type; by then both integers have been stored.
    const auto whole = Stream().begin().integer(0, 0, 7).integer(1, 0, 8).end().bytes;
    struct Case {
        const char* what;
        std::vector<std::uint8_t> bytes;
        int error;
        int cells_kept;
    };
    std::vector<Case> cases = {
        {"empty file", {}, 8, 0},
        {"first record not FILE_BEGIN", Stream().integer(0, 0, 1).begin().end().bytes, 19, 0},
        {"other version", Stream().raw(rec::FILE_BEGIN, {0x04, 0x05}).end().bytes, 2, 0},
        {"version cut short", Stream().raw(rec::FILE_BEGIN, {0x04}).end().bytes, 2, 0},
        {"no FILE_END", Stream().begin().integer(0, 0, 7).bytes, 8, 1},
        {"ends inside a head", std::vector<std::uint8_t>(whole.begin(), whole.end() - 3), 8, 2},
        {"ends inside data", std::vector<std::uint8_t>(whole.begin(), whole.begin() + 6 + 11 + 3), 8, 1},
        {"length past the end", Stream().begin().integer(0, 0, 7).raw_length(rec::LABEL_CELL, 500, {0xFF}).bytes, 8, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Sheet s;
        // Protection is on beforehand to prove two things: the cells still arrive, so it was off
        // during the reading, and it is on again after an error as well.
        s.cells().set_protection(true);
        EXPECT_EQ(read_into(s, c.bytes), c.error);
        int kept = 0;
        // The integers in the damaged files sit in A1 and B1, so counting along the first row
        // finds them all.
        for (int col = 0; col < s.cells().columns(); ++col)
            kept += !s.cells().lookup(at(col, 0)).empty();
        EXPECT_EQ(kept, c.cells_kept);
        EXPECT_TRUE(s.cells().protection());
    }
}

TEST(WorksheetRead, SurplusDataUnknownTypesAndShortRecordsAreReadPast) {
    std::vector<std::uint8_t> window(300, 0);
    // Only a few fields differ from a fresh window, enough to show that a record longer than the
    // usual one is still taken apart at the usual offsets.
    WindowBlock w;
    w.cursor_column = 2;
    w.global_width = 12;
    w.to_bytes(window.data());
    window[30 + 5] = 20;  // F's width, past the 31 bytes the writer stores
    std::string long_label = "'" + std::string(300, 'z');
    Stream f;
    f.begin()
        .raw(rec::WINDOW_ONE, window)
        .raw(200, std::vector<std::uint8_t>(70, 0xEE))          // another writer's record
        .raw(rec::ITERATION_COUNT, {})                           // too short: passed over
        .raw(rec::PRINT_MARGINS, {1, 0, 2, 0})                   // too short: passed over
        .raw(rec::PRINT_HEADER, {'H', 'i'})                      // a shorter text is a text
        .raw(rec::INTEGER_CELL, Stream::head(0, 0))              // no value: dropped
        .raw(rec::FORMULA_CELL, [] {                             // code longer than the record: dropped
            // Behind the 5 bytes of cell head and the 8 of the value, the code length stands at
            // offset 13. It claims 40 bytes, but one follows, so the cell must be dropped rather
            // than read past the record.
            auto d = Stream::head(1, 0);
            d.resize(15);
            put_u16(d.data() + 13, 40);
            d.push_back(op::End);
            return d;
        }())
        .label(0, 1, long_label)
        .raw(rec::ITERATION_COUNT, {77})                         // out of range: brought to 50
        .end()
        .raw(rec::INTEGER_CELL, Stream::head(3, 3));             // after the end: never looked at
    Sheet s;
    ASSERT_EQ(read_into(s, f.bytes), -1);
    EXPECT_EQ(s.ws.settings.windows[0].cursor_column, 2);
    EXPECT_EQ(s.ws.settings.windows[0].global_width, 12);
    EXPECT_EQ(s.ws.settings.windows[0].widths[5], 20);
    EXPECT_EQ(s.ws.settings.iteration_count, 50);
    // Still the left margin of a fresh worksheet: the short margins record must not be applied in
    // part, or the 1 it starts with would be seen here.
    EXPECT_EQ(s.ws.settings.print.left_margin, 4);
    EXPECT_EQ(field_text(s.ws.settings.print.header), "Hi");
    EXPECT_TRUE(s.cells().lookup(at(0, 0)).empty());
    EXPECT_TRUE(s.cells().lookup(at(1, 0)).empty());
    const std::string_view label = s.cells().lookup(at(0, 1)).label();
    // The prefix character and 240 of the 300 letters are kept.
    EXPECT_EQ(label.size(), 241u);
    EXPECT_EQ(label.substr(0, 2), "'z");
    // A1 and B1 were dropped and the label is in A2, so two rows are right. The integer in D4
    // behind the end record would have made it four.
    EXPECT_EQ(s.cells().rows(), 2);
}

TEST(WorksheetRead, FormulaCodeIsKeptAsDataWhateverItHolds) {
    // Bytes that are no formula: the cell is stored, the recalculation
    // will refuse it; the reader shifts nothing past the first bad opcode.
    Stream f;
    // The active range starts at B1, which makes this an extract to be moved left by one column.
    // The cell itself stays in A1, because positions in cell records already count from the
    // extract's corner; absolute references inside the code do not.
    f.begin().active(1, 0, 1, 0).formula(0, 0, 5.0, {op::Cell, 0x05, 0x00, 0x00, 0x00, 200, op::Cell, 9, 0, 9, 0}).end();
    Sheet s;
    ASSERT_EQ(read_into(s, f.bytes), -1);
    const FormulaRecord r = s.cells().formula_at(at(0, 0));
    ASSERT_TRUE(r);
    EXPECT_EQ(r.value(), 5.0);
    ASSERT_EQ(r.code_length(), 11);
    // Operand lengths depend on the opcode, so after an unknown one there is no telling where the
    // next instruction begins. Shifting has to stop there, and the code behind it is stored byte
    // for byte.
    EXPECT_EQ(r.code()[1], 0x04);  // the absolute column 5 moved left by one
    EXPECT_EQ(r.code()[7], 9);     // after the invalid opcode 200: untouched
}

TEST(WorksheetRead, CellsBeyondTheWorksheetAreDroppedInRetrieve) {
    Stream f;
    // The first cell is the last one a worksheet has, column 255 and row 2047. The others are
    // beyond it by one column, by one row and by far in both directions. Dropping them raises no
    // error in Retrieve.
    f.begin().integer(255, 2047, 1).integer(256, 0, 2).integer(0, 2048, 3).integer(65535, 65535, 4).end();
    Sheet s;
    ASSERT_EQ(read_into(s, f.bytes), -1);
    EXPECT_EQ(cell_summary(s, at(255, 2047)), "fmt 255 int 1");
    EXPECT_EQ(s.cells().columns(), 256);
    EXPECT_EQ(s.cells().rows(), 2048);
}

TEST(WorksheetRead, ActiveRangeBeyondTheWorksheetGrowsOnlyToItsEdge) {
    Stream f;
    f.begin().active(0, 0, 60000, 60000).integer(3, 3, 1).end();
    Sheet s;
    ASSERT_EQ(read_into(s, f.bytes), -1);
    EXPECT_EQ(s.cells().columns(), 256);
    EXPECT_EQ(s.cells().rows(), 2048);
    Stream g;
    // The end counted from the corner is 400 - 500 = -100, which must not wrap into a huge size.
    // The range then adds nothing, and the cell in D4 alone makes the worksheet four by four.
    g.begin().active(500, 500, 400, 400).integer(3, 3, 1).end();  // its end lands above and left of A1
    Sheet t;
    ASSERT_EQ(read_into(t, g.bytes), -1);
    EXPECT_EQ(cell_summary(t, at(3, 3)), "fmt 255 int 1");
    EXPECT_EQ(t.cells().columns(), 4);
    EXPECT_EQ(t.cells().rows(), 4);
}

TEST(WorksheetRead, DuplicateNamesAreRefused) {
    Stream f;
    // Range names ignore case, so "a" collides with "A". The error ends the reading, and the name
    // entered first stays.
    f.begin().name("A", 0, 0, 0, 0).name("a", 1, 1, 1, 1).end();
    Sheet s;
    EXPECT_EQ(read_into(s, f.bytes), static_cast<int>(Error::RangeNameExists));
    EXPECT_EQ(s.ws.range_names.size(), 1u);
}

TEST(WorksheetRead, HostileWindowValuesAreBroughtInsideTheScreen) {
    // Nearly all the fields are beyond what a worksheet or screen allows, singly or together:
    // title column 250 is valid, and so might be a count, but 250 plus the count must stay within
    // 256 columns.
    WindowBlock w;
    w.cursor_column = 9999;
    w.cursor_row = 65535;
    w.global_width = 0;
    w.left_column = 300;
    w.top_row = 5000;
    w.title_columns = 500;
    w.first_title_column = 250;
    w.title_rows = 4000;
    w.first_title_row = 2040;
    w.screen_left = 5000;
    w.screen_top = 65535;
    w.window_width = 3000;
    w.rows_shown = 900;
    w.columns_shown = 1000;
    w.widths.fill(200);
    Stream f;
    f.begin().raw(rec::WINDOW_SPLIT, {0x01}).window(rec::WINDOW_ONE, w, 286).window(rec::WINDOW_TWO, w, 286)
        .raw(rec::CURSOR_WINDOW, {2}).end();
    // The same file is read for two screen sizes, because the limits follow from the screen: a
    // width of 80 - 8 = 72 or 132 - 8 = 124, and 25 - 5 = 20 or 60 - 5 = 55 rows.
    for (auto [width, height] : {std::pair{80, 25}, std::pair{132, 60}}) {
        Sheet s;
        ASSERT_EQ(read_into(s, f.bytes, width, height), -1);
        EXPECT_EQ(s.ws.settings.split, WindowSplit::None);
        EXPECT_EQ(s.ws.settings.current_window, 0);
        for (const WindowBlock& v : s.ws.settings.windows) {
            EXPECT_EQ(v.screen_left, 4);
            EXPECT_EQ(v.screen_top, 4);
            EXPECT_EQ(v.window_width, width - 8);
            EXPECT_EQ(v.rows_shown, height - 5);
            EXPECT_LE(v.cursor_column, 255);
            EXPECT_LE(v.cursor_row, 2047);
            EXPECT_LE(v.left_column, 255);
            EXPECT_LE(v.top_row, 2047);
            EXPECT_LE(v.first_title_column + v.title_columns, 256);
            EXPECT_LE(v.first_title_row + v.title_rows, 2048);
            // The titles leave room for a scrolling row and column, so the
            // pointer can be shown.
            EXPECT_LT(v.title_rows, v.rows_shown);
            // Title columns can have widths of their own, so they are added up one by one. The sum
            // has to stay below the window's width, or no room would be left for a column that
            // scrolls.
            int title_width = 0;
            for (int i = 0; i < v.title_columns; ++i) title_width += v.width_of(v.first_title_column + i);
            EXPECT_LT(title_width, v.window_width);
            EXPECT_GE(v.global_width, 1);
            EXPECT_LE(v.global_width, 72);
            // Each stored width of 200 is brought down to 72, the widest column allowed, also for
            // columns far from the window's corner.
            EXPECT_EQ(v.widths[17], 72);
            EXPECT_GE(v.columns_shown, 1);
            EXPECT_LE(v.columns_shown, v.title_columns + 1 + width);
        }
    }
}

// A split is kept when its windows fill this screen, and removed otherwise.
TEST(WorksheetRead, SplitSurvivesOnlyOnAScreenItFits) {
    auto split_file = [](WindowSplit split, int w, int h) {
        Sheet a;
        WorksheetSettings& st = a.ws.settings;
        // Fresh settings for the given screen give one full window, which is copied before either
        // half is changed. What the split does not touch is then equal in both windows.
        st = fresh_settings(w, h, DefaultSettings{});
        st.split = split;
        st.windows[1] = st.windows[0];
        if (split == WindowSplit::Vertical) {
            // The halves share the width of a single window: on 80 columns the right one gets 80 -
            // 35 = 45, and 27 + 45 = 72. Its start, 35, leaves 4 columns free behind the left
            // window, which ends at 4 + 27 = 31.
            st.windows[0].window_width = 27;
            st.windows[1].screen_left = 35;
            st.windows[1].window_width = static_cast<std::uint16_t>(w - 35);
            // The left window shows columns A to C, so the right one goes on at D, and the pointer
            // set below stands there.
            st.windows[1].left_column = 3;
        } else {
            st.windows[0].rows_shown = 8;
            // On 25 lines this is 11 rows. Together with the 8 above and one line between the
            // windows they make the 20 rows of a single window, and the lower one starts at 4 + 8
            // + 1 = 13.
            st.windows[1].rows_shown = static_cast<std::uint16_t>(h - 14);
            st.windows[1].screen_top = 13;
            st.windows[1].top_row = 8;
        }
        st.windows[1].cursor_row = 9;
        st.windows[1].cursor_column = 3;
        st.current_window = 1;
        return saved(a.ws);
    };
    {
        Sheet s;
        ASSERT_EQ(read_into(s, split_file(WindowSplit::Vertical, 80, 25), 80, 25), -1);
        const WorksheetSettings& st = s.ws.settings;
        EXPECT_EQ(st.split, WindowSplit::Vertical);
        EXPECT_EQ(st.current_window, 1);
        EXPECT_EQ(st.windows[0].window_width, 27);
        EXPECT_EQ(st.windows[1].screen_left, 35);
        EXPECT_EQ(st.windows[1].window_width, 45);
        EXPECT_EQ(st.windows[1].rows_shown, 20);
        EXPECT_EQ(st.windows[1].cursor_column, 3);
        EXPECT_EQ(st.windows[0].columns_shown, 3);   // 27 characters: three columns of 9
    }
    {
        Sheet s;
        // The file's halves add up to 72, but a screen of 100 columns has room for 92. The split
        // is dropped and the first window takes the full width, with the pointer back in window 0.
        ASSERT_EQ(read_into(s, split_file(WindowSplit::Vertical, 80, 25), 100, 25), -1);
        EXPECT_EQ(s.ws.settings.split, WindowSplit::None);
        EXPECT_EQ(s.ws.settings.current_window, 0);
        EXPECT_EQ(s.ws.settings.windows[0].window_width, 92);
        EXPECT_EQ(s.ws.settings.windows[0].screen_left, 4);
    }
    {
        Sheet s;
        ASSERT_EQ(read_into(s, split_file(WindowSplit::Horizontal, 80, 25), 80, 25), -1);
        const WorksheetSettings& st = s.ws.settings;
        EXPECT_EQ(st.split, WindowSplit::Horizontal);
        EXPECT_EQ(st.windows[0].rows_shown, 8);
        EXPECT_EQ(st.windows[1].rows_shown, 11);
        EXPECT_EQ(st.windows[1].screen_top, 13);
        EXPECT_EQ(st.windows[1].window_width, 72);
    }
    {
        Sheet s;
        // On 43 lines a single window has 43 - 5 = 38 rows, more than the stored halves fill, so
        // this split goes as well.
        ASSERT_EQ(read_into(s, split_file(WindowSplit::Horizontal, 80, 25), 80, 43), -1);
        EXPECT_EQ(s.ws.settings.split, WindowSplit::None);
        EXPECT_EQ(s.ws.settings.windows[0].rows_shown, 38);
    }
    {
        // A split without its second window is no split.
        Stream f;
        f.begin().raw(rec::WINDOW_SPLIT, {0xFF}).window(rec::WINDOW_ONE, WindowBlock{}).end();
        Sheet s;
        ASSERT_EQ(read_into(s, f.bytes), -1);
        EXPECT_EQ(s.ws.settings.split, WindowSplit::None);
        EXPECT_EQ(s.ws.settings.windows[0].rows_shown, 20);
    }
}

TEST(WorksheetRead, ProtectionIsOffWhileReadingAndTheFilesAtTheEnd) {
    // A protected cell arrives even though the file enables protection
    // before its cells; the worksheet ends with the file's setting.
    Stream f;
    f.begin().raw(rec::GLOBAL_PROTECTION, {0xFF}).integer(0, 0, 1, 0xFF).end();
    Sheet s;
    ASSERT_EQ(read_into(s, f.bytes), -1);
    EXPECT_EQ(cell_summary(s, at(0, 0)), "fmt 255 int 1");
    // The reader switches protection off for its own stores, so the value from the file must be
    // kept aside and applied at the end.
    EXPECT_TRUE(s.cells().protection());
}

// ---- Combine --------------------------------------------------------------

struct Combined {
    // The error number, or -1 when nothing was raised.
    int error;
    // Set when cells fell outside the worksheet or a record was too damaged to use; the rest of
    // the file is still combined.
    bool lost;
};

Combined combine_into(Sheet& s, const std::vector<std::uint8_t>& bytes, CellAddr target, CombineKind kind,
                      std::optional<std::string_view> name = std::nullopt) {
    MemorySource in(bytes);
    bool lost = false;
    // lost is assigned inside the call, so it stays false when combine_worksheet raises. An absent
    // name asks for the whole file, while an empty one is looked up like any other and is not
    // found.
    const int e = error_of([&] { lost = combine_worksheet(in, s.target(), target, name, kind); });
    return {e, lost};
}

TEST(WorksheetCombine, CopyPlacesTheFileAtThePointerAndKeepsEverythingElse) {
    Sheet file;
    file.cells().store_integer({0, 0}, 5);
    file.cells().store_label({1, 0}, "'new");
    file.cells().make_addressable({1, 1});
    file.cells().entry({1, 1}).set_format(0x03);  // a formatted blank: never erases
    file.formula({0, 1}, "$A$1+A1", 10);
    file.name("FILENAME", {0, 0, 1, 1});
    // The name above, this print range and the window's pointer belong to the file. Combine brings
    // in cells alone, so none of them may appear in the receiving worksheet.
    file.ws.settings.print.range = {0, 0, 9, 9};
    file.ws.settings.windows[0].cursor_column = 40;

    Sheet s;
    s.cells().store_label({3, 3}, "'old");    // under the file's blank
    s.cells().store_integer({9, 9}, 1);
    s.ws.settings.windows[0].cursor_column = 2;
    // With the target C3, the file's A1 lands on C3, B1 on D3, A2 on C4 and the formatted blank B2
    // on D4, where the label must survive.
    const Combined c = combine_into(s, saved(file.ws), at(2, 2), CombineKind::Copy);
    ASSERT_EQ(c.error, -1);
    EXPECT_FALSE(c.lost);
    EXPECT_EQ(cell_summary(s, at(2, 2)), "fmt 255 int 5");
    EXPECT_EQ(cell_summary(s, at(3, 2)), "fmt 255 label 'new");
    EXPECT_EQ(cell_summary(s, at(3, 3)), "fmt 255 label 'old");
    // The absolute $A$1 is moved by two columns and two rows to $C$3. The relative A1 follows the
    // formula to C4 and so reads C3.
    EXPECT_EQ(s.formula_text(at(2, 3)), "+$C$3+C3");
    EXPECT_EQ(cell_summary(s, at(9, 9)), "fmt 255 int 1");
    EXPECT_TRUE(s.ws.range_names.empty());
    EXPECT_FALSE(s.ws.settings.print.range.is_set());
    EXPECT_EQ(s.ws.settings.windows[0].cursor_column, 2);
    EXPECT_TRUE(s.cells().recalc_flags().changed);
    EXPECT_TRUE(s.cells().recalc_flags().order_stale);
}

TEST(WorksheetCombine, AddAndSubtractTakeOnlyNumbersIntoCellsWithoutLabelsOrFormulas) {
    Stream f;
    f.begin()
        .integer(0, 0, 5, 0x02)      // onto a label: left alone
        .integer(1, 0, 5, 0x02)      // onto an empty cell: the value, with the file's format
        .number(2, 0, 0.25)          // onto a number
        .integer(3, 0, 5)            // onto a formula: left alone
        .formula(4, 0, 30.0, {op::Integer, 1, 0, op::End})  // its stored value counts
        .label(5, 0, "'text")        // labels take no part
        .blank(6, 0, 0x05)           // blanks neither
        .integer(7, 0, 32767)        // onto an integer: the sum no longer fits in one
        .end();
    // Both worksheets start from the same cells, so Add and Subtract can be checked against the
    // same file.
    auto prepare = [](Sheet& s) {
        s.cells().store_label({0, 0}, "'keep");
        s.cells().store_double({2, 0}, 1.5);
        s.formula({3, 0}, "1+1", 2);
        s.cells().store_integer({4, 0}, 12);
        s.cells().store_integer({7, 0}, 1);
    };
    Sheet s;
    prepare(s);
    ASSERT_EQ(combine_into(s, f.bytes, at(0, 0), CombineKind::Add).error, -1);
    EXPECT_EQ(cell_summary(s, at(0, 0)), "fmt 255 label 'keep");
    // An empty cell counts as 0 and takes the format from the file; for Subtract the same cell
    // gives 0 - 5 = -5.
    EXPECT_EQ(cell_summary(s, at(1, 0)), "fmt 2 int 5");
    EXPECT_EQ(cell_summary(s, at(2, 0)), "fmt 255 num 1.750000");
    EXPECT_EQ(cell_summary(s, at(3, 0)), "fmt 255 formula 1+1 = 2.000000");
    // 12 + 30: the formula's stored value is added without calculating its code, and a whole
    // result that fits is kept as an integer.
    EXPECT_EQ(cell_summary(s, at(4, 0)), "fmt 255 int 42");
    EXPECT_TRUE(s.cells().lookup(at(5, 0)).empty());
    EXPECT_TRUE(s.cells().lookup(at(6, 0)).empty());
    // 1 + 32767 = 32768 is one more than a 16-bit integer holds, so the cell turns into a number.
    // Subtracting gives 1 - 32767 = -32766, which still fits.
    EXPECT_EQ(cell_summary(s, at(7, 0)), "fmt 255 num 32768.000000");

    Sheet t;
    prepare(t);
    ASSERT_EQ(combine_into(t, f.bytes, at(0, 0), CombineKind::Subtract).error, -1);
    EXPECT_EQ(cell_summary(t, at(1, 0)), "fmt 2 int -5");
    EXPECT_EQ(cell_summary(t, at(2, 0)), "fmt 255 num 1.250000");
    EXPECT_EQ(cell_summary(t, at(4, 0)), "fmt 255 int -18");
    EXPECT_EQ(cell_summary(t, at(7, 0)), "fmt 255 int -32766");
}

TEST(WorksheetCombine, AReadingThatEndsAsksForARecalculationEvenWhenNoCellChanged) {
    const auto labels_only = Stream().begin().label(0, 0, "'text").end().bytes;
    Sheet s;
    ASSERT_FALSE(s.cells().recalc_flags().changed);
    // Add takes no labels, so this file places nothing, yet a reading that reaches its end marks
    // the worksheet as changed.
    ASSERT_EQ(combine_into(s, labels_only, at(0, 0), CombineKind::Add).error, -1);
    EXPECT_TRUE(s.cells().lookup(at(0, 0)).empty());
    EXPECT_TRUE(s.cells().recalc_flags().changed);
    // A reading that fails before placing anything changes nothing.
    Sheet t;
    ASSERT_EQ(combine_into(t, labels_only, at(0, 0), CombineKind::Copy, "NONE").error,
              static_cast<int>(Error::NamedRangeNotInFile));
    EXPECT_FALSE(t.cells().recalc_flags().changed);
}

TEST(WorksheetCombine, NamedRangeTakesOnlyItsCellsToThePointer) {
    Sheet file;
    // Cells hold 10 * row + column, so a value tells where it came from: 21 is from row 2, column
    // 1, which is B3.
    for (int r = 0; r < 4; ++r)
        for (int c = 0; c < 4; ++c) file.cells().store_integer({static_cast<std::uint16_t>(c), static_cast<std::uint16_t>(r)}, static_cast<std::int16_t>(10 * r + c));
    // This replaces the 22 in C3, the last cell of PART, so the references are checked under a
    // move from B2 to F11 as well.
    file.formula({2, 2}, "$B$2+B2", 0);
    file.name("PART", {1, 1, 2, 2});
    file.name("OTHER", {0, 0, 0, 0});
    const auto bytes = saved(file.ws);
    Sheet s;
    // The name is given in small letters and still finds PART.
    ASSERT_EQ(combine_into(s, bytes, at(5, 10), CombineKind::Copy, "part").error, -1);
    EXPECT_EQ(cell_summary(s, at(5, 10)), "fmt 255 int 11");
    EXPECT_EQ(cell_summary(s, at(6, 10)), "fmt 255 int 12");
    EXPECT_EQ(cell_summary(s, at(5, 11)), "fmt 255 int 21");
    EXPECT_EQ(s.formula_text(at(6, 11)), "+$F$11+F11");
    EXPECT_TRUE(s.cells().lookup(at(7, 10)).empty());
    // E10 is where the file's A1 would go if the whole file were placed relative to the range. It
    // must stay empty, as must H11 to the right of the range.
    EXPECT_TRUE(s.cells().lookup(at(4, 9)).empty());

    Sheet t;
    EXPECT_EQ(combine_into(t, bytes, at(0, 0), CombineKind::Copy, "MISSING").error,
              static_cast<int>(Error::NamedRangeNotInFile));
    EXPECT_EQ(combine_into(t, bytes, at(0, 0), CombineKind::Copy, "").error,
              static_cast<int>(Error::NamedRangeNotInFile));
    EXPECT_TRUE(t.cells().lookup(at(0, 0)).empty());
}

TEST(WorksheetCombine, NamedRangeOfAnExtractCountsFromTheExtractsCorner) {
    Sheet file;
    file.cells().store_integer({4, 6}, 46);  // E7
    file.cells().store_integer({5, 7}, 57);  // F8
    file.name("CELL", {5, 7, 5, 7});
    Sheet s;
    // The extract starts at E7, so its cell records count from there and F8 is stored as column 1,
    // row 1. CELL has to be measured from the same corner to pick out the 57; taken as F8 it would
    // match no cell of the extract.
    ASSERT_EQ(combine_into(s, finished(written(file.ws, Range{4, 6, 5, 7})), at(0, 0), CombineKind::Copy, "CELL").error,
              -1);
    EXPECT_EQ(cell_summary(s, at(0, 0)), "fmt 255 int 57");
    EXPECT_TRUE(s.cells().lookup(at(1, 1)).empty());
}

TEST(WorksheetCombine, CellsPastTheEdgeAreLostAndTheRestKept) {
    Stream f;
    f.begin().active(0, 0, 0, 2).integer(0, 0, 1).integer(0, 1, 2).integer(0, 2, 3).raw(rec::NUMBER_CELL, Stream::head(1, 0)).end();
    Sheet s;
    // Row 2046 is the last but one, so the first two integers fit and the third would need row
    // 2048. It is dropped and reported through lost, not as an error.
    const Combined c = combine_into(s, f.bytes, at(0, 2046), CombineKind::Copy);
    ASSERT_EQ(c.error, -1);
    EXPECT_TRUE(c.lost);
    EXPECT_EQ(cell_summary(s, at(0, 2046)), "fmt 255 int 1");
    EXPECT_EQ(cell_summary(s, at(0, 2047)), "fmt 255 int 2");
    // A damaged record counts as lost too.
    Stream g;
    // The record has a cell head but no value. It stands alone here, so lost can come from nothing
    // but the damage.
    g.begin().raw(rec::NUMBER_CELL, Stream::head(1, 0)).end();
    Sheet t;
    const Combined d = combine_into(t, g.bytes, at(0, 0), CombineKind::Copy);
    ASSERT_EQ(d.error, -1);
    EXPECT_TRUE(d.lost);
}

TEST(WorksheetCombine, ProtectedCellsAreWrittenAndProtectionStaysOn) {
    // Empty cells are protected: with protection on nothing could be stored.
    Sheet s;
    s.cells().set_protection(true);
    Stream f;
    // The file says protection is off. In Combine this record is ignored and the worksheet keeps
    // its own setting, whereas Retrieve takes over the file's.
    f.begin().integer(0, 0, 9).raw(rec::GLOBAL_PROTECTION, {0x00}).end();
    ASSERT_EQ(combine_into(s, f.bytes, at(0, 0), CombineKind::Copy).error, -1);
    EXPECT_EQ(cell_summary(s, at(0, 0)), "fmt 255 int 9");
    EXPECT_TRUE(s.cells().protection());
}

}  // namespace
}  // namespace zel
