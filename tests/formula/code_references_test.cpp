// The walk over formula code: which references it hands on, and where it
// stops on damaged code. (Rewriting through it, and the order of the words
// of a range, are tested with the reference walk of the commands.)
#include "formula/code_references.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "formula/opcode_table.h"

namespace zel {
namespace {

// Each reference as "C:col,row" or "R:c1,r1,c2,r2", the words in hex.
std::vector<std::string> walk(const std::vector<std::uint8_t>& code, std::size_t len) {
    std::vector<std::string> seen;
    code_references_visit(code.data(), len, [&](ConstCodeReference ref) {
        std::string s = ref.is_range ? "R:" : "C:";
        for (int i = 0; i < (ref.is_range ? 4 : 2); ++i) {
            char word[8];
            std::snprintf(word, sizeof word, "%s%x", i ? "," : "", ref.word(i));
            s += word;
        }
        seen.push_back(s);
    });
    return seen;
}

constexpr std::size_t kWhole = SIZE_MAX;  // the walk is given the whole vector
constexpr std::uint8_t kChoose = 48;   // a function with a count byte
constexpr std::uint8_t kUnused = 6;    // no operand bytes, evaluates to ERR
constexpr std::uint8_t kInvalid = 98;  // the first byte that is no opcode

TEST(CodeReferences, StopsAtTheEndAnInvalidOpcodeOrAnInstructionCutShort) {
    struct Case {
        const char* what;
        std::vector<std::uint8_t> code;
        std::vector<std::string> seen;
        std::size_t len = kWhole;  // the length walked
    };
    const std::vector<Case> cases = {
        {"cell, range, operator", {op::Cell, 2, 0, 3, 0x80, op::Range, 0, 0, 1, 0, 4, 0, 5, 0, op::Add, op::End},
         {"C:2,8003", "R:0,1,4,5"}},
        {"deleted words are handed on", {op::Cell, 0xFF, 0xFF, 0xFF, 0xFF, op::End}, {"C:ffff,ffff"}},
        {"empty block", {op::Cell, 1, 0, 1, 0}, {}, 0},
        {"nothing after the end opcode", {op::Cell, 1, 0, 1, 0, op::End, op::Cell, 2, 0, 2, 0}, {"C:1,1"}},
        {"nothing after an invalid opcode", {op::Cell, 1, 0, 1, 0, kInvalid, op::Cell, 2, 0, 2, 0}, {"C:1,1"}},
        {"byte 255 is invalid too", {0xFF, op::Cell, 2, 0, 2, 0, op::End}, {}},
        {"an unused opcode is stepped over", {kUnused, op::Cell, 2, 0, 2, 0, op::End}, {"C:2,2"}},
        {"operand bytes are not opcodes",
         {op::Number, 1, 1, 1, 1, 2, 2, 2, 2, op::Integer, 1, 2, op::Add, op::End}, {}},
        {"count byte stepped over", {op::Cell, 1, 0, 1, 0, kChoose, 1, op::Cell, 2, 0, 2, 0}, {"C:1,1", "C:2,2"}},
        {"cell cut short", {op::Cell, 1, 0, 1}, {}},
        {"range cut short after a whole cell", {op::Cell, 1, 0, 1, 0, op::Range, 0, 0, 1, 0, 4, 0, 5}, {"C:1,1"}},
        {"count byte missing", {op::Cell, 1, 0, 1, 0, kChoose}, {"C:1,1"}},
        {"bytes past the length are not read", {op::Cell, 1, 0, 1, 0, op::Cell, 2, 0, 2, 0, op::End}, {"C:1,1"}, 8},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(walk(c.code, c.len == kWhole ? c.code.size() : c.len), c.seen);
    }
}

}  // namespace
}  // namespace zel
