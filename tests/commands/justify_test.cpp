/*
 * Checks how range_justify refills a run of labels to the width of its range, and how LineFiller
 * breaks text into lines. The sheet tests enter labels, justify them and read column A back as
 * text, so each expected label carries its prefix character. A one-row range lets the text grow or
 * shrink and moves the cells below; a range of several rows is a fixed space that can run out.
 */
#include "commands/justify.h"

#include <gtest/gtest.h>

#include "command_sheet.h"

namespace zel::testing {
namespace {

struct JustifyTest : ::testing::Test, CommandSheet {
    void width(int col, int w) { sheet.settings.window().widths[col] = static_cast<std::uint8_t>(w); }
    std::vector<std::string> column(int rows) {
        std::vector<std::string> out;
        for (int r = 1; r <= rows; ++r) out.push_back(contents("A" + std::to_string(r)));
        return out;
    }
};

// "jumps over" is ten characters and still breaks at width 10, so a line holds fewer characters
// than the width. Three labels become five, which moves A5 to A7, and the formula in B1 must
// follow its cell.
TEST_F(JustifyTest, ThreeLabelsBecomeFiveAndTheCellsBelowMoveDown) {
    width(0, 10);
    enter("A1", "The quick brown");
    enter("A2", "fox jumps");
    enter("A3", "over the lazy dog");
    enter("A5", "99");
    enter("B1", "+A5*2");
    range_justify(edit, range_at("A1"));
    EXPECT_EQ(column(7), (std::vector<std::string>{"'The quick", "'brown fox", "'jumps", "'over the", "'lazy dog", "",
                                                   "99"}));
    EXPECT_EQ(contents("B1"), "+A7*2");
    EXPECT_DOUBLE_EQ(value("B1"), 198);
}

TEST_F(JustifyTest, AWiderRangeJoinsLinesAndTheCellsBelowMoveUp) {
    enter("A1", "one two");
    enter("A2", "three");
    enter("A3", "four five six seven");
    enter("A4", "7");
    // "one two three four five" takes 23 characters; " six" would make 27, which no longer fits.
    // Two lines replace three labels, so the 7 moves up from A4 to A3.
    range_justify(edit, range_at("A1..C1"));  // width 27
    EXPECT_EQ(column(4), (std::vector<std::string>{"'one two three four five", "'six seven", "7", ""}));
}

TEST_F(JustifyTest, AMultiRowRangeStopsAtItsLastRow) {
    width(0, 5);
    enter("A1", "aa bb cc dd");
    enter("A4", "tail");
    // At width 5 the text needs four lines and the range has two. The error comes after the
    // writing, and A4 stays where it is.
    EXPECT_EQ(error_of([&] { range_justify(edit, range_at("A1..A2")); }), static_cast<int>(Error::JustifyFull));
    // The text that did not fit went onto the last line written.
    EXPECT_EQ(contents("A1"), "'aa");
    EXPECT_EQ(contents("A2"), "'bb cc dd");
    EXPECT_EQ(contents("A4"), "'tail");
}

TEST_F(JustifyTest, ALineLongerThan240IsRefusedBeforeAnythingChanges) {
    const std::string word(241, 'x');
    enter("A1", "short");
    sheet.cells.store_label(cell_at("A2"), "'" + word);  // longer than an entry may make
    enter("A3", "+A2");
    // Forty columns of 72 make the range 2880 wide, so the width cannot be what refuses the word;
    // the limit of 240 is.
    for (int c = 0; c < 40; ++c) width(c, 72);
    EXPECT_EQ(error_of([&] { range_justify(edit, range_at("A1..AN1")); }), static_cast<int>(Error::JustifyFull));
    EXPECT_EQ(contents("A1"), "'short");
    EXPECT_EQ(contents("A2"), "'" + word);
}

TEST_F(JustifyTest, StopsAtTheFirstCellThatIsNotALabel) {
    width(0, 20);
    enter("A1", "alpha");
    enter("A2", "5");
    enter("A3", "beta");
    // "alpha beta" would fit in 20 characters, but the number in A2 ends the run, so A3 is not
    // joined.
    range_justify(edit, range_at("A1"));
    EXPECT_EQ(column(3), (std::vector<std::string>{"'alpha", "5", "'beta"}));
}

TEST_F(JustifyTest, ProtectedCellsStopIt) {
    enter("A1", "alpha beta");
    cells().set_protection(true);
    EXPECT_EQ(error_of([&] { range_justify(edit, range_at("A1")); }), static_cast<int>(Error::ProtectedCell));
    EXPECT_EQ(contents("A1"), "'alpha beta");
}

TEST(LineFillerTest, WordsKeepTheirBlanks) {
    LineFiller f(10);
    std::vector<std::string> lines;
    const auto put = [&](const std::string& l) { lines.push_back(l); };
    // The limit is 10. The 12-letter word is not split but gets a line of its own, and finish must
    // follow the last feed to hand over what is still held.
    f.feed("ab  cd efghijklmnop q", put);
    f.finish(put);
    EXPECT_EQ(lines, (std::vector<std::string>{"ab  cd ", "efghijklmnop ", "q"}));
}

}  // namespace
}  // namespace zel::testing
