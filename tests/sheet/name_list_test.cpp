/*
 * Checks a sorted list of range names whose nodes live in an Arena. Names are added in mixed order
 * and case, then read back by walking the nodes, looked up, or removed. The arena's gap shows
 * whether memory comes back, and a tiny arena forces the failure path.
 */
#include <gtest/gtest.h>

#include "base/restart.h"
#include "sheet/name_list.h"
#include "support/raised.h"

namespace zel {
namespace {

using testing::error_of;


std::vector<std::string> names(const NameList& l) {
    std::vector<std::string> v;
    for (auto n = l.first(); n != NameList::kNone; n = l.next(n)) v.push_back(l.name(n));
    return v;
}

TEST(NameList, KeptUpperCaseSortedAndCutTo15) {
    Arena arena(1 << 16);
    RangeNameList l(arena);
    // Added out of order and in mixed case, so the sorted result cannot come from the order of the
    // calls.
    for (const char* k : {"sales", "Costs", "b", "zeta", "averyveryverylongname", "A"}) l.add(k);
    EXPECT_EQ(names(l), (std::vector<std::string>{"A", "AVERYVERYVERYLO", "B", "COSTS", "SALES", "ZETA"}));
    EXPECT_NE(l.lookup("SaLeS").node, NameList::kNone);
    // Two names that agree in their first 15 characters are the same name.
    EXPECT_EQ(error_of([&] { l.add("averyveryverylongXYZ"); }), static_cast<int>(Error::RangeNameExists));
    EXPECT_NE(l.lookup("averyveryverylongXYZ").node, NameList::kNone);
    EXPECT_EQ(l.lookup("sale").node, NameList::kNone);
    // A failed lookup still tells where the name belongs: SALE sorts directly in front of SALES,
    // so before holds that node.
    EXPECT_EQ(l.lookup("sale").before, l.lookup("sales").node);
}

TEST(NameList, FormulaModeLetsTheKeyGoOnAfterAnOperator) {
    Arena arena(1 << 16);
    RangeNameList l(arena);
    l.add("SALES");
    EXPECT_NE(l.lookup("SALES+1", NameMatch::Formula).node, NameList::kNone);
    EXPECT_NE(l.lookup("sales)", NameMatch::Formula).node, NameList::kNone);
    // X could continue the name, so SALES does not match here, whereas a plus sign or closing
    // parenthesis ends it.
    EXPECT_EQ(l.lookup("SALESX", NameMatch::Formula).node, NameList::kNone);
    EXPECT_EQ(l.lookup("SALES+1", NameMatch::Exact).node, NameList::kNone);
}

TEST(NameList, RangesAndMemoryAreReturned) {
    Arena arena(4096);
    const auto gap = arena.gap();
    RangeNameList l(arena);
    auto n = l.add("X");
    l.set_range(n, {1, 2, 3, 4});
    EXPECT_EQ(l.find("x"), (Range{1, 2, 3, 4}));
    EXPECT_EQ(l.name_for({1, 2, 3, 4}), "X");
    EXPECT_FALSE(l.name_for({1, 2, 3, 5}).has_value());
    EXPECT_LT(arena.gap(), gap);
    l.reset();
    // Reset must give back all that the list took, so the gap is compared for equality.
    EXPECT_EQ(arena.gap(), gap);
    EXPECT_TRUE(l.empty());
}

TEST(NameList, MemoryFullWhenTheArenaHasNoRoom) {
    // 64 bytes have room for one name but not two. The failed add must leave the list as it was.
    Arena arena(64);
    RangeNameList l(arena);
    l.add("A");
    EXPECT_EQ(error_of([&] { l.add("B"); }), static_cast<int>(Error::MemoryFull));
    EXPECT_EQ(l.size(), 1u);
}

TEST(NameList, RemoveKeepsTheOrder) {
    Arena arena(1 << 16);
    RangeNameList l(arena);
    for (const char* k : {"c", "a", "b"}) l.add(k);
    // Removes from the middle first, later from the front and the end, so each way of relinking is
    // used.
    l.remove(l.lookup("b").node);
    EXPECT_EQ(names(l), (std::vector<std::string>{"A", "C"}));
    l.add("b");
    l.remove(l.lookup("a").node);
    l.remove(l.lookup("c").node);
    EXPECT_EQ(names(l), (std::vector<std::string>{"B"}));
}

}  // namespace
}  // namespace zel
