// The recalculation against the plain one kept in reference_recalc.h, on
// random worksheets: both are given the same cells and the same changes,
// and after every recalculation both must have stopped with the same error
// (or none), found the same cycles, made the same formula list and left a
// worksheet that saves to the same bytes.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <bit>
#include <random>
#include <string>
#include <vector>

#include "files/byte_stream.h"
#include "files/worksheet_write.h"
#include "formula_test_support.h"
#include "reference_recalc.h"
#include "sheet/worksheet.h"

namespace zel {
namespace {

using testing::compile;

constexpr int kCols = 10;
constexpr int kRows = 28;

std::string cell_name(int c, int r) { return address_text(CellAddr{static_cast<std::uint16_t>(c), static_cast<std::uint16_t>(r)}); }

// Formula text and raw code for random worksheets.
class Generator {
public:
    explicit Generator(unsigned seed) : rng_(seed) {}

    int pick(int n) { return std::uniform_int_distribution<int>(0, n - 1)(rng_); }
    bool chance(int percent) { return pick(100) < percent; }

    std::string number() {
        static const char* const kNumbers[] = {"0",      "1",      "2",       "3",      "7",         "10",    "0.5",
                                               "0.1",    "0.2",    "3.25",    "100",    "32767",     "32768", "1E300",
                                               "1E-300", "2.5E-5", "1234.5678", "65536", "9007199254740993", "0.3"};
        if (chance(40)) return std::to_string(pick(40));
        return kNumbers[pick(std::size(kNumbers))];
    }

    std::string ref() {
        if (chance(4)) return chance(50) ? "IV2048" : "Z300";  // outside the table, or far off
        const int c = pick(kCols), r = pick(kRows);
        std::string col = column_letters(c), row = std::to_string(r + 1);
        switch (pick(4)) {
            case 0: return "$" + col + "$" + row;
            case 1: return col + "$" + row;
            case 2: return "$" + col + row;
            default: return col + row;
        }
    }

    std::string range() {
        const int c1 = pick(kCols), c2 = pick(kCols), r1 = pick(kRows), r2 = pick(kRows);
        return cell_name(c1, r1) + ".." + cell_name(c2, r2);  // corners as they come, in either order
    }

    std::string expr(int depth) {
        if (depth <= 0 || chance(25)) return atom();
        switch (pick(7)) {
            case 0:
            case 1: {
                static const char* const kOps[] = {"+", "-", "*", "/", "^", "=", "<>", "<=", ">=", "<", ">", "#AND#", "#OR#"};
                return expr(depth - 1) + kOps[pick(std::size(kOps))] + expr(depth - 1);
            }
            case 2: {
                static const char* const kUnary[] = {"-", "+", "#NOT#"};
                // A leading + would be dropped as the entry's: put it second.
                return "1*" + std::string(kUnary[pick(3)]) + "(" + expr(depth - 1) + ")";
            }
            case 3: return "(" + expr(depth - 1) + ")";
            default: return call(function(), depth - 1);
        }
    }

    std::string atom() {
        switch (pick(6)) {
            case 0:
            case 1: return number();
            case 5: {
                static const char* const kNoArgs[] = {"@PI", "@NA", "@ERR", "@TRUE", "@FALSE", "@RAND"};
                return kNoArgs[pick(std::size(kNoArgs))];
            }
            default: return ref();
        }
    }

    // A function of the opcode table (all but @TODAY, which reads the clock).
    std::uint8_t function() {
        for (;;) {
            const auto opcode = static_cast<std::uint8_t>(op::FirstFunction + pick(op::LastOpcode - op::FirstFunction + 1));
            const OpInfo& info = opcode_info(opcode);
            if (opcode == op::Today || info.shape != OpShape::Function) continue;
            return opcode;
        }
    }

    std::string call(std::uint8_t opcode, int depth) {
        const OpInfo& info = opcode_info(opcode);
        std::vector<std::string> args;
        const auto value = [&] { return expr(depth); };
        switch (opcode) {
            case op::VLookup:
            case op::HLookup: args = {value(), range(), std::to_string(pick(3))}; break;
            case op::Npv:
            case op::Irr: args = {value(), range()}; break;
            case op::DSum: case op::DAvg: case op::DCount: case op::DMin:
            case op::DMax: case op::DVar: case op::DStd:
                args = {range(), std::to_string(pick(3)), range()};
                break;
            default:
                if (info.variable()) {
                    const int n = 1 + pick(4);
                    for (int k = 0; k < n; ++k) args.push_back(info.takes_ranges && chance(60) ? range() : value());
                } else {
                    for (int k = 0; k < info.args; ++k) args.push_back(value());
                }
        }
        std::string text = info.name;
        for (std::size_t k = 0; k < args.size(); ++k) text += (k ? "," : "") + args[k];
        return text + ")";
    }

