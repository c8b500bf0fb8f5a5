// The worksheet file as the writer lays it out: record order and lengths,
// the active range, cell addresses relative to the saved range, formulas
// or their values, and the bytes of a whole saved file.
#include <gtest/gtest.h>

#include <bit>
#include <cstring>
#include <map>

#include "files/fixtures/sample_sheet.h"
#include "files/file_access.h"
#include "formula/opcode_table.h"
#include "platform/disk.h"
#include "support/scratch_dir.h"

namespace zel {
namespace {

using namespace zel::testing;
using namespace zel::wks_test;

// Each test builds a worksheet in memory and runs it through the writer, then checks the output
// either as a whole file or record by record. Whole files are compared with one stored fixture,
// once from memory and once through a file on disk. For the finer checks, the output is split into
// records, whose types, lengths and bytes at fixed offsets are compared with literal values.
// Reducing the records to their types lets the order be checked apart from the contents. Ranges
// and cell addresses are given column first, then row.
std::vector<std::uint16_t> types_of(const std::vector<Rec>& recs) {
    std::vector<std::uint16_t> t;
    for (const Rec& r : recs) t.push_back(r.type);
    return t;
}

// The settings records every file carries, after the names and graphs.
const std::vector<std::uint16_t> kTrailingTypes = {
    rec::TABLE_SETTINGS, rec::QUERY_SETTINGS, rec::PRINT_RANGE,    rec::PRINT_FORMATTING,
    rec::FILL_RANGE,     rec::SORT_RANGE,     rec::SORT_PRIMARY_KEY, rec::SORT_SECONDARY_KEY,
    rec::DISTRIBUTION_SETTINGS, rec::GLOBAL_PROTECTION, rec::PRINT_FOOTER, rec::PRINT_HEADER,
    rec::PRINT_SETUP, rec::PRINT_MARGINS, rec::GLOBAL_LABEL_PREFIX, rec::PRINT_BORDERS, rec::CURRENT_GRAPH,
};

TEST(WorksheetWrite, SampleMatchesTheFixtureByteForByte) {
    Sheet s;
    build_sample(s);
    const auto bytes = saved(s.ws);
    const auto expected = fixture("sample.wks");
    // The sizes must agree before the loop, since it indexes the fixture by positions in the
    // written bytes.
    ASSERT_EQ(bytes.size(), expected.size());
    EXPECT_EQ(bytes.size() % 128, 0u);
    for (std::size_t i = 0; i < bytes.size(); ++i) ASSERT_EQ(bytes[i], expected[i]) << "byte " << i;
}

// Takes the path of a real save: drive B stands for the scratch directory, and the file is
// created, written and finished before its bytes are read back.
TEST(WorksheetWrite, SavedThroughTheOpenFileIsTheFixture) {
    testing::CwdGuard cwd;
    testing::ScratchDir tree;
    Disk disk(fixed_environment({{"ZEL_DRIVE_B", tree.root()}}));
    disk.change_directory("B:\\");
    Sheet s;
    build_sample(s);
    OpenFile file(disk);
    // The bare lower-case name ends up on disk as SAMPLE.WKS, so the name parsing is checked here
    // along with the contents.
    file.file_create(parse_disk_name("sample", FileKind::Worksheet, 'B'));
    write_worksheet(file, s.ws, whole_worksheet(s.cells()), true);
    file.file_finish();
    EXPECT_EQ(read_bytes(tree.path("SAMPLE.WKS")), fixture("sample.wks"));
}

TEST(WorksheetWrite, RecordsComeInTheirOrderWithTheirLengths) {
    Sheet s;
    build_sample(s);
    WorksheetSettings& st = s.ws.settings;
    st.split = WindowSplit::Vertical;
    st.windows[1] = st.windows[0];
    // A width of 0 yields no record: of the two widths set here, only column 7 shows up in the
    // single COLUMN_WIDTH_TWO record expected below.
    st.windows[1].widths[1] = 0;
    st.windows[1].widths[7] = 3;
    // Windows count from 0 in the settings but from 1 in the file, so this 1 is expected as 2 in
    // CURSOR_WINDOW.
    st.current_window = 1;
    const auto g = s.ws.named_graphs.add("SALES");
    s.ws.named_graphs.payload(g)[0] = 7;

    const auto recs = records_of(written(s.ws, whole_worksheet(s.cells())));
    std::vector<std::uint16_t> expected = {
        rec::FILE_BEGIN,  rec::ACTIVE_RANGE,     rec::ITERATION_COUNT, rec::RECALC_METHOD, rec::RECALC_ORDER,
        rec::WINDOW_SPLIT, rec::SCROLL_SYNC,     rec::WINDOW_ONE,      rec::COLUMN_WIDTH_ONE, rec::WINDOW_TWO,
        rec::COLUMN_WIDTH_TWO, rec::CURSOR_WINDOW, rec::RANGE_NAME,    rec::NAMED_GRAPH,
    };
    // The fixed settings follow the names and graphs and come before the first cell; the end
    // record closes the list.
    expected.insert(expected.end(), kTrailingTypes.begin(), kTrailingTypes.end());
    for (std::uint16_t t : {rec::LABEL_CELL, rec::LABEL_CELL, rec::INTEGER_CELL, rec::NUMBER_CELL,
                            rec::FORMULA_CELL, rec::BLANK_CELL, rec::FILE_END})
        expected.push_back(t);
    EXPECT_EQ(types_of(recs), expected);

    // Several lengths are sums of parts: RANGE_NAME is a 16-byte name plus an 8-byte range,
    // NAMED_GRAPH is the same size of name plus the 437 bytes of a graph, and NUMBER_CELL is a
    // 5-byte head plus an 8-byte double.
    const std::map<std::uint16_t, std::size_t> lengths = {
        {rec::FILE_BEGIN, 2},       {rec::ACTIVE_RANGE, 8},      {rec::ITERATION_COUNT, 1},
        {rec::RECALC_METHOD, 1},    {rec::RECALC_ORDER, 1},      {rec::WINDOW_SPLIT, 1},
        {rec::SCROLL_SYNC, 1},      {rec::WINDOW_ONE, 31},       {rec::COLUMN_WIDTH_ONE, 3},
        {rec::WINDOW_TWO, 31},      {rec::COLUMN_WIDTH_TWO, 3},  {rec::CURSOR_WINDOW, 1},
        {rec::RANGE_NAME, 24},      {rec::NAMED_GRAPH, 453},     {rec::TABLE_SETTINGS, 25},
        {rec::QUERY_SETTINGS, 25},  {rec::PRINT_RANGE, 8},       {rec::PRINT_FORMATTING, 1},
        {rec::FILL_RANGE, 8},       {rec::SORT_RANGE, 8},        {rec::SORT_PRIMARY_KEY, 9},
        {rec::SORT_SECONDARY_KEY, 9}, {rec::DISTRIBUTION_SETTINGS, 16}, {rec::GLOBAL_PROTECTION, 1},
        {rec::PRINT_FOOTER, 242},   {rec::PRINT_HEADER, 242},    {rec::PRINT_SETUP, 40},
        {rec::PRINT_MARGINS, 10},   {rec::GLOBAL_LABEL_PREFIX, 1}, {rec::PRINT_BORDERS, 16},
        {rec::CURRENT_GRAPH, 437},  {rec::BLANK_CELL, 5},        {rec::INTEGER_CELL, 7},
        {rec::NUMBER_CELL, 13},     {rec::FILE_END, 0},
    };
    // Label and formula cells vary in length, so they are absent from the table and pass through
    // here unchecked.
    for (const Rec& r : recs) {
        auto it = lengths.find(r.type);
        if (it != lengths.end()) {
            EXPECT_EQ(r.data.size(), it->second) << "type " << r.type;
        }
    }
    // The second window's widths, the pointer in it, the graph's block.
    EXPECT_EQ(recs[10].data, (std::vector<std::uint8_t>{7, 0, 3}));
    EXPECT_EQ(recs[11].data, std::vector<std::uint8_t>{2});
    // The explicit length of 6 keeps the terminating zero in the comparison; without it the string
    // would stop after SALES.
    EXPECT_EQ(std::string(recs[13].data.begin(), recs[13].data.begin() + 6), std::string("SALES\0", 6));
    // The graph's block starts right after the 16-byte name, so its byte 0, set to 7 above, lands
    // at offset 16.
    EXPECT_EQ(recs[13].data[16], 7);
    // Formula cell: head, value, code length, code ending with End.
    const Rec& f = recs[recs.size() - 3];
    // The head takes 5 bytes and the value 8, which puts the two-byte code length at offset 13 and
    // the code itself at 15.
    EXPECT_EQ(f.data.size(), 15u + get_u16(f.data.data() + 13));
    EXPECT_EQ(get_f64(f.data.data() + 5), 84.0);
    EXPECT_EQ(f.data.back(), op::End);
}

TEST(WorksheetWrite, EmptyWorksheetHasNoCellsAndAnEmptyActiveRange) {
    Sheet s;
    s.cells().make_addressable({5, 5});  // allocated but empty, format 255
    const auto recs = records_of(written(s.ws, whole_worksheet(s.cells())));
    ASSERT_GE(recs.size(), 2u);
    // An empty sheet is marked by an end corner of 0xFFFF in both column and row, with the start
    // left at 0, 0.
    EXPECT_EQ(recs[1].data, (std::vector<std::uint8_t>{0, 0, 0, 0, 0xFF, 0xFF, 0xFF, 0xFF}));
    // The cell types are contiguous numbers, so one range test covers them all.
    for (const Rec& r : recs) EXPECT_FALSE(r.type >= rec::BLANK_CELL && r.type <= rec::FORMULA_CELL);
    EXPECT_EQ(recs.back().type, rec::FILE_END);
}

TEST(WorksheetWrite, ActiveRangeTakesTheLastRowThenTheLastColumn) {
    Sheet s;
    s.cells().store_integer({7, 2}, 1);   // H3
    s.cells().store_integer({2, 9}, 1);   // C10
    s.cells().make_addressable({10, 20});
    // The two limits come from different cells: H3 gives column 7 and C10 gives row 9. The cell at
    // {10, 20} is only allocated and does not count.
    EXPECT_EQ(active_range(s.cells(), whole_worksheet(s.cells())), (Range{0, 0, 7, 9}));
    // A formatted blank counts; within an extract range only its cells do.
    s.cells().entry({9, 15}).set_format(0x02);
    EXPECT_EQ(active_range(s.cells(), whole_worksheet(s.cells())), (Range{0, 0, 9, 15}));
    // Only C10 lies inside, as H3 is past column 5. The start stays at the corner of the given
    // range instead of moving to the first filled cell.
    EXPECT_EQ(active_range(s.cells(), Range{1, 1, 5, 12}), (Range{1, 1, 2, 9}));
    // H3 is right of this range and C10 left of it, so there is no active range at all.
    EXPECT_EQ(active_range(s.cells(), Range{3, 3, 6, 8}), std::nullopt);
}

TEST(WorksheetWrite, XtractWritesCellsFromTheRangeCornerAndTheRestUnchanged) {
    Sheet s;
    s.cells().store_integer({2, 4}, 1);   // C5
    s.cells().store_label({3, 4}, "'x");  // D5
    s.formula({2, 5}, "$C$5+C5", 2);      // C6
    s.cells().store_double({3, 5}, 0.5);  // D6
    s.cells().store_integer({0, 0}, 9);   // outside the range
    s.cells().store_integer({4, 4}, 9);
    s.name("BLOCK", {2, 4, 3, 5});
    s.ws.settings.windows[0].cursor_column = 3;
    s.ws.settings.windows[0].cursor_row = 5;
    s.ws.settings.windows[0].widths[0] = 5;   // A: before the range, not written
    s.ws.settings.windows[0].widths[3] = 11;  // D: written as column 1
    s.ws.settings.print.range = {0, 0, 4, 9};

    const auto recs = records_of(written(s.ws, Range{2, 4, 3, 5}, true));
    // The active range keeps its worksheet coordinates even though the cell addresses are shifted.
    EXPECT_EQ(get_range(recs[1].data.data()), (Range{2, 4, 3, 5}));
    std::vector<std::pair<int, int>> addrs;
    std::vector<std::vector<std::uint8_t>> widths;
    for (const Rec& r : recs) {
        if (r.type >= rec::BLANK_CELL && r.type <= rec::FORMULA_CELL)
            addrs.emplace_back(get_u16(r.data.data() + 1), get_u16(r.data.data() + 3));
        if (r.type == rec::COLUMN_WIDTH_ONE) widths.push_back(r.data);
        if (r.type == rec::WINDOW_ONE) {
            EXPECT_EQ(get_u16(r.data.data()), 3);       // in worksheet coordinates
            EXPECT_EQ(get_u16(r.data.data() + 2), 5);
        }
        // The range of a name follows its 16 bytes of text and is not shifted either.
        if (r.type == rec::RANGE_NAME) {
            EXPECT_EQ(get_range(r.data.data() + 16), (Range{2, 4, 3, 5}));
        }
        if (r.type == rec::PRINT_RANGE) {
            EXPECT_EQ(get_range(r.data.data()), (Range{0, 0, 4, 9}));
        }
    }
    // Each address is the cell's own minus the corner {2, 4}: D6 at {3, 5} becomes {1, 1}. The
    // cells come row by row, and the two outside the range are missing.
    EXPECT_EQ(addrs, (std::vector<std::pair<int, int>>{{0, 0}, {1, 0}, {0, 1}, {1, 1}}));
    EXPECT_EQ(widths, (std::vector<std::vector<std::uint8_t>>{{1, 0, 11}}));
}

TEST(WorksheetWrite, ValuesWritesFormulasAsTheirNumbers) {
    Sheet s;
    s.formula({0, 0}, "1+2", 3);
    s.formula({1, 0}, "@NA", std::bit_cast<double>(kNaBits));
    // The last argument, false, asks for values in place of formulas.
    const auto recs = records_of(written(s.ws, whole_worksheet(s.cells()), false));
    std::vector<Rec> cells;
    for (const Rec& r : recs)
        if (r.type >= rec::BLANK_CELL && r.type <= rec::FORMULA_CELL) cells.push_back(r);
    ASSERT_EQ(cells.size(), 2u);
    for (const Rec& r : cells) {
        EXPECT_EQ(r.type, rec::NUMBER_CELL);
        // 13 bytes leave room for the head and the double only, with no code behind them.
        EXPECT_EQ(r.data.size(), 13u);
    }
    EXPECT_EQ(get_f64(cells[0].data.data() + 5), 3.0);
    // Comparing bits instead of doubles also works for a pattern that would not equal itself as a
    // number, as a NaN does not.
    EXPECT_EQ(std::bit_cast<std::uint64_t>(get_f64(cells[1].data.data() + 5)), kNaBits);
}

TEST(WorksheetWrite, SettingsGoIntoTheirRecords) {
    Sheet s;
    WorksheetSettings& st = s.ws.settings;
    st.recalc_order = RecalcOrder::Rowwise;
    st.scroll_sync = false;
    st.label_prefix = '^';
    st.print.formatted = false;
    st.print.left_margin = 7;
    st.print.page_length = 50;
    st.table.kind = 2;
    st.table.range = {1, 2, 3, 4};
    st.query.last_operation = 3;
    st.sort.primary_order = 0xFF;
    st.print.border_columns = {0, 0, 1, 2047};
    s.cells().set_protection(true);
    std::map<std::uint16_t, std::vector<std::uint8_t>> by_type;
    // The map keeps the last record of each type, which suits settings that are written once per
    // file.
    for (const Rec& r : records_of(written(s.ws, whole_worksheet(s.cells())))) by_type[r.type] = r.data;
    EXPECT_EQ(by_type[rec::RECALC_ORDER], std::vector<std::uint8_t>{0xFF});
    EXPECT_EQ(by_type[rec::SCROLL_SYNC], std::vector<std::uint8_t>{0x00});
    EXPECT_EQ(by_type[rec::GLOBAL_LABEL_PREFIX], std::vector<std::uint8_t>{'^'});
    // This flag is stored inverted: formatted set to false gives 0xFF, whereas scroll_sync set to
    // false gives 0x00.
    EXPECT_EQ(by_type[rec::PRINT_FORMATTING], std::vector<std::uint8_t>{0xFF});
    EXPECT_EQ(by_type[rec::GLOBAL_PROTECTION], std::vector<std::uint8_t>{0xFF});
    EXPECT_EQ(get_u16(by_type[rec::PRINT_MARGINS].data()), 7);
    // Margins are 16-bit words, with the left margin at offset 0 and the page length at offset 4.
    EXPECT_EQ(get_u16(by_type[rec::PRINT_MARGINS].data() + 4), 50);
    EXPECT_EQ(by_type[rec::TABLE_SETTINGS][0], 2);
    EXPECT_EQ(get_range(by_type[rec::TABLE_SETTINGS].data() + 1), (Range{1, 2, 3, 4}));
    EXPECT_EQ(by_type[rec::QUERY_SETTINGS][24], 3);
    // A sort key is an 8-byte range followed by its order, hence offset 8.
    EXPECT_EQ(by_type[rec::SORT_PRIMARY_KEY][8], 0xFF);
    EXPECT_EQ(by_type[rec::SORT_SECONDARY_KEY][8], 0x00);  // a fresh worksheet's order
    // The border columns fill the second half of the 16-byte record.
    EXPECT_EQ(get_range(by_type[rec::PRINT_BORDERS].data() + 8), (Range{0, 0, 1, 2047}));
}

}  // namespace
}  // namespace zel
