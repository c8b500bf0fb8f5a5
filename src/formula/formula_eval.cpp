/*
 * Runs formula code one opcode at a time over a number stack: operands push values, operators and
 * functions put one result in place of their arguments, and the end opcode leaves the formula's
 * value. run and run_nested both go through start into the checked loop, which tests the bytes and
 * the stack before it calls the handler from the opcode table; run_trusted has its own loop
 * without those tests. Handlers read their own operand bytes, so the position must stand just past
 * the opcode when they are called.
 */
#include "formula/formula_eval.h"

#include <bit>

#include "base/restart.h"
#include "formula/eval_handlers.h"
#include "formula/functions_math.h"
#include "formula/opcode_table.h"
#include "formula/reference_word.h"
#include "sheet/cell_store.h"
#include "sheet/number_stack.h"

namespace zel {

void Evaluator::computation_error() {
    // Cleared first, because raise_error does not return.
    cells_.recalc_flags().changed = false;
    raise_error(Error::FormulaComputation);
}

void Evaluator::start(const std::uint8_t* code, std::size_t len, CellAddr cell) {
    code_ = code;
    len_ = len;
    pos_ = 0;
    cell_ = cell;
    stack_.set_origin(cell);
    loop();
}

void Evaluator::run(const std::uint8_t* code, std::size_t len, CellAddr cell) {
    ranges_ = false;
    start(code, len, cell);
}

void Evaluator::run_nested(const std::uint8_t* code, std::size_t len, CellAddr cell) {
    const std::uint8_t* saved_code = code_;
    const std::size_t saved_len = len_, saved_pos = pos_;
    const CellAddr saved_cell = cell_;
    // Restored however the nested run ends, so that a caller that goes on
    // after an error (none does yet) finds the outer evaluation intact.
    struct Restore {
        Evaluator& ev;
        const std::uint8_t* code;
        std::size_t len, pos;
        CellAddr cell;
        ~Restore() {
            ev.code_ = code;
            ev.len_ = len;
            ev.pos_ = pos;
            ev.cell_ = cell;
            // The stack is told the formula cell too, so its origin goes back together with cell_.
            ev.stack_.set_origin(cell);
        }
    } restore{*this, saved_code, saved_len, saved_pos, saved_cell};
    // The outer entries stay below: what is known of ranges among them holds.
    start(code, len, cell);
}

void Evaluator::loop() {
    for (;;) {
        if (stack_.depth() > NumberStack::kLimit) stack_.check_depth();
        if (pos_ >= len_) computation_error();  // no end opcode
        const std::uint8_t opcode = code_[pos_++];
        if (opcode == op::End) return;
        const OpInfo& info = opcode_info(opcode);
        if (info.shape == OpShape::Invalid) computation_error();
        const std::size_t bytes = info.operand_bytes + (info.variable() ? 1u : 0u);
        // Written as a subtraction so that it cannot overflow: pos_ is at most len_ here. With 5
        // bytes of code and an 8-byte number after the opcode at 0, 8 > 4 stops the run.
        if (bytes > len_ - pos_) computation_error();
        if (info.is_consumer()) {
            // The count byte follows the operand bytes. It is only looked at here; the handler
            // reads it again and moves the position past it.
            const int n = info.variable() ? code_[pos_ + info.operand_bytes] : info.args;
            if (n > stack_.depth()) computation_error();
            // ranges_ can be true with no range left among these arguments, so the entries
            // themselves decide.
            if (ranges_ && !info.takes_ranges) {
                bool range = false;
                for (int k = 0; k < n && !range; ++k) range = stack_.is_range(k);
                if (range) {
                    stack_.drop(n);
                    stack_.push_err();
                    // The handler is not called, so its operand bytes and count byte are stepped
                    // over here; otherwise the loop would take them for opcodes.
                    pos_ += bytes;
                    continue;
                }
            }
        }
        info.handler(*this, opcode);
    }
}

void Evaluator::run_trusted(const std::uint8_t* code, std::size_t len, CellAddr cell) {
    // This loop does not read the flag, but a handler that calls run_nested gets into the checked
    // loop, which does.
    ranges_ = false;
    code_ = code;
    len_ = len;
    pos_ = 0;
    cell_ = cell;
    stack_.set_origin(cell);
    for (;;) {
        const std::uint8_t opcode = code_[pos_++];
        switch (opcode) {
            case op::End: return;
            case op::Number:
                stack_.push_trusted(WorkingValue::from_bits(get_u64(code_ + pos_)));
                pos_ += 8;
                break;
            case op::Cell: {
                const std::uint16_t c = get_u16(code_ + pos_), r = get_u16(code_ + pos_ + 2);
                pos_ += 4;
                stack_.push_trusted(c == kDeletedWord ? WorkingValue::err()
                                                      : WorkingValue::from_bits(cells_.value_bits(resolve_cell(c, r, cell_))));
                break;
            }
            case op::Integer:
                stack_.push_trusted(WorkingValue::from_int64(get_i16(code_ + pos_)));
                pos_ += 2;
                break;
            case op::Parens:
            case op::UnaryPlus: break;
            case op::Negate: stack_.negate_trusted(); break;
            case op::Add: stack_.combine_trusted(wv_add); break;
            case op::Subtract: stack_.combine_trusted(wv_sub); break;
            case op::Multiply: stack_.combine_trusted(wv_mul); break;
            case op::Divide: stack_.combine_trusted(wv_div); break;
            default: opcode_info(opcode).handler(*this, opcode); break;
        }
    }
}

void Evaluator::push_cell_value(CellAddr a) { cell_value(stack_, cells_, a); }

void formula_eval(NumberStack& stack, CellStore& cells, const std::uint8_t* code, std::size_t len, CellAddr cell) {
    Evaluator(stack, cells).run(code, len, cell);
}

void cell_value(NumberStack& stack, const CellStore& cells, CellAddr a) {
    const CellView v = cells.lookup(a);
    switch (v.kind()) {
        case CellKind::Integer:
            stack.push_bits(std::bit_cast<std::uint64_t>(static_cast<double>(v.integer())));
            break;
        case CellKind::Number:
            stack.push_bits(std::bit_cast<std::uint64_t>(v.number()));
            break;
        case CellKind::Formula:
            // The stored value is taken and nothing is evaluated here, so a formula has to be
            // calculated before the ones that refer to it.
            stack.push_bits(std::bit_cast<std::uint64_t>(v.formula().value()));
            break;
        default:  // blank, label, outside the table, unused kinds
            stack.push_bits(0);
            break;
    }
}

// ---------------------------------------------------------------------------
// Operand and operator handlers.

namespace eval {

void number(Evaluator& ev, std::uint8_t) {
    ev.stack().push_bits(ev.read_bits());
}

void cell(Evaluator& ev, std::uint8_t) {
    const std::uint16_t c = ev.read_word();
    const std::uint16_t r = ev.read_word();
    // Tested after both words are read, so that the position is past the operand either way.
    if (c == kDeletedWord) {
        ev.stack().push_err();
        return;
    }
    ev.push_cell_value(resolve_cell(c, r, ev.cell()));
}

void range(Evaluator& ev, std::uint8_t) {
    // Separate declarations fix the reading order; as arguments of one call the reads could run in
    // any order.
    const std::uint16_t w0 = ev.read_word(), w1 = ev.read_word(), w2 = ev.read_word(), w3 = ev.read_word();
    ev.stack().push_range(w0, w1, w2, w3);
    ev.note_range_pushed();
}

void nothing(Evaluator&, std::uint8_t) {}

void integer(Evaluator& ev, std::uint8_t) {
    ev.stack().push_int16(static_cast<std::int16_t>(ev.read_word()));
}

void unused(Evaluator& ev, std::uint8_t) { ev.stack().push_err(); }

void negate(Evaluator& ev, std::uint8_t) { ev.stack().neg(); }

void arithmetic(Evaluator& ev, std::uint8_t opcode) {
    NumberStack& s = ev.stack();
    switch (opcode) {
        case op::Add: s.add(); break;
        case op::Subtract: s.sub(); break;
        case op::Multiply: s.mul(); break;
        default: s.div(); break;
    }
}

void power(Evaluator& ev, std::uint8_t) {
    NumberStack& s = ev.stack();
    if (s.propagate_special(2)) return;
    std::int16_t n = 0;
    // Such an exponent goes to pow_int with the base now on top, so a negative base is allowed: -2
    // to the power 3 does not reach the ERR below.
    if (s.is_small_int(&n)) {
        s.drop();
        s.pow_int(n);
        return;
    }
    const WorkingValue x = s.value(1), y = s.value(0);
    s.drop(2);
    if (x.is_zero()) {
        s.push_zero();
    } else if (x.is_negative()) {
        s.push_err();
    } else {
        // x^y as exp(y * ln x), which needs x above 0: 2^0.5 is exp(0.5 * 0.693), about 1.414.
        s.push(functions::exp(wv_mul(y, functions::ln(x))));
    }
}

void compare(Evaluator& ev, std::uint8_t opcode) {
    NumberStack& s = ev.stack();
    if (s.propagate_special(2)) return;
    // compare leaves both values in place, hence the drop below. Its sign is that of the lower
    // entry against the top one: 3 < 5 gives c below 0 and a result of 1.
    const int c = s.compare();
    bool r = false;
    switch (opcode) {
        case op::Equal: r = c == 0; break;
        case op::NotEqual: r = c != 0; break;
        case op::LessEqual: r = c <= 0; break;
        case op::GreaterEqual: r = c >= 0; break;
        case op::Less: r = c < 0; break;
        default: r = c > 0; break;
    }
    s.drop(2);
    s.push_int16(r ? 1 : 0);
}

void logical(Evaluator& ev, std::uint8_t opcode) {
    NumberStack& s = ev.stack();
    // Both sides are already worked out, so there is no short cut: a special value on either side
    // is passed on even where the other side would decide.
    if (s.propagate_special(2)) return;
    const bool a = !s.value(1).is_zero(), b = !s.value(0).is_zero();
    s.drop(2);
    s.push_int16((opcode == op::And ? (a && b) : (a || b)) ? 1 : 0);
}

void logical_not(Evaluator& ev, std::uint8_t) {
    NumberStack& s = ev.stack();
    if (s.is_special() != Special::None) return;
    const bool zero = s.value(0).is_zero();
    s.drop();
    s.push_int16(zero ? 1 : 0);
}

}  // namespace eval
}  // namespace zel