    // Code a damaged file could hold, each kind a way the checked loop
    // stops or copes.
    std::vector<std::uint8_t> damaged(CellAddr at) {
        using testing::code;
        const std::vector<std::uint8_t> five{op::Integer, 5, 0}, six{op::Integer, 6, 0};
        const std::vector<std::uint8_t> a_range{op::Range, 0, 0, 0, 0, 2, 0, 3, 0};
        switch (pick(9)) {
            case 0: {  // a reference to deleted cells in compiled code
                std::vector<std::uint8_t> c = compile(expr(2) + "+" + ref(), at);
                if (c.empty()) return code({five, {op::End}});
                code_references_visit(c.data(), c.size(), [&](CodeReference r) {
                    if (chance(50)) put_u16(r.bytes, kDeletedWord), put_u16(r.bytes + 2, kDeletedWord);
                });
                return c;
            }
            case 1: return code({five, {200}, {op::End}});                         // no such opcode
            case 2: return code({five, six, {op::Add}});                           // no end opcode
            case 3: return code({{op::Add}, {op::End}});                           // nothing to add
            case 4: return code({five, six, {op::End}});                           // two values left
            case 5: {                                                              // a range where a value goes
                static const std::uint8_t kValueOnly[] = {op::Abs, op::IsErr, op::IsNa, op::Not, op::UnaryPlus};
                return code({a_range, {kValueOnly[pick(std::size(kValueOnly))]}, {op::End}});
            }
            case 6: return code({a_range, {op::Parens}, {op::Sum, 1}, {op::End}});  // a range in parentheses
            case 7: return code({five, {op::End}, six, {op::End}});                // bytes after the end
            default: {                                                             // 62 values for @SUM
                std::vector<std::uint8_t> c;
                for (int k = 0; k < 62; ++k) c.insert(c.end(), five.begin(), five.end());
                c.push_back(op::Sum);
                c.push_back(62);
                c.push_back(op::End);
                return c;
            }
        }
    }

private:
    std::mt19937 rng_;
};

// One worksheet with either recalculation; every change goes to both.
struct Side {
    Worksheet sheet{1u << 22};
    NumberStack stack;
};

class Pair {
public:
    Pair() : real_(a_.sheet.cells, a_.stack, a_.sheet.settings), reference_(b_.sheet.cells, b_.stack, b_.sheet.settings) {}

    template <class F>
    void both(F&& f) {
        f(a_.sheet);
        f(b_.sheet);
    }

    void store_code(CellAddr at, const std::vector<std::uint8_t>& code) {
        both([&](Worksheet& w) { w.cells.store_formula(at, code.data(), static_cast<std::uint16_t>(code.size())); });
    }

    // Recalculates both (changed set first) and compares everything.
    void recalculate_and_compare(const std::string& what) {
        both([](Worksheet& w) { w.cells.recalc_flags().changed = true; });
        int real_error = -1;
        try {
            real_.run();
        } catch (const Restart& r) {
            real_error = r.error;
        }
        const int reference_error = reference_.run();
        ASSERT_EQ(real_error, reference_error) << what;
        ASSERT_EQ(real_.circ_indicator(), reference_.circ) << what;
        ASSERT_EQ(list_of(a_.sheet.cells), list_of(b_.sheet.cells)) << what;
        ASSERT_EQ(a_.sheet.cells.recalc_flags().changed, b_.sheet.cells.recalc_flags().changed) << what;
        const std::vector<std::uint8_t> x = saved(a_.sheet), y = saved(b_.sheet);
        const auto diff = std::mismatch(x.begin(), x.end(), y.begin(), y.end());
        ASSERT_TRUE(x == y) << what << ": the saved worksheets differ from byte " << (diff.first - x.begin());
        ++compared_;
    }

    int compared() const { return compared_; }

private:
    static std::vector<std::uint32_t> list_of(const CellStore& cells) {
        std::vector<std::uint32_t> out;
        for (FormulaLink l = cells.formula_list().head; l != kNoLink; l = cells.formula_at(l).next()) out.push_back(l);
        return out;
    }

    static std::vector<std::uint8_t> saved(const Worksheet& w) {
        VectorSink out;
        write_worksheet(out, w, whole_worksheet(w.cells), true);
        return out.bytes;
    }

