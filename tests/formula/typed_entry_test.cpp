#include "formula/typed_entry.h"

#include <gtest/gtest.h>

#include "formula_test_support.h"
#include "screen/cell_description.h"

namespace zel {
namespace {

using testing::at;

// What the same text becomes as a cell entry and as a value.
TEST(TypedEntry, ACellEntryAndAValueReadTheFirstCharacterDifferently) {
    struct Case {
        const char* typed;
        CellKind as_cell, as_value;
    } cases[] = {
        {"12", CellKind::Integer, CellKind::Integer},
        {"+A2*2", CellKind::Formula, CellKind::Formula},
        {"A2*2", CellKind::Label, CellKind::Formula},
        {"@SUM(A2..A3)", CellKind::Formula, CellKind::Formula},
    };
    for (const Case& c : cases) {
        testing::Sheet s;
        const EntryTarget e{s.cells, s.stack, s.recalc, &s.names};
        EXPECT_TRUE(enter_cell(e, at("A1"), c.typed, '"').stored) << c.typed;
        EXPECT_TRUE(enter_value(e, at("B1"), c.typed).stored) << c.typed;
        EXPECT_EQ(s.cells.lookup(at("A1")).kind(), c.as_cell) << c.typed;
        EXPECT_EQ(s.cells.lookup(at("B1")).kind(), c.as_value) << c.typed;
        EXPECT_TRUE(s.cells.recalc_flags().changed) << c.typed;
    }
    testing::Sheet s;
    const EntryTarget e{s.cells, s.stack, s.recalc, &s.names};
    enter_cell(e, at("A1"), "A2*2", '"');
    enter_cell(e, at("A2"), "^mid", '"');
    EXPECT_EQ(cell_contents_text(s.cells, at("A1"), nullptr), "\"A2*2");
    EXPECT_EQ(cell_contents_text(s.cells, at("A2"), nullptr), "^mid");
}

// A formula that does not compile changes nothing and says where, in the
// text as typed (the dropped plus counted), compiling stopped.
TEST(TypedEntry, AFormulaThatDoesNotCompileChangesNothing) {
    testing::Sheet s;
    const EntryTarget e{s.cells, s.stack, s.recalc, &s.names};
    const EntryOutcome plain = enter_cell(e, at("A1"), "1+*2", '\'');
    const EntryOutcome plus = enter_cell(e, at("A1"), "+1+*2", '\'');
    EXPECT_FALSE(plain.stored);
    EXPECT_FALSE(plus.stored);
    EXPECT_EQ(plus.fail_pos, plain.fail_pos + 1);
    EXPECT_EQ(s.cells.lookup(at("A1")).kind(), CellKind::Blank);
    EXPECT_FALSE(s.cells.recalc_flags().changed);
    EXPECT_EQ(s.stack.depth(), 0u);
}

// A label is stored up to what a cell keeps (241 characters with its
// prefix); a longer one changes nothing and says where the room ends.
TEST(TypedEntry, ALabelLongerThanACellKeepsIsNotStored) {
    const struct {
        std::string typed;
        bool stored;
        std::size_t fail_pos;
    } cases[] = {
        {std::string(240, 'w'), true, 0},         // the prefix put in front: 241
        {std::string(241, 'w'), false, 240},
        {"^" + std::string(240, 'w'), true, 0},
        {"^" + std::string(241, 'w'), false, 241},
    };
    for (const auto& c : cases) {
        testing::Sheet s;
        const EntryTarget e{s.cells, s.stack, s.recalc, &s.names};
        const EntryOutcome r = enter_cell(e, at("A1"), c.typed, '\'');
        EXPECT_EQ(r.stored, c.stored) << c.typed.size();
        EXPECT_EQ(r.fail_pos, c.fail_pos) << c.typed.size();
        EXPECT_EQ(s.cells.lookup(at("A1")).kind(), c.stored ? CellKind::Label : CellKind::Blank);
        EXPECT_EQ(s.cells.lookup(at("A1")).label().size(), c.stored ? 241u : 0u);
        EXPECT_EQ(s.cells.recalc_flags().changed, c.stored);
    }
}

TEST(TypedEntry, AValueIsEvaluatedWithoutBeingStored) {
    testing::Sheet s;
    s.enter("A1", "4");
    ASSERT_TRUE(evaluate_typed(s.cells, s.stack, &s.names, at("B2"), "A1*2+1"));
    EXPECT_EQ(s.stack.depth(), 1u);
    EXPECT_EQ(s.stack.pop_double(), 9);
    EXPECT_EQ(s.cells.lookup(at("B2")).kind(), CellKind::Blank);
    EXPECT_FALSE(evaluate_typed(s.cells, s.stack, &s.names, at("B2"), "A1*"));
}

}  // namespace
}  // namespace zel
