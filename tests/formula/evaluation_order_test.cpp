// The evaluation order the recalculation keeps beside the formula list, and
// the check tags of the records: whatever changes the list, the next
// recalculation follows the list as it is then, and a record's tag is
// found once and kept.
#include <gtest/gtest.h>

#include <vector>

#include "formula/code_check.h"
#include "formula_test_support.h"

namespace zel {
namespace {

using testing::at;

std::vector<CellAddr> addresses(const std::vector<FormulaRecord>& records) {
    std::vector<CellAddr> out;
    for (const FormulaRecord f : records) out.push_back(f.address());
    return out;
}

std::vector<CellAddr> list_of(const CellStore& cells) {
    std::vector<CellAddr> out;
    for (FormulaLink l = cells.formula_list().head; l != kNoLink; l = cells.formula_at(l).next())
        out.push_back(unpack_link(l));
    return out;
}

// Changes made behind the ordering pass's back (order stale cleared by
// hand, which nothing in the program does) still reach the evaluation: the
// order is made again from the list whenever the list has changed.
TEST(EvaluationOrder, NeverOutlivesTheListItWasMadeFrom) {
    testing::Sheet s;
    s.enter("A1", "1");
    s.enter("A2", "+A1+1");
    s.enter("A3", "+A2+1");
    s.recalc.after_command();
    EXPECT_EQ(addresses(s.recalc.evaluation_order()), list_of(s.cells));

    const struct {
        const char* what;
        std::function<void()> change;
    } changes[] = {
        {"a formula stored", [&] { s.enter("B1", "+A3*10"); }},
        {"a formula cleared", [&] { s.cells.clear(at("A2")); }},
        {"an entry moved", [&] { s.cells.move_entry(at("B1"), at("C5")); }},
        {"two entries swapped", [&] { s.cells.swap_entries(at("A3"), at("D1")); }},
        {"an entry set aside", [&] { (void)s.cells.set_aside(at("C5")); }},
        {"everything erased", [&] { s.cells.reset(); }},
    };
    for (const auto& c : changes) {
        c.change();
        s.cells.recalc_flags().order_stale = false;
        s.recalc.mark_changed();
        s.recalc.run();
        EXPECT_EQ(addresses(s.recalc.evaluation_order()), list_of(s.cells)) << c.what;
    }
}

TEST(EvaluationOrder, ACellStoredBehindThePassIsStillEvaluated) {
    testing::Sheet s;
    s.enter("A1", "4");
    s.enter("A2", "+A1*2");
    s.recalc.after_command();
    s.enter("A3", "+A1*3");
    s.cells.recalc_flags().order_stale = false;
    s.recalc.after_command();
    EXPECT_EQ(s.value("A3"), 12);
}

TEST(EvaluationOrder, EachOrderFillsItWhileItOrders) {
    for (const RecalcOrder order : {RecalcOrder::Natural, RecalcOrder::Columnwise, RecalcOrder::Rowwise}) {
        testing::Sheet s;
        s.settings.recalc_order = order;
        s.enter("B2", "+A1+C1");
        s.enter("A1", "+C1*2");
        s.enter("C1", "5");
        s.enter("A2", "+B2+A1");
        s.enter("C3", "+C3+1");  // a cycle in natural order
        s.recalc.after_command();
        EXPECT_EQ(addresses(s.recalc.evaluation_order()), list_of(s.cells)) << static_cast<int>(order);
    }
}

// The tag is found at the record's first evaluation and kept; a record
// stored again starts unchecked.
TEST(EvaluationOrder, ARecordIsCheckedOnce) {
    testing::Sheet s;
    s.enter("A1", "3");
    s.enter("B1", "+A1+1");
    s.enter("C1", "@IF(A1>2,A1,0)");
    s.store_code("D1", testing::code({{op::Integer, 1, 0}, {op::Add}, {op::End}}));
    EXPECT_EQ(s.cells.formula_at(at("B1")).check_tag(), code_tag::Unchecked);
    EXPECT_NE(testing::error_of([&] { s.recalc.after_command(); }), testing::kReturned);  // D1 stops it
    EXPECT_EQ(s.cells.formula_at(at("B1")).check_tag(), code_tag::CellInteger);
    EXPECT_EQ(s.cells.formula_at(at("C1")).check_tag(), code_tag::Trusted);
    EXPECT_EQ(s.cells.formula_at(at("D1")).check_tag(), code_tag::Checked);
    EXPECT_EQ(s.value("B1"), 4);
    EXPECT_EQ(s.value("C1"), 3);
    s.enter("B1", "+A1^2");
    EXPECT_EQ(s.cells.formula_at(at("B1")).check_tag(), code_tag::Unchecked);
    // Moving a record keeps its tag: its code is as it was.
    s.cells.move_entry(at("C1"), at("C9"));
    EXPECT_EQ(s.cells.formula_at(at("C9")).check_tag(), code_tag::Trusted);
    EXPECT_EQ(s.cells.formula_at(at("C9")).address(), at("C9"));
}

}  // namespace
}  // namespace zel
