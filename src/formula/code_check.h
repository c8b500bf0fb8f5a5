#pragma once
// The check of a formula's code, made once for each stored formula: the
// recalculation checks a record the first time it meets it (a fresh record
// has check tag 0) and keeps the answer in the record's check tag
// (sheet/formula_record.h), so that evaluating it again need not check
// anything the answer already settles.
//
// Code passes when the evaluator's checked loop, run on it from an empty
// stack, could never stop it with an error of its own: every instruction
// is whole and its opcode valid, the walk meets the end opcode and the
// code's last byte is one too, every consumer finds the values it takes,
// no range reaches an operator or a function that takes values only, the
// stack never holds more than 61 entries after an instruction, and exactly
// one value, not a range, remains at the end. The stack's depth after each
// instruction follows from the code alone (each consumer takes its
// arguments and leaves one value), so all of this is decided here. What
// the functions themselves do (ERR for bad arguments, the spare room they
// use) is the same on every path.
//
// Passing code then runs on the trusted loop, which skips those checks;
// a few common shapes of passing code have direct paths that need neither
// loop nor stack. Code that does not pass keeps the checked loop, which
// raises its errors where they arise.
#include <cstddef>
#include <cstdint>

namespace zel {

namespace code_tag {
inline constexpr std::uint8_t Unchecked = 0;
inline constexpr std::uint8_t Checked = 1;  // did not pass: the checked loop
inline constexpr std::uint8_t Trusted = 2;  // passed: the trusted loop
// Passed, and of one of these shapes ("cell" a cell reference, "integer"
// and "number" the two constant operands). The binary shapes take four
// tags each, one per operator, in the order + - * /.
inline constexpr std::uint8_t CellOnly = 3;      // cell
inline constexpr std::uint8_t CellInteger = 4;   // cell op integer
inline constexpr std::uint8_t IntegerCell = 8;   // integer op cell
inline constexpr std::uint8_t CellNumber = 12;   // cell op number
inline constexpr std::uint8_t NumberCell = 16;   // number op cell
inline constexpr std::uint8_t CellCell = 20;     // cell op cell
inline constexpr std::uint8_t SumOfRange = 24;   // @SUM of one range
inline constexpr std::uint8_t Last = SumOfRange;
}  // namespace code_tag

// The tag for `code` (len bytes): Checked, Trusted or a shape.
std::uint8_t check_code(const std::uint8_t* code, std::size_t len);

// Where the references of a shape's code are: the offsets of their words
// (a reference's words follow its opcode), in code order. What the walk
// over the code's references (formula/code_references.h) would find, for
// those that need not walk.
struct ShapeReferences {
    std::uint8_t count = 0;
    bool range = false;  // the one reference is a range (@SUM of one range)
    std::uint8_t at[2] = {0, 0};
};
constexpr ShapeReferences shape_references(std::uint8_t tag) {
    using namespace code_tag;
    if (tag == CellOnly) return {1, false, {1, 0}};
    if (tag == SumOfRange) return {1, true, {1, 0}};
    if (tag >= CellCell && tag < CellCell + 4) return {2, false, {1, 6}};
    if (tag >= IntegerCell && tag < IntegerCell + 4) return {1, false, {4, 0}};
    if (tag >= NumberCell && tag < NumberCell + 4) return {1, false, {10, 0}};
    if (tag >= CellInteger && tag < CellNumber + 4) return {1, false, {1, 0}};  // CellInteger, CellNumber
    return {};
}

// Whether a tag lets the code take the trusted loop or a direct path.
constexpr bool tag_passed(std::uint8_t tag) { return tag >= code_tag::Trusted && tag <= code_tag::Last; }

}  // namespace zel
