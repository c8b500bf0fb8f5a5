#include "data/row_sort.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <string>
#include <tuple>
#include <vector>

#include "commands/command_sheet.h"

namespace zel::testing {
namespace {

constexpr int kKeyColumnOutside = static_cast<int>(Error::KeyColumnOutsideSort);

struct SortTest : ::testing::Test, CommandSheet {
    SortSettings& sort() { return sheet.settings.sort; }
    void set(std::string_view data, std::string_view primary, bool ascending) {
        sort().data = range_at(data);
        sort().primary_key = range_at(primary);
        sort().primary_order = ascending ? 0xFF : 0x00;
    }
    std::vector<std::string> column(char col, int first, int last) const {
        std::vector<std::string> out;
        for (int r = first; r <= last; ++r) out.push_back(contents(std::string(1, col) + std::to_string(r)));
        return out;
    }
};

TEST(SortKeys, ClassesThenLabelBytesThenNumbers) {
    CommandSheet s;
    s.enter("A1", "'apple");
    s.enter("A2", "\"Banana");   // the prefix does not count
    s.enter("A3", "'app");
    s.enter("A4", "5");
    s.enter("A5", "2.5");
    s.enter("A6", "@ERR");
    s.enter("A7", "@NA");
    s.enter("A8", "+A4*2");     // its value, 10
    s.cells().make_addressable(cell_at("A10"));
    s.cells().entry(cell_at("A10")).set_format(0x02);  // a blank with a format
    s.recalc.run();
    const auto cmp = [&](const char* a, const char* b) {
        return compare_key_cells(s.cells().lookup(cell_at(a)), s.cells().lookup(cell_at(b)));
    };
    const struct {
        const char *a, *b;
        int want;
    } cases[] = {
        {"A9", "A10", 0},   // empty and formatted blank: both blank
        {"A10", "A3", -1},  // blank before label
        {"A1", "A4", -1},   // label before value
        {"A2", "A1", -1},   // B (66) before a (97)
        {"A3", "A1", -1},   // a prefix first
        {"A1", "A1", 0},
        {"A5", "A4", -1},
        {"A8", "A4", 1},    // a formula by its value
        {"A6", "A8", 1},    // ERR above every number
        {"A7", "A5", -1},   // NA below every number
    };
    for (const auto& c : cases) EXPECT_EQ(cmp(c.a, c.b), c.want) << c.a << " vs " << c.b;
}

// Rows with equal keys end where the exchange steps put them: worked by
// hand for keys 2 1 2 1 2 1 (rows tagged a, b, c in their first order),
// ascending. Round 1 (0..5) moves row 3 to the front as the pivot (1b),
// finds nothing before it and leaves it; round 2 (1..5) takes 2a from row 3
// as the pivot, exchanges 2b and 1c, and puts the pivot at row 3; the two
// parts left are sorted without exchanges.
TEST(SortSteps, EqualKeysEndWhereTheExchangesPutThem) {
    std::vector<std::string> rows = {"2a", "1a", "2b", "1b", "2c", "1c"};
    std::vector<std::pair<int, int>> exchanges;
    quicksort_rows(
        0, 5, [&](int x, int p) { return rows[x][0] < rows[p][0]; },
        [&](int a, int b) {
            exchanges.emplace_back(a, b);
            std::swap(rows[a], rows[b]);
        });
    EXPECT_EQ(rows, (std::vector<std::string>{"1b", "1a", "1c", "2a", "2c", "2b"}));
    EXPECT_EQ(exchanges, (std::vector<std::pair<int, int>>{{3, 0}, {3, 1}, {2, 5}, {1, 3}}));
}

TEST_F(SortTest, TheMixedKeyColumnAscendingAndDescending) {
    const char* keys[] = {"5", "'apple", nullptr, "'Banana", "2"};
    for (bool ascending : {true, false}) {
        CommandSheet s;
        for (int r = 0; r < 5; ++r) {
            if (keys[r]) s.enter("A" + std::to_string(r + 1), keys[r]);
            s.enter("B" + std::to_string(r + 1), "'row" + std::to_string(r + 1));
        }
        s.sheet.settings.sort.data = range_at("A1..B5");
        s.sheet.settings.sort.primary_key = range_at("A9");  // only its column counts
        s.sheet.settings.sort.primary_order = ascending ? 0xFF : 0x00;
        ASSERT_EQ(sort_go(s.edit), SortOutcome::Sorted);
        std::vector<std::string> got;
        for (int r = 1; r <= 5; ++r) got.push_back(s.contents("A" + std::to_string(r)) + "/" + s.contents("B" + std::to_string(r)));
        const std::vector<std::string> want =
            ascending ? std::vector<std::string>{"/'row3", "'Banana/'row4", "'apple/'row2", "2/'row5", "5/'row1"}
                      : std::vector<std::string>{"5/'row1", "2/'row5", "'apple/'row2", "'Banana/'row4", "/'row3"};
        EXPECT_EQ(got, want) << (ascending ? "ascending" : "descending");
    }
}

TEST_F(SortTest, OnlyTheDataRangesColumnsMoveAndFormulasKeepTheirOwnRow) {
    // A holds the key, B a formula on the cell to its left, C one on an
    // absolute cell; D is outside the data range.
    const int keys[] = {30, 10, 20};
    for (int r = 1; r <= 3; ++r) {
        const std::string n = std::to_string(r);
        enter("A" + n, std::to_string(keys[r - 1]));
        enter("B" + n, "+A" + n + "+1");
        enter("C" + n, "+$A$1");
        enter("D" + n, "'stays" + n);
    }
    set("A1..C3", "A1", true);
    ASSERT_EQ(sort_go(edit), SortOutcome::Sorted);
    EXPECT_EQ(column('A', 1, 3), (std::vector<std::string>{"10", "20", "30"}));
    EXPECT_EQ(column('B', 1, 3), (std::vector<std::string>{"+A1+1", "+A2+1", "+A3+1"}));
    EXPECT_EQ(value("B1"), 11);
    EXPECT_EQ(value("B3"), 31);
    EXPECT_EQ(column('C', 1, 3), (std::vector<std::string>{"+$A$1", "+$A$1", "+$A$1"}));
    EXPECT_EQ(value("C2"), 10);  // the absolute reference names A1 as before, which now holds 10
    EXPECT_EQ(column('D', 1, 3), (std::vector<std::string>{"'stays1", "'stays2", "'stays3"}));
}

TEST_F(SortTest, UnsetRangesAndKeysOutsideTheDataRange) {
    enter("A1", "2");
    enter("A2", "1");
    EXPECT_EQ(sort_go(edit), SortOutcome::Unset);
    sort().data = range_at("A1..A2");
    EXPECT_EQ(sort_go(edit), SortOutcome::Unset);  // no primary key

    set("A1..A2", "B1", true);
    EXPECT_EQ(error_of([&] { sort_go(edit); }), kKeyColumnOutside);
    set("A1..A2", "A1", true);
    sort().secondary_key = range_at("C5");
    EXPECT_EQ(error_of([&] { sort_go(edit); }), kKeyColumnOutside);
    EXPECT_EQ(column('A', 1, 2), (std::vector<std::string>{"2", "1"}));  // nothing changed
    sort().secondary_key = Range::unset();
    EXPECT_EQ(sort_go(edit), SortOutcome::Sorted);
    EXPECT_EQ(column('A', 1, 2), (std::vector<std::string>{"1", "2"}));
}

// 2,000 rows by a primary key with many ties and a secondary key of labels
// and numbers, against an independent sort of the same keys; every row
// stays whole (its tag and its formula come along).
TEST_F(SortTest, TwoThousandRowsAgreeWithAnIndependentSort) {
    constexpr int kRowsSorted = 2000;
    std::mt19937 rng(17);
    struct Row {
        int primary;
        bool label;
        int secondary;
        int tag;
    };
    std::vector<Row> rows;
    for (int i = 0; i < kRowsSorted; ++i) {
        const Row row{static_cast<int>(rng() % 40), rng() % 3 == 0, static_cast<int>(rng() % 50), i};
        rows.push_back(row);
        const std::string n = std::to_string(i + 1);
        enter("A" + n, std::to_string(row.primary));
        enter("B" + n, row.label ? "'k" + std::to_string(100 + row.secondary) : std::to_string(row.secondary));
        enter("C" + n, std::to_string(row.tag));
        enter("D" + n, "+A" + n + "*1000+C" + n);
    }
    set("A1..D2000", "A1", true);
    sort().secondary_key = range_at("B1");
    sort().secondary_order = 0x00;  // descending: numbers, then labels, each greatest first
    ASSERT_EQ(sort_go(edit), SortOutcome::Sorted);

    // The independent order: primary ascending; secondary descending with
    // values above labels.
    const auto key = [](const Row& r) { return std::make_tuple(r.primary, r.label ? 0 : 1, r.secondary); };
    std::vector<Row> want = rows;
    std::stable_sort(want.begin(), want.end(), [&](const Row& x, const Row& y) {
        const auto kx = key(x), ky = key(y);
        if (std::get<0>(kx) != std::get<0>(ky)) return std::get<0>(kx) < std::get<0>(ky);
        return std::make_tuple(std::get<1>(kx), std::get<2>(kx)) > std::make_tuple(std::get<1>(ky), std::get<2>(ky));
    });
    recalc.run();
    std::vector<bool> seen(kRowsSorted, false);
    for (int i = 0; i < kRowsSorted; ++i) {
        const std::string n = std::to_string(i + 1);
        const Row& w = want[static_cast<std::size_t>(i)];
        ASSERT_EQ(contents("A" + n), std::to_string(w.primary)) << "row " << n;
        ASSERT_EQ(contents("B" + n), w.label ? "'k" + std::to_string(100 + w.secondary) : std::to_string(w.secondary))
            << "row " << n;
        const int tag = std::stoi(contents("C" + n));
        const Row& original = rows[static_cast<std::size_t>(tag)];
        ASSERT_EQ(original.primary, w.primary) << "row " << n << " is not whole";
        ASSERT_EQ(original.secondary, w.secondary) << "row " << n << " is not whole";
        ASSERT_FALSE(seen[static_cast<std::size_t>(tag)]);
        seen[static_cast<std::size_t>(tag)] = true;
        ASSERT_EQ(contents("D" + n), "+A" + n + "*1000+C" + n);
        ASSERT_EQ(value("D" + n), w.primary * 1000 + tag);
    }
}

}  // namespace
}  // namespace zel::testing
