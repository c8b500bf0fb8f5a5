/*
 * Pushes values on a NumberStack, has cell_store_number move them into a CellStore, and reads the
 * cells back to check which kind was chosen and that the value survived.
 */
#include <gtest/gtest.h>

#include <bit>
#include <cmath>

#include "sheet/cell_store_number.h"

namespace zel {
namespace {

// Whole values from -32767 to 32767 become Integer cells. -32768 would fit 16 bits but is stored
// as a Number, as is anything with a fraction.
TEST(CellStoreNumber, PicksIntegerOrNumberCells) {
    struct Case {
        double value;
        CellKind kind;
    } cases[] = {
        {0, CellKind::Integer},      {32767, CellKind::Integer}, {-32767, CellKind::Integer},
        {32768, CellKind::Number},   {-32768, CellKind::Number}, {0.5, CellKind::Number},
        {1e300, CellKind::Number},   {-7, CellKind::Integer},
    };
    CellStore cells(1 << 20);
    NumberStack numbers;
    for (auto c : cases) {
        numbers.reset();
        numbers.push_double(c.value);
        cell_store_number(cells, numbers, {1, 2});
        auto v = cells.lookup({1, 2});
        EXPECT_EQ(v.kind(), c.kind) << c.value;
        if (c.kind == CellKind::Integer)
            EXPECT_EQ(v.integer(), c.value);
        else
            EXPECT_EQ(v.number(), c.value);
        // Storing also takes the value off the stack.
        EXPECT_EQ(numbers.depth(), 0u);
    }
}

TEST(CellStoreNumber, SpecialValuesAreNumberCellsWithTheirPatterns) {
    CellStore cells(1 << 20);
    NumberStack numbers;
    numbers.push_err();
    cell_store_number(cells, numbers, {0, 0});
    numbers.push_na();
    cell_store_number(cells, numbers, {0, 1});
    EXPECT_EQ(cells.lookup({0, 0}).kind(), CellKind::Number);
    // Comparing the bits and not the values pins the exact pattern, sign included.
    EXPECT_EQ(std::bit_cast<std::uint64_t>(cells.lookup({0, 0}).number()), 0x7FF0000000000000u);
    EXPECT_EQ(std::bit_cast<std::uint64_t>(cells.lookup({0, 1}).number()), 0xFFF0000000000000u);
}

}  // namespace
}  // namespace zel