    Side a_, b_;
    Recalc real_;
    testing::ReferenceRecalc reference_;
    int compared_ = 0;
};

// What goes into one cell: a number, a label, a blank or a formula.
void fill_cell(Generator& g, Pair& p, CellAddr at, bool damaged) {
    const int what = g.pick(100);
    if (damaged) {
        p.store_code(at, g.damaged(at));
    } else if (what < 12) {
        const double d = g.chance(50) ? g.pick(200) - 100 : (g.pick(20000) - 10000) / 64.0;
        p.both([&](Worksheet& w) { w.cells.store_double(at, d); });
    } else if (what < 18) {
        const auto n = static_cast<std::int16_t>(g.pick(65535) - 32767);
        p.both([&](Worksheet& w) { w.cells.store_integer(at, n); });
    } else if (what < 24) {
        p.both([&](Worksheet& w) { w.cells.store_label(at, "'text"); });
    } else if (what < 28) {
        p.both([&](Worksheet& w) { w.cells.clear(at); });
    } else {
        std::vector<std::uint8_t> code;
        try {
            code = compile(g.expr(3), at);
        } catch (const Restart&) {  // too long
        }
        if (!code.empty()) p.store_code(at, code);
    }
}

// Chains down a column and along a row, each both ways (a cell on the one
// before it, or on the one after it), entered in random order.
void fill_chains(Generator& g, Pair& p) {
    std::vector<std::pair<CellAddr, std::string>> cells;
    const int col = g.pick(kCols), row = g.pick(kRows);
    const bool down = g.chance(50), right = g.chance(50);
    for (int r = 1; r < kRows - 1; ++r)
        cells.push_back({CellAddr{static_cast<std::uint16_t>(col), static_cast<std::uint16_t>(r)},
                         cell_name(col, down ? r - 1 : r + 1) + (g.chance(70) ? "+1" : "*1.5-0.25")});
    for (int c = 1; c < kCols - 1; ++c)
        cells.push_back({CellAddr{static_cast<std::uint16_t>(c), static_cast<std::uint16_t>(row)},
                         cell_name(right ? c - 1 : c + 1, row) + (g.chance(70) ? "-3" : "/7")});
    std::shuffle(cells.begin(), cells.end(), std::mt19937(g.pick(1000)));
    for (const auto& [at, text] : cells) p.store_code(at, compile(text, at));
}

// Many formulas on one cell, and a few on whole blocks.
void fill_fans(Generator& g, Pair& p) {
    const std::string hub = "$" + column_letters(g.pick(kCols)) + "$" + std::to_string(g.pick(kRows) + 1);
    for (int k = 0; k < 12; ++k) {
        const CellAddr at{static_cast<std::uint16_t>(g.pick(kCols)), static_cast<std::uint16_t>(g.pick(kRows))};
        p.store_code(at, compile(hub + (g.chance(50) ? "*2" : "+0.5"), at));
    }
    for (int k = 0; k < 3; ++k) {
        const CellAddr at{static_cast<std::uint16_t>(g.pick(kCols)), static_cast<std::uint16_t>(g.pick(kRows))};
        static const char* const kLists[] = {"@SUM(", "@AVG(", "@MAX(", "@COUNT("};
        p.store_code(at, compile(kLists[g.pick(4)] + g.range() + ")", at));
    }
}

TEST(RecalcDifferential, RandomWorksheetsMatchThePlainRecalculation) {
    int compared = 0;
    for (unsigned seed = 1; seed <= 60; ++seed) {
        Generator g(seed);
        Pair p;
        const bool with_damage = seed % 3 == 0;
        for (int c = 0; c < kCols; ++c)
            for (int r = 0; r < kRows; ++r)
                fill_cell(g, p, CellAddr{static_cast<std::uint16_t>(c), static_cast<std::uint16_t>(r)},
                          with_damage && g.chance(2));
        if (g.chance(70)) fill_chains(g, p);
        if (g.chance(70)) fill_fans(g, p);
        for (int round = 0; round < 5; ++round) {
            const auto order = static_cast<RecalcOrder>(std::array<std::uint8_t, 3>{0x00, 0x01, 0xFF}[g.pick(3)]);
            const auto iterations = static_cast<std::uint8_t>(1 + g.pick(5));
            p.both([&](Worksheet& w) {
                if (w.settings.recalc_order != order) w.cells.recalc_flags().order_stale = true;
                w.settings.recalc_order = order;
                w.settings.iteration_count = iterations;
            });
            p.recalculate_and_compare("seed " + std::to_string(seed) + " round " + std::to_string(round));
            if (::testing::Test::HasFatalFailure()) return;
            // A few changes before the next round: new contents, and now and
            // then the same again (values change, the order does not).
            const int changes = g.pick(6);
            for (int k = 0; k < changes; ++k)
                fill_cell(g, p, CellAddr{static_cast<std::uint16_t>(g.pick(kCols)), static_cast<std::uint16_t>(g.pick(kRows))},
                          with_damage && g.chance(10));
        }
        compared += p.compared();
    }
    EXPECT_GT(compared, 0);
}

// The direct paths against the loop one shape at a time, over operands
// that take every branch of them: zeros of both signs, subnormals, ERR and
// NA of any fraction, exact and inexact sums, overflow, and the integer
// edges.
TEST(RecalcDifferential, DirectShapesGiveTheLoopsBits) {
    const std::uint64_t kValues[] = {
        0,                       // +0
        0x8000000000000000ULL,   // -0
        0x0000000000000001ULL,   // the smallest subnormal
        0x800FFFFFFFFFFFFFULL,   // a negative subnormal
        0x0010000000000000ULL,   // the smallest normal
        0x7FF0000000000000ULL,   // ERR
        0xFFF0000000000000ULL,   // NA
        0x7FF8000000000001ULL,   // ERR with a fraction
        0xFFF0000000000123ULL,   // NA with a fraction
        0x7FEFFFFFFFFFFFFFULL,   // the largest double
        testing::bits_of(1.0),  testing::bits_of(-1.0), testing::bits_of(0.1),
        testing::bits_of(0.2),  testing::bits_of(3.0),  testing::bits_of(-2.5),
        testing::bits_of(9007199254740992.0), testing::bits_of(9007199254740993.0),
        testing::bits_of(1e300), testing::bits_of(-1e300), testing::bits_of(1e-300),
        testing::bits_of(32767), testing::bits_of(-32768), testing::bits_of(4503599627370496.5),
    };
    const std::uint8_t kOps[] = {op::Add, op::Subtract, op::Multiply, op::Divide};
    const auto cell_word = [](int col) { return std::vector<std::uint8_t>{op::Cell, static_cast<std::uint8_t>(col), 0, 0, 0}; };
    const auto number = [](std::uint64_t bits) { return testing::constant_code(bits); };
    const auto integer = [](std::int16_t n) {
        return std::vector<std::uint8_t>{op::Integer, static_cast<std::uint8_t>(n), static_cast<std::uint8_t>(n >> 8)};
    };
    const std::int16_t kIntegers[] = {0, 1, -1, 7, 32767, -32767, -32768};
    const CellAddr at{5, 5};
    for (const std::uint64_t a : kValues) {
        Pair p;
        p.both([&](Worksheet& w) {
            w.cells.store_double({0, 0}, std::bit_cast<double>(a));
            w.cells.store_integer({2, 0}, -7);
        });
        int n = 0;
        const auto put = [&](std::vector<std::uint8_t> c) {
            c.push_back(op::End);
            p.store_code(CellAddr{static_cast<std::uint16_t>(6 + n / 200), static_cast<std::uint16_t>(n % 200)}, c);
            ++n;
        };
        put(cell_word(0));
        put(testing::code({cell_word(0), {op::Parens}}));
        for (const std::uint8_t o : kOps) {
            for (const std::uint64_t b : kValues) {
                put(testing::code({cell_word(0), number(b), {o}}));
                put(testing::code({number(b), cell_word(0), {o}}));
                put(testing::code({cell_word(0), number(b), {o}, {op::Parens}, {op::Parens}}));
            }
            for (const std::int16_t k : kIntegers) {
                put(testing::code({cell_word(0), integer(k), {o}}));
                put(testing::code({integer(k), cell_word(0), {o}}));
            }
            put(testing::code({cell_word(0), cell_word(0), {o}}));
            put(testing::code({cell_word(0), cell_word(2), {o}}));
            put(testing::code({cell_word(1), cell_word(0), {o}}));  // B1 is blank
            put(testing::code({{op::Cell, 0xFF, 0xFF, 0xFF, 0xFF}, integer(1), {o}}));  // deleted
        }
        // @SUM of one range: the number, an integer, a blank, a label.
        p.both([&](Worksheet& w) { w.cells.store_label({1, 1}, "'x"); });
        put(testing::code({{op::Range, 0, 0, 0, 0, 2, 0, 1, 0}, {op::Sum, 1}}));
        put(testing::code({{op::Range, 0xFF, 0xFF, 0, 0, 2, 0, 1, 0}, {op::Sum, 1}}));
        (void)at;
        p.recalculate_and_compare("operand " + std::to_string(a));
        if (::testing::Test::HasFatalFailure()) return;
    }
}

}  // namespace
}  // namespace zel
