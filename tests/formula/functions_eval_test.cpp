// The functions as formulas see them: compiled, evaluated on the number
// stack with their arguments in order, reading cells and ranges.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <limits>
#include <string>
#include <vector>

#include "formula/formula_test_support.h"
#include "formula/functions_date.h"
#include "support/raised.h"

namespace zel {
namespace {

using testing::is_err;
using testing::is_na;
using testing::Sheet;

// Infinities serve as marks because they compare equal to themselves, which a NaN would not, and
// no case expects an infinite result. They are only ever matched against the expected number, not
// the computed one.
constexpr double kErrMark = std::numeric_limits<double>::infinity();   // expects ERR
constexpr double kNaMark = -std::numeric_limits<double>::infinity();   // expects NA

using testing::error_of;

// Checks a result against an expected number (to within `ulps` units in
// the last place) or against ERR / NA.
void expect_value(double got, double want, const std::string& what, int ulps = 0) {
    // The marks have to be tested first: further down they would be taken for plain numbers and
    // compared with the result.
    if (want == kErrMark) {
        EXPECT_TRUE(is_err(got)) << what << " gave " << got;
    } else if (want == kNaMark) {
        EXPECT_TRUE(is_na(got)) << what << " gave " << got;
    } else if (ulps == 0) {
        EXPECT_EQ(got, want) << what;
    } else {
        // The tolerance is relative. For a want of 1 and one unit it is 2.3e-16, just above the
        // 2.2e-16 spacing of doubles at 1. For a want of 0 it shrinks to nothing.
        EXPECT_NEAR(got, want, std::fabs(want) * ulps * 2.3e-16) << what;
    }
}

struct Case {
    const char* formula;
    double expected;
    // Left at 0, the result must equal the expected double exactly; a case that needs slack has to
    // ask for it.
    int ulps = 0;
};

// Evaluates the cases in order on one sheet, so cells filled before the call are there for each
// formula. The formula text doubles as the failure message, which tells the rows of a table apart.
void expect_all(Sheet& sheet, std::initializer_list<Case> cases, const char* cell = "A1") {
    for (const Case& c : cases) expect_value(sheet.eval(c.formula, cell), c.expected, c.formula, c.ulps);
}

// Pins the sign rules: @INT cuts toward zero, @ROUND takes halves away from zero (-2.5 gives -3),
// and @MOD keeps the sign of the dividend, so -7 by 3 is -1 and 7 by -3 is 1. @EXP(709.1) is about
// 9.1e307, which a double could hold, but ERR is expected; far below zero the result is simply 0.
TEST(FunctionsInFormulas, MathematicalAndLogical) {
    Sheet sheet;
    expect_all(sheet, {
                          {"@NA", kNaMark},
                          {"@ERR", kErrMark},
                          {"@NA+1", kNaMark},
                          {"@ABS(-3)", 3},
                          {"@INT(-2.7)", -2},
                          {"@SQRT(-1)", kErrMark},
                          {"@SQRT(16)", 4},
                          {"@SQRT(2)", std::sqrt(2.0)},
                          {"@LN(0)", kErrMark},
                          {"@LOG(-5)", kErrMark},
                          {"@LOG(1000)", 3},
                          {"@EXP(0)", 1},
                          {"@EXP(709.1)", kErrMark},
                          {"@EXP(-710)", 0},
                          {"@PI", M_PI},
                          {"@MOD(-7,3)", -1},
                          {"@MOD(7,-3)", 1},
                          {"@MOD(5,0)", kErrMark},
                          {"@ROUND(2.5,0)", 3},
                          {"@ROUND(-2.5,0)", -3},
                          {"@ROUND(9876.5432,2)", 9876.54},
                          {"@ROUND(1250,-2)", 1300},
                          {"@ROUND(1,16)", kErrMark},
                          {"@TRUE", 1},
                          {"@FALSE", 0},
                          {"@ISNA(@ERR)", 0},
                          {"@ISNA(@NA)", 1},
                          {"@ISERR(1/0)", 1},
                          {"@ISERR(@NA)", 0},
                          {"@ISERR(5)", 0},
                      });
}

// @SIN refuses an argument as large as 100000 instead of returning a number. The case @COS(0)=1
// compares inside the formula, so it yields 1 only if the cosine is exactly 1. With x = 0 and y =
// -2, @ATAN2 points straight down, hence -@PI/2.
TEST(FunctionsInFormulas, Trigonometric) {
    Sheet sheet;
    expect_all(sheet, {
                          {"@SIN(100000)", kErrMark},
                          {"@SIN(-@PI/2)", -1},
                          {"@COS(0)", 1},
                          {"@COS(0)=1", 1},
                          {"@TAN(@PI/4)", 1, 1},
                          {"@ASIN(1.5)", kErrMark},
                          {"@ACOS(-1)", M_PI},
                          {"@ATAN(1)", M_PI / 4, 1},
                          // x first, then y.
                          {"@ATAN2(1,1)", M_PI / 4, 1},
                          {"@ATAN2(-1,-1)", -3 * M_PI / 4, 1},
                          {"@ATAN2(0,-2)", -M_PI / 2},
                          {"@ATAN2(-1,0)", M_PI},
                          {"@ATAN2(0,0)", kErrMark},
                          {"@ATAN2(@NA,@ERR)", kNaMark},
                      });
}

TEST(FunctionsInFormulas, PowerOperatorUsesExpAndLn) {
    Sheet sheet;
    expect_all(sheet, {
                          {"2^0.5", std::sqrt(2.0)},
                          {"(-8)^(1/3)", kErrMark},
                          {"(-2)^3", -8},
                          {"0^0.5", 0},
                          {"10^2.5", std::pow(10.0, 2.5), 2},
                      });
}

// A special index or condition decides the result before any choice is made; after that only the
// chosen value matters, so an NA or ERR in the other place does no harm. 1+@CHOOSE(1,10,20)*2 is 1
// + 20*2 = 41 only if the values not chosen are gone from the stack when the multiplication runs.
TEST(FunctionsInFormulas, ChooseAndIf) {
    Sheet sheet;
    expect_all(sheet, {
                          {"@CHOOSE(0,10,20)", 10},
                          {"@CHOOSE(1,10,20)", 20},
                          {"@CHOOSE(2,10,20)", kErrMark},
                          {"@CHOOSE(-1,10,20)", kErrMark},
                          {"@CHOOSE(1.9,10,20)", 20},
                          {"@CHOOSE(40000,10,20)", kErrMark},  // a negative word
                          {"@CHOOSE(@NA,@ERR,20)", kNaMark},
                          {"@CHOOSE(0,@NA,@ERR)", kNaMark},    // the chosen value, special or not
                          {"@CHOOSE(1,@NA,7)", 7},
                          {"@CHOOSE(0,5)", 5},
                          {"@CHOOSE(1,5)", kErrMark},
                          {"1+@CHOOSE(1,10,20)*2", 41},
                          {"@IF(@NA,1,2)", kNaMark},
                          {"@IF(@ERR,@NA,2)", kErrMark},
                          {"@IF(-3,1,2)", 1},
                          {"@IF(0,1,2)", 2},
                          {"@IF(1,5,@ERR)", 5},
                          {"@IF(0,5,@ERR)", kErrMark},
                          {"@IF(1,@NA,5)", kNaMark},
                      });
}

TEST(FunctionsInFormulas, ChooseWithManyArguments) {
    Sheet sheet;
    // 61 arguments fit on the number stack; the 62nd does not.
    std::string f = "@CHOOSE(59";
    // Appends the values 100 to 159. With the index in front that makes 61 arguments, and index 59
    // picks the last one, 159.
    for (int i = 0; i < 60; ++i) f += "," + std::to_string(100 + i);
    EXPECT_EQ(sheet.eval(f + ")"), 159);
    std::string g = "@CHOOSE(253";
    // 254 values and the index make 255 arguments, the largest number a count byte can hold. The
    // stack fills long before that, so the index never gets used.
    for (int i = 0; i < 254; ++i) g += "," + std::to_string(i);
    // This is a raised error that ends the evaluation, not an ERR value on the stack, so is_err
    // would not do here.
    EXPECT_EQ(error_of([&] { sheet.eval(g + ")"); }), static_cast<int>(Error::NumberStackFull));
    // Code with a count byte of 255 but only two values on the stack stops
    // the evaluation instead of reading below the stack.
    const std::vector<std::uint8_t> code = {op::Integer, 0, 0, op::Integer, 1, 0, op::Choose, 255, op::End};
    // eval_code takes the bytes as given, which lets the count disagree with what was pushed. Each
    // op::Integer carries its value in two bytes, low byte first.
    EXPECT_EQ(error_of([&] { sheet.eval_code(code); }), static_cast<int>(Error::FormulaComputation));
}

TEST(FunctionsInFormulas, RandFromStartUpAndAtEveryRecalculation) {
    Sheet sheet;
    // The exact values hold because the generator starts from a fixed state. One more draw before
    // or between these lines would shift those that follow.
    EXPECT_EQ(sheet.eval("@RAND"), 0.14750659675337374);
    EXPECT_EQ(sheet.eval("@RAND"), 0.41410053288564086);
    EXPECT_EQ(sheet.eval("@RAND"), 0.690568191697821);
    sheet.enter("B1", "@RAND");
    sheet.recalc.run();
    const double first = sheet.value("B1");
    // Nothing on the sheet has changed since the last run, so a new value in B1 shows that @RAND
    // is drawn again at each recalculation and not just when its cell is edited.
    sheet.recalc.calc_key();
    EXPECT_NE(sheet.value("B1"), first);
    EXPECT_GE(sheet.value("B1"), 0.0);
    // The range is half open: 0 may occur, 1 may not.
    EXPECT_LT(sheet.value("B1"), 1.0);
}

// Repeats a few edges through compiled formulas and adds nesting: @DATE(85,7,4) gives 31232, which
// @MONTH and @DAY must split into 7 and 4 again. NA passes through @DATE but turns into ERR in
// @DAY.
TEST(FunctionsInFormulas, Dates) {
    Sheet sheet;
    expect_all(sheet, {
                          {"@DATE(85,2,29)", kErrMark},
                          {"@DATE(84,2,29)", 30741},
                          {"@DATE(0,2,29)", 60},
                          {"@DATE(100,2,29)", kErrMark},
                          {"@DATE(199,12,31)", 73049},
                          {"@DATE(200,1,1)", kErrMark},
                          {"@DATE(@NA,@ERR,1)", kNaMark},
                          {"@YEAR(73049)", 199},
                          {"@YEAR(73050)", kErrMark},
                          {"@DAY(0)", 0},
                          {"@MONTH(0)", 1},
                          {"@DAY(@NA)", kErrMark},
                          {"@MONTH(@DATE(85,7,4))", 7},
                          {"@DAY(@DATE(85,7,4))", 4},
                      });
}

// ZEL_TODAY replaces the platform's date while it is set. The environment belongs to the whole
// process, so it must be removed again before the last check, and before other tests ask for the
// date.
TEST(FunctionsInFormulas, TodayIsThePlatformDate) {
    Sheet sheet;
    ::setenv("ZEL_TODAY", "1985-02-28", 1);
    EXPECT_EQ(sheet.eval("@TODAY"), 31106);
    ::setenv("ZEL_TODAY", "2100-01-01", 1);  // beyond the numbering
    EXPECT_TRUE(is_err(sheet.eval("@TODAY")));
    ::unsetenv("ZEL_TODAY");
    // With the variable gone, the formula has to agree with today() put through the same
    // numbering.
    EXPECT_EQ(sheet.eval("@TODAY"), functions::date_of(today()).to_double());
}

// A rate of 0 splits @PMT evenly, 1000 / 10 = 100, but gives ERR for @PV. For @FV, 100 * (1.1^2 -
// 1) / 0.1 is 210. Of several special arguments the first one is the result.
TEST(FunctionsInFormulas, Money) {
    Sheet sheet;
    expect_all(sheet, {
                          {"@PMT(1000,0,10)", 100},
                          {"@PV(100,0,10)", kErrMark},
                          {"@FV(100,0.1,2)", 210},
                          {"@PMT(@ERR,@NA,1)", kErrMark},
                          {"@PV(100,0.1,2)", 173.55371900826447},  // 1.1 carried to the working precision
                          {"@PMT(1000,0.1,2)", 576.1904761904762},
                      });
}

// --- list functions ------------------------------------------------------

TEST(ListFunctions, BlankCellsInRangesAreSkippedLabelsCountAsZero) {
    // A1 holds a number, A2 stays blank and A3 is a label. A1..A3 therefore counts two values, 1
    // and 0, and averages 0.5.
    Sheet sheet;
    sheet.enter("A1", "1");
    sheet.label("A3", "'text");
    // Stored straight into the cells, not typed as text. All three exceed 2^1023, about 8.99e307,
    // in magnitude but still fit a double; a search that merely began at that bound would hand
    // back the bound instead of the cell's value.
    sheet.cells.store_double(testing::at("A20"), 1.7e308);
    sheet.cells.store_double(testing::at("A21"), 1.6e308);
    sheet.cells.store_double(testing::at("A22"), -1.7e308);
    expect_all(sheet, {
                          {"@SUM(A1..A3)", 1},
                          {"@COUNT(A1..A3)", 2},
                          {"@AVG(A1..A3)", 0.5},
                          {"@MIN(A1..A3)", 0},
                          {"@MAX(A1..A3)", 1},
                          // A single cell is a value, even when blank.
                          {"@COUNT(A5)", 1},
                          {"@COUNT(A5..A6)", 0},
                          {"@SUM(A5..A6)", 0},
                          {"@AVG(A5..A6)", kErrMark},
                          {"@MIN(A5..A6)", kErrMark},
                          {"@MAX(A5..A6)", kErrMark},
                          {"@VAR(A5..A6)", kErrMark},
                          {"@STD(A5..A6)", kErrMark},
                          {"@SUM(A3..A1)", 1},  // corners in either order
                          {"@SUM(A1..A3,10,A1)", 12},
                          {"@MIN(3,-1,2)", -1},
                          {"@MAX(3,-1,2)", 3},
                          {"@MAX(-5,-7)", -5},
                          // Beyond the start values' magnitude, just below 2^1023.
                          {"@MIN(A20..A21)", 1.6e308},
                          {"@MAX(A22)", -1.7e308},
                      });
}

// The divisor is the number of values, not one less: 2 and 4 lie 1 away from their mean 3, so the
// variance is (1 + 1) / 2 = 1. Equal values such as 0.1 test rounding, since a variance slightly
// below zero would have no square root.
TEST(ListFunctions, PopulationVarianceAndDeviation) {
    Sheet sheet;
    expect_all(sheet, {
                          {"@VAR(2,4)", 1},
                          {"@STD(2,4)", 1},
                          {"@VAR(1,2,3,4)", 1.25},
                          {"@STD(5)", 0},
                          {"@VAR(0.1,0.1,0.1)", 0},  // not a hair below 0
                          {"@STD(0.1,0.1,0.1)", 0},  // nor ERR
                          {"@STD(0.3,0.3,0.3,0.3,0.3,0.3,0.3)", 0},
                      });
}

TEST(ListFunctions, FirstSpecialValueInWalkOrderWins) {
    Sheet sheet;
    // NA sits below and to the left of ERR so that the two walking orders differ: by columns B2
    // comes first, by rows C1 would.
    sheet.enter("B2", "@NA");
    sheet.enter("C1", "@ERR");
    // Puts the results of B2 and C1 in place before the ranges read them.
    sheet.recalc.run();
    expect_all(sheet, {
                          {"@SUM(@NA,@ERR)", kErrMark},  // the last argument first
                          {"@SUM(@ERR,@NA)", kNaMark},
                          {"@SUM(B1..C2)", kNaMark},     // column by column: B2 before C1
                          {"@MIN(B1..C2)", kNaMark},
                          {"@SUM(@ERR,B1..C2)", kNaMark},
                          {"@SUM(B1..C2,@ERR)", kErrMark},
                          {"@COUNT(B1..C2)", 2},         // special values are counted
                          {"@COUNT(@NA,@ERR,1)", 3},
                      });
}

TEST(ListFunctions, DeletedReferencesGiveErr) {
    Sheet sheet;
    sheet.enter("A1", "5");
    // @SUM / @COUNT over a range whose corners were deleted, beside 2.
    const std::vector<std::uint8_t> range = {op::Range, 0xFF, 0xFF, 0, 0, 0xFF, 0xFF, 0, 0};
    // @COUNT belongs in this list although it counts NA and ERR like other values: a deleted
    // reference is an error of the argument itself, not a special value found in a cell.
    for (std::uint8_t fn : {op::Sum, op::Avg, op::Count, op::Min, op::Max, op::Var, op::Std}) {
        std::vector<std::uint8_t> code = range;
        // Pushes 2 as a second argument and calls the function with a count of 2. The valid
        // argument must not hide the deleted one.
        code.insert(code.end(), {op::Integer, 2, 0, fn, 2, op::End});
        // The cast prints the opcode as a number; a std::uint8_t would be streamed as a character.
        EXPECT_TRUE(is_err(sheet.eval_code(code))) << int(fn);
    }
    // A third word of 65535 alone marks it too.
    const std::vector<std::uint8_t> code = {op::Range, 0, 0, 0, 0, 0xFF, 0xFF, 0, 0, op::Count, 1, op::End};
    // The words of a range are column, row, column, row. Here the first corner is a valid A1 and
    // only the second corner's column is marked.
    EXPECT_TRUE(is_err(sheet.eval_code(code)));
}

TEST(ListFunctions, ArgumentsUpToTheStackLimit) {
    Sheet sheet;
    std::string f = "@SUM(1";
    for (int i = 1; i < 61; ++i) f += ",1";
    // One literal and 60 more make 61 arguments. The next check adds one, which fails while the
    // arguments are being pushed, before @SUM can add anything.
    EXPECT_EQ(sheet.eval(f + ")"), 61);
    EXPECT_EQ(error_of([&] { sheet.eval(f + ",1)"); }), static_cast<int>(Error::NumberStackFull));
}

TEST(ListFunctions, RangesBeyondTheTableAndLargeCounts) {
    Sheet sheet;
    // 256 x 274 cells: more values than a 16-bit count holds.
    for (int r = 0; r < 274; ++r)
        for (int c = 0; c < 256; ++c) sheet.cells.store_integer({std::uint16_t(c), std::uint16_t(r)}, 1);
    // 256 * 274 is 70144, past 65535; a count cut to 16 bits would come out as 4608. The range
    // also reaches far below the filled rows, which must add nothing.
    EXPECT_EQ(sheet.eval("@COUNT(A1..IV2048)"), 256.0 * 274);
    EXPECT_EQ(sheet.eval("@SUM(A1..IV2048)"), 256.0 * 274);
    // The average exposes a wrong divisor: 70144 / 4608 would be about 15.2 instead of 1.
    EXPECT_EQ(sheet.eval("@AVG($A$1..$IV$2048)"), 1.0);
}

// --- @NPV and @IRR ---------------------------------------------------------

TEST(FinanceWithRanges, NetPresentValue) {
    Sheet sheet;
    // Lays out one flow down column A and the same flow across B1..D1, so both directions must
    // give the same sum. The first payment is already discounted by one period, as 100 / 1.1.
    for (const char* c : {"A1", "A2", "A3", "B1", "C1", "D1"}) sheet.enter(c, "100");
    sheet.enter("B2", "7");
    expect_all(sheet, {
                          {"@NPV(0.1,A1..A3)", 100 / 1.1 + 100 / 1.21 + 100 / 1.331, 2},
                          {"@NPV(0.1,B1..D1)", 100 / 1.1 + 100 / 1.21 + 100 / 1.331, 2},
                          {"@NPV(0.1,A1..B2)", kErrMark},  // two-dimensional
                          {"@NPV(0.1,A1)", kErrMark},      // a single cell is not a range
                          {"@NPV(A1..A3,A1..A3)", kErrMark},
                          {"@NPV(@NA,A1..A3)", kNaMark},
                          {"@NPV(0,A1..A5)", 300},         // blank cells are periods of 0
                      });
    const std::vector<std::uint8_t> deleted = {op::Integer, 1, 0, op::Range, 0xFF, 0xFF, 0, 0, 0xFF, 0xFF, 2, 0,
                                               op::Npv, op::End};
    // The rate of 1 is valid, so the ERR can only come from the deleted range.
    EXPECT_TRUE(is_err(sheet.eval_code(deleted)));
}

TEST(FinanceWithRanges, InternalRateOfReturn) {
    Sheet sheet;
    sheet.enter("A1", "-100");
    sheet.enter("A2", "60");
    sheet.enter("A3", "60");
    // The first argument is a starting guess for the search, not a bound on the answer.
    const double irr = sheet.eval("@IRR(0.1,A1..A3)");
    EXPECT_NEAR(irr, 0.1307, 0.0001);
    // With g = 1 + rate the flow becomes 100g^2 - 60g - 60 = 0. Its positive root is about 1.1307,
    // so the rate is about 0.1307, and the closed form allows a much tighter check than the
    // rounded figure.
    EXPECT_NEAR(irr, (60 + std::sqrt(60.0 * 60 + 4 * 100 * 60)) / 200 - 1, 1e-9);
    EXPECT_TRUE(is_err(sheet.eval("@IRR(0.1,A1)")));       // one cell
    EXPECT_TRUE(is_err(sheet.eval("@IRR(0.1,A1..A1)")));   // compiles as one cell
    EXPECT_TRUE(is_err(sheet.eval("@IRR(A1..A3,A1..A3)")));
    // Row by row: -100, 60 / 0, 60 is not the column order -100, 0, 60, 60.
    sheet.enter("C1", "-100");
    // C2 is left blank and counts as a period of 0, so C1..D2 read by rows is -100, 60, 0, 60.
    sheet.enter("D1", "60");
    sheet.enter("D2", "60");
    // Fills the row with zeros first; the next lines overwrite all but H1, which keeps the 0 that
    // stands for the blank C2.
    for (const char* c : {"F1", "G1", "H1", "I1"}) sheet.enter(c, "0");
    sheet.enter("F1", "-100");
    sheet.enter("G1", "60");
    sheet.enter("I1", "60");
    // Exact equality is fair here: the same flows in the same order and the same guess take the
    // search through identical steps.
    EXPECT_EQ(sheet.eval("@IRR(0.1,C1..D2)"), sheet.eval("@IRR(0.1,F1..I1)"));
    // No root: twenty steps, then ERR.
    sheet.enter("K1", "1");
    sheet.enter("K3", "1");
    // K2 is blank, so the flow is 1, 0, 1, a sum of squares plus one that no rate brings to zero.
    EXPECT_TRUE(is_err(sheet.eval("@IRR(0.1,K1..K3)")));
}

// --- lookups -----------------------------------------------------------------

class LookupTest : public ::testing::Test {
protected:
    // Builds one small table twice, with keys 1, 4, 9 and values 10, 40, 90: upright in A1..B3 and
    // lying in D1..F2. The keys ascend, as the search relies on their order.
    LookupTest() {
        const char* keys[] = {"1", "4", "9"};
        const char* values[] = {"10", "40", "90"};
        for (int i = 0; i < 3; ++i) {
            sheet.enter(("A" + std::to_string(i + 1)).c_str(), keys[i]);
            sheet.enter(("B" + std::to_string(i + 1)).c_str(), values[i]);
            // Columns D, E and F come from adding i to the letter; the keys go in row 1 and the
            // values below them in row 2.
            sheet.enter((std::string(1, char('D' + i)) + "1").c_str(), keys[i]);
            sheet.enter((std::string(1, char('D' + i)) + "2").c_str(), values[i]);
        }
    }
    // Each test gets a new fixture, so cells added by one lookup test are not seen by the next.
    Sheet sheet;
};

// The search goes down the first column until a key is larger than the one sought and then takes
// the row before it: 5 stops at 9 and gives 40. If the very first key is already larger there is
// no such row, hence ERR. Offset 0 is the key column itself. Stopping at the first larger key also
// means that 5 never reaches the zeros further down, whereas 100 runs through them to the end.
TEST_F(LookupTest, VerticalSearchRules) {
    expect_all(sheet, {
                          {"@VLOOKUP(5,A1..B3,1)", 40},
                          {"@VLOOKUP(4,A1..B3,1)", 40},
                          {"@VLOOKUP(0,A1..B3,1)", kErrMark},
                          {"@VLOOKUP(100,A1..B3,1)", 90},
                          {"@VLOOKUP(9,A1..B3,0)", 9},
                          {"@VLOOKUP(5,B3..A1,1)", 40},  // corners in either order
                          {"@VLOOKUP(5,A1..B3,2)", kErrMark},
                          {"@VLOOKUP(5,A1..B3,-1)", kErrMark},
                          {"@VLOOKUP(5,A1..B3,1.9)", 40},
                          {"@VLOOKUP(@NA,A1..B3,@ERR)", kNaMark},
                          {"@VLOOKUP(5,A1..B3,@ERR)", kErrMark},
                          {"@VLOOKUP(5,A1,0)", kErrMark},       // not a range
                          {"@VLOOKUP(A1..A3,A1..B3,0)", kErrMark},
                          {"@VLOOKUP(5,A1..B3,A1..A3)", kErrMark},
                          // Rows past the table's edge read as 0.
                          {"@VLOOKUP(5,A1..B2048,1)", 40},
                          {"@VLOOKUP(100,A1..B2048,1)", 0},
                          {"@VLOOKUP(0,A4..B2048,1)", 0},
                          {"@VLOOKUP(-1,A4..B2048,1)", kErrMark},
                          {"@VLOOKUP(5,IU1..IV2048,1)", 0},
                      });
}

// A11 stays blank, so the keys read 0, 0, 3. An equal key ends the search at once, which is why 0
// finds the first row and gives 1, while 1 passes both zeros and gives 2.
TEST_F(LookupTest, LabelAndBlankKeysCompareAsZero) {
    sheet.label("A10", "'zero");
    sheet.enter("B10", "1");
    sheet.enter("B11", "2");
    sheet.enter("A12", "3");
    sheet.enter("B12", "3");
    expect_all(sheet, {
                          {"@VLOOKUP(0,A10..B12,1)", 1},
                          {"@VLOOKUP(1,A10..B12,1)", 2},   // past both zeros, before 3
                          {"@VLOOKUP(-1,A10..B12,1)", kErrMark},
                      });
}

// The same rules turned sideways: keys are read along the first row and the offset counts rows
// downward. In D1..IV2 a key of 100 runs on over the blank columns and ends with 0.
TEST_F(LookupTest, HorizontalSearchRules) {
    expect_all(sheet, {
                          {"@HLOOKUP(5,D1..F2,1)", 40},
                          {"@HLOOKUP(0,D1..F2,1)", kErrMark},
                          {"@HLOOKUP(100,D1..F2,1)", 90},
                          {"@HLOOKUP(5,D1..F2,2)", kErrMark},
                          {"@HLOOKUP(5,D1..IV2,1)", 40},
                          {"@HLOOKUP(100,D1..IV2,1)", 0},
                      });
}

TEST_F(LookupTest, DeletedRangeGivesErr) {
    const std::vector<std::uint8_t> code = {op::Integer, 5, 0, op::Range, 0xFF, 0xFF, 0, 0, 1, 0, 2, 0,
                                            op::Integer, 1, 0, op::VLookup, op::End};
    // Only the first corner's column is marked as deleted; the second corner is a valid B3. One
    // lost corner is enough.
    EXPECT_TRUE(is_err(sheet.eval_code(code)));
}

// --- database functions ----------------------------------------------------

// A1..C6:  Name   City    Amount
//          Smith  PARIS   150
//          Jones  Paris   80
//          Brown  MARIS   100
//          Green  ROME    (blank)
//          White  ARIS    'n/a
class DatabaseTest : public ::testing::Test {
protected:
    DatabaseTest() {
        sheet.label("A1", "'Name");
        sheet.label("B1", "'City");
        sheet.label("C1", "'Amount");
        const char* rows[][3] = {{"'Smith", "'PARIS", "150"}, {"'Jones", "'Paris", "80"}, {"'Brown", "'MARIS", "100"},
                                 {"'Green", "'ROME", nullptr}, {"'White", "'ARIS", nullptr}};
        // Records start in row 2 because row 1 holds the field names.
        for (int i = 0; i < 5; ++i) {
            const std::string r = std::to_string(i + 2);
            sheet.label(("A" + r).c_str(), rows[i][0]);
            sheet.label(("B" + r).c_str(), rows[i][1]);
            // A null entry leaves the amount blank, which the tests need to tell apart from a
            // label in the same column.
            if (rows[i][2]) sheet.enter(("C" + r).c_str(), rows[i][2]);
        }
        sheet.label("C6", "'n/a");
        // The criterion heading differs from the database heading in case only, so the tests
        // depend on field names matching regardless of case. Conditions on labels do distinguish
        // case.
        sheet.label("E1", "'CITY");
    }
    Sheet sheet;
};

TEST_F(DatabaseTest, LabelCriterion) {
    // The question mark stands for exactly one character, which is why ARIS alone fails. The
    // amounts left are 150 and 100: mean 125, each 25 away, so the variance is 625 and the
    // deviation 25.
    sheet.label("E2", "'?ARIS");  // PARIS, MARIS (not Paris, not ARIS)
    expect_all(sheet, {
                          {"@DSUM(A1..C6,2,E1..E2)", 250},
                          {"@DCOUNT(A1..C6,2,E1..E2)", 2},
                          {"@DAVG(A1..C6,2,E1..E2)", 125},
                          {"@DMIN(A1..C6,2,E1..E2)", 100},
                          {"@DMAX(A1..C6,2,E1..E2)", 150},
                          {"@DVAR(A1..C6,2,E1..E2)", 625},
                          {"@DSTD(A1..C6,2,E1..E2)", 25},
                          {"@DCOUNT(A1..C6,0,E1..E2)", 2},  // labels count (as 0)
                          {"@DSUM(A1..C6,0,E1..E2)", 0},
                      });
}

TEST_F(DatabaseTest, BlankValuesAreSkippedLabelsCount) {
    // A leading tilde reverses the match. Four records pass, but the blank amount of Green drops
    // out, leaving 80, 100 and a label worth 0: count 3, sum 180, average 60.
    sheet.label("E2", "'~PARIS");  // Paris, MARIS, ROME (blank amount), ARIS ('n/a)
    expect_all(sheet, {
                          {"@DCOUNT(A1..C6,2,E1..E2)", 3},
                          {"@DSUM(A1..C6,2,E1..E2)", 180},
                          {"@DAVG(A1..C6,2,E1..E2)", 60},
                          {"@DMIN(A1..C6,2,E1..E2)", 0},
                      });
}

// With no values, sum and count have a natural answer of 0. The other functions would have to
// divide by the count or name an extreme, so they give ERR.
TEST_F(DatabaseTest, NoMatchingRecord) {
    sheet.label("E2", "'LONDON");
    expect_all(sheet, {
                          {"@DCOUNT(A1..C6,2,E1..E2)", 0},
                          {"@DSUM(A1..C6,2,E1..E2)", 0},
                          {"@DAVG(A1..C6,2,E1..E2)", kErrMark},
                          {"@DMIN(A1..C6,2,E1..E2)", kErrMark},
                          {"@DMAX(A1..C6,2,E1..E2)", kErrMark},
                          {"@DVAR(A1..C6,2,E1..E2)", kErrMark},
                          {"@DSTD(A1..C6,2,E1..E2)", kErrMark},
                          // A criterion range of one row has no criteria: nothing matches.
                          {"@DCOUNT(A1..C6,2,E1..F1)", 0},
                          {"@DAVG(A1..C6,2,E1..F1)", kErrMark},
                      });
}

// A special offset does not pass through: NA as the field gives ERR, unlike NA as the key of a
// lookup.
TEST_F(DatabaseTest, BadArguments) {
    sheet.label("E2", "'PARIS");
    expect_all(sheet, {
                          {"@DSUM(A1..C6,3,E1..E2)", kErrMark},   // offset past the last column
                          {"@DSUM(A1..C6,-1,E1..E2)", kErrMark},
                          {"@DSUM(A1..C6,@NA,E1..E2)", kErrMark},
                          {"@DSUM(A1..C6,A1..A2,E1..E2)", kErrMark},
                          {"@DSUM(A1..C6,2,E1)", kErrMark},       // a single cell is not a range
                          {"@DSUM(A1,2,E1..E2)", kErrMark},
                          {"@DSUM(C6..A1,2,E2..E1)", 150},        // corners in either order
                          {"@DSUM(A1..C2048,2,E1..E2)", 150},     // rows past the table
                      });
    const std::vector<std::uint8_t> deleted = {op::Range, 0xFF, 0xFF, 0, 0, 0xFF, 0xFF, 5, 0, op::Integer, 2, 0,
                                               op::Range, 4, 0, 0, 0, 4, 0, 1, 0, op::DSum, op::End};
    // The criterion range in this code is an intact E1..E2, so the ERR stems from the database
    // range alone.
    EXPECT_TRUE(is_err(sheet.eval_code(deleted)));
}

TEST_F(DatabaseTest, FormulaCriterionMovesDownWithTheRecord) {
    sheet.label("F1", "'Amount");
    // For each record the relative reference is moved down by the record's distance from the
    // first: C2, C3 and so on to C6. 150 and 100 pass, while 80, the blank and the label fail.
    sheet.enter("F2", "+C2>90");  // written against the first record
    sheet.recalc.run();
    // Criterion formulas are evaluated in the middle of the outer formula, so its position and its
    // stack must be restored afterwards. 1 + 250*2 = 501 fails if either is lost, and the last
    // case does it twice in one formula.
    expect_all(sheet, {
                          {"@DCOUNT(A1..C6,2,F1..F2)", 2},
                          {"@DSUM(A1..C6,2,F1..F2)", 250},
                          // The surrounding formula goes on where it was.
                          {"1+@DSUM(A1..C6,2,F1..F2)*2", 501},
                          {"@DSUM(A1..C6,2,F1..F2)+@DCOUNT(A1..C6,2,F1..F2)", 252},
                      });
    // Two criterion rows are alternatives: PARIS, or an amount above 90.
    sheet.label("F2", "'");
    // F2 has to be truly blank here, since a blank criterion cell sets no condition and leaves its
    // row to E2 alone.
    sheet.cells.clear(testing::at("F2"));
    sheet.label("E2", "'ROME");
    // Although it stands in the second criterion row, the formula still refers to C2, the first
    // record; the shift depends on the record, not on the criterion's own row.
    sheet.enter("F3", "+C2>90");
    sheet.recalc.run();
    // ROME brings in Green, and the amount test brings in Smith and Brown. Field 0 is counted
    // because its labels are present in all records; by amount, the blank of Green would be
    // skipped.
    EXPECT_EQ(sheet.eval("@DCOUNT(A1..C6,0,E1..F3)"), 3);
}

TEST_F(DatabaseTest, CriterionThatCallsItselfStopsWithStackFull) {
    sheet.label("G1", "'Name");
    // G2 lies in the criterion range of its own formula, so testing a record evaluates @DCOUNT
    // again, one level deeper each time.
    sheet.enter("G2", "@DCOUNT(A1..C6,0,G1..G2)");
    // The nesting ends when the number stack has no room left, and that raised error stops the
    // whole evaluation instead of recursing without end.
    EXPECT_EQ(error_of([&] { sheet.eval("@DCOUNT(A1..C6,0,G1..G2)"); }), static_cast<int>(Error::NumberStackFull));
}

TEST_F(DatabaseTest, TooManyFieldsEndsTheEvaluation) {
    // Writes 33 names, F0 to F32, into row 101 twice: from column K to AQ as database headings and
    // from AY to CE as criterion headings, so each criterion heading has a field to match.
    for (int c = 0; c < 33; ++c) {
        const std::string name = "'F" + std::to_string(c);
        sheet.cells.store_label({std::uint16_t(10 + c), 100}, name);
        sheet.cells.store_label({std::uint16_t(50 + c), 100}, name);
    }
    // The field count alone raises the error; there are no records or conditions below the
    // headings.
    EXPECT_EQ(error_of([&] { sheet.eval("@DCOUNT(K101..AQ105,0,AY101..CE102)"); }),
              static_cast<int>(Error::TooManyFields));
}

}  // namespace
}  // namespace zel
