#pragma once
// The evaluator: runs formula code on the number stack and leaves the
// formula's value as the one remaining entry.
//
// The checked loop checks the stack (more than 61 entries: error 16 "Number
// stack full"), reads an opcode, stops at the end opcode, and otherwise runs the
// handler that the opcode table gives. Code is trusted no further than its
// bytes: an opcode above 97, operand bytes or a count byte that run past
// the end of the code, code that ends without the end opcode, and a
// consumer that would take more values than the stack holds all stop the
// evaluation with error 25 "Formula computation error" (and drop the
// pending recalculation). A range given to an operator or a value-only
// function (which compiled code never does) makes that consumer's result
// ERR.
#include <cstddef>
#include <cstdint>

#include "base/byte_order.h"
#include "sheet/cell_types.h"

namespace zel {

class CellStore;
class NumberStack;

class Evaluator {
public:
    Evaluator(NumberStack& stack, CellStore& cells) : stack_(stack), cells_(cells) {}

    // Runs `code` (len bytes) for a formula held in `cell`, on the stack as
    // it is (callers empty it first), up to the end opcode.
    void run(const std::uint8_t* code, std::size_t len, CellAddr cell);

    // The same for code that passed the formula check (formula/code_check.h),
    // on an empty stack: the loop leaves out every check the code has
    // already passed and works the operands and the arithmetic in place;
    // the functions run as they do on the checked loop. It leaves the one
    // value on the stack.
    void run_trusted(const std::uint8_t* code, std::size_t len, CellAddr cell);

    // --- for the handlers ---------------------------------------------------
    NumberStack& stack() { return stack_; }
    CellStore& cells() { return cells_; }
    // The cell whose formula is running: relative references resolve from it.
    CellAddr cell() const { return cell_; }
    // The code position: the next byte to read.
    std::size_t position() const { return pos_; }

    // The next code byte, the next 16-bit little-endian word, or the next
    // eight bytes (a number's bit pattern); running past the end of the code
    // is error 25.
    std::uint8_t read_byte() {
        if (pos_ >= len_) computation_error();
        return code_[pos_++];
    }
    std::uint16_t read_word() {
        if (pos_ > len_ || len_ - pos_ < 2) computation_error();
        const std::uint16_t w = get_u16(code_ + pos_);
        pos_ += 2;
        return w;
    }
    std::uint64_t read_bits() {
        if (pos_ > len_ || len_ - pos_ < 8) computation_error();
        const std::uint64_t bits = get_u64(code_ + pos_);
        pos_ += 8;
        return bits;
    }

    // Handlers that push a range entry say so (op::Range does).
    void note_range_pushed() { ranges_ = true; }

    // Pushes a cell's value (cell_value): 0 outside the table and for blank
    // and label cells, the number of an integer or number cell, the stored
    // value of a formula cell.
    void push_cell_value(CellAddr a);

    // Runs other code (a criterion formula) for `cell` on the same stack,
    // above the entries already there; the code, position and formula cell
    // of the running evaluation are saved and restored around it.
    void run_nested(const std::uint8_t* code, std::size_t len, CellAddr cell);

    // Drops the pending recalculation and raises error 25 "Formula
    // computation error".
    [[noreturn]] void computation_error();

private:
    void start(const std::uint8_t* code, std::size_t len, CellAddr cell);
    void loop();

    NumberStack& stack_;
    CellStore& cells_;
    // Whether a range entry may be on the stack: only then do value-only
    // consumers need to look at their arguments.
    bool ranges_ = false;
    const std::uint8_t* code_ = nullptr;
    std::size_t len_ = 0;
    std::size_t pos_ = 0;
    CellAddr cell_{};
};

// formula_eval: empties nothing, runs `code` for the formula in `cell`.
void formula_eval(NumberStack& stack, CellStore& cells, const std::uint8_t* code, std::size_t len, CellAddr cell);

// cell_value: pushes the value of cell `a` (see Evaluator::push_cell_value).
void cell_value(NumberStack& stack, const CellStore& cells, CellAddr a);

}  // namespace zel
