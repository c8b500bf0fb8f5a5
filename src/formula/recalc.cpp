/*
 * Brings formula values up to date in two stages, first settling an order and then evaluating
 * along it. The ordering code rewrites the cell store's formula list and fills order_offsets_ in
 * step with it, and run() reads only the array. A version number taken from the store tells
 * refresh_order() when the array no longer matches the list. Ordering must come before the pass
 * count is chosen, because it decides whether CIRC is on. Both stages use the record's check tag,
 * so whichever meets a formula first checks its code and the other reuses the result.
 */
#include "formula/recalc.h"

#include <algorithm>
#include <bit>
#include <utility>

#include "base/restart.h"
#include "formula/code_check.h"
#include "formula/code_references.h"
#include "formula/direct_eval.h"
#include "formula/formula_eval.h"
#include "formula/opcode_table.h"
#include "formula/reference_word.h"
#include "sheet/cell_store.h"
#include "sheet/number_stack.h"
#include "sheet/worksheet_settings.h"

namespace zel {

Recalc::Recalc(CellStore& cells, NumberStack& stack, WorksheetSettings& settings, RecalcDisplay display)
    : cells_(cells), stack_(stack), settings_(settings), display_(std::move(display)), evaluator_(stack, cells) {}

void Recalc::set_calc(bool on) { state_.calc = on; }

void Recalc::set_circ(bool on) { state_.circ = on; }

void Recalc::mark_redraw() {
    if (display_.mark_redraw) display_.mark_redraw();
}

void Recalc::mark_changed() { cells_.recalc_flags().changed = true; }

void Recalc::set_order(RecalcOrder order) {
    settings_.recalc_order = order;
    cells_.recalc_flags().changed = true;
    cells_.recalc_flags().order_stale = true;
}

void Recalc::set_iteration_count(std::uint8_t count) {
    settings_.iteration_count = count;
    cells_.recalc_flags().changed = true;
}

void Recalc::set_automatic(bool automatic) { settings_.recalc_automatic = automatic; }

void Recalc::reset() {
    set_calc(false);
    set_circ(false);
}

// In automatic mode this can follow every command cheaply, since run() returns at once when
// changed is clear.
void Recalc::after_command() {
    if (settings_.recalc_automatic) {
        run();
        return;
    }
    if (cells_.recalc_flags().changed) {
        set_calc(true);
        mark_redraw();
        // With changed cleared, a later run() would do nothing, which is why calc_key() sets it
        // again before running.
        cells_.recalc_flags().changed = false;
    }
}

void Recalc::calc_key() {
    mark_changed();
    run();
}

void Recalc::formula_stored(FormulaRecord f) {
    // Automatic mode skips this because the run after the command evaluates the formula anyway. A
    // null record is ignored.
    if (!settings_.recalc_automatic && f) evaluate(f);
}

namespace {

// How many records ahead of the one evaluated a pass asks for.
constexpr std::size_t kFetchAhead = 64;

// A prefetch is only a hint to the processor, so leaving it out on other compilers changes speed
// and not results.
inline void fetch(const void* p) {
#if defined(__GNUC__) || defined(__clang__)
    __builtin_prefetch(p);
#else
    (void)p;
#endif
}

}  // namespace

void Recalc::run() {
    RecalcFlags& flags = cells_.recalc_flags();
    if (!flags.changed) return;
    if (display_.show_wait) display_.show_wait();
    // This must precede the choice of passes, since order() turns CIRC off and the natural walk
    // may turn it on again.
    if (flags.order_stale) order();
    int passes = settings_.iteration_count;
    if (settings_.recalc_order == RecalcOrder::Natural && !state_.circ) passes = 1;
    refresh_order();
    // One base address serves every pass, so the arena must not move while formulas are being
    // evaluated.
    std::uint8_t* const base = cells_.arena().at(0);
    const std::uint32_t* const offsets = order_offsets_.data();
    const std::size_t count = order_offsets_.size();
    try {
        for (int pass = 0; pass < passes; ++pass) {
            for (std::size_t i = 0; i < count; ++i) {
                // The test keeps the look-ahead inside the array: with 100 records, record 35
                // fetches record 99 and record 36 fetches nothing.
                if (i + kFetchAhead < count) fetch(base + offsets[i + kFetchAhead]);
                const FormulaRecord f(base + offsets[i]);
                // The direct paths here in the loop, everything else through
                // evaluate().
                const std::uint8_t tag = f.check_tag();
                // Unchecked and Trusted tags fail this test and go to evaluate(). A record checked
                // there in the first pass can take the direct path in the second.
                if (tag > code_tag::Trusted && tag <= code_tag::Last)
                    f.set_value(std::bit_cast<double>(direct_value(tag, f.code(), cells_, f.address())));
                else
                    evaluate(f);
            }
        }
    } catch (const Restart&) {
        // A recalculation that stops with an error is not repeated at once:
        // otherwise the next turn of the main loop would meet the same error
        // again, after every Esc. The formulas after the failing one keep
        // their values until the worksheet next changes or CALC is pressed.
        flags.changed = false;
        // Rethrowing skips the lines below, so CALC keeps its state and no redraw is marked here.
        throw;
    }
    flags.changed = false;
    set_calc(false);
    mark_redraw();
}

void Recalc::refresh_order() {
    // The built flag is needed because order_version_ starts at 0 and could match a list still at
    // version 0 before the array was ever filled.
    if (order_built_ && order_version_ == cells_.formula_list_version()) return;
    order_offsets_.clear();
    for (FormulaLink l = std::as_const(cells_).formula_list().head; l != kNoLink;) {
        const FormulaRecord f = cells_.formula_at(l);
        if (!f) break;  // the list names a cell without a formula: it ends there
        note_ordered(f);
        l = f.next();
    }
    order_done();
}

void Recalc::note_ordered(FormulaRecord f) {
    // The offset is cut to 32 bits, so a record must lie within 4 GiB of the arena's start.
    order_offsets_.push_back(static_cast<std::uint32_t>(f.bytes() - cells_.arena().at(0)));
}

void Recalc::order_done() {
    // The version is read after the list has been rewritten, so the ordering's own changes do not
    // make the array look out of date.
    order_version_ = cells_.formula_list_version();
    order_built_ = true;
}

std::vector<FormulaRecord> Recalc::evaluation_order() {
    refresh_order();
    std::vector<FormulaRecord> out;
    out.reserve(order_offsets_.size());
    for (const std::uint32_t off : order_offsets_) out.emplace_back(cells_.arena().at(off));
    return out;
}

void Recalc::evaluate(FormulaRecord f) {
    std::uint8_t tag = f.check_tag();
    if (tag == code_tag::Unchecked) {
        // The result is kept in the record, so the code is checked once and later evaluations go
        // straight to the matching path.
        tag = check_code(f.code(), f.code_length());
        f.set_check_tag(tag);
    }
    if (tag > code_tag::Trusted && tag <= code_tag::Last) {
        f.set_value(std::bit_cast<double>(direct_value(tag, f.code(), cells_, f.address())));
    } else if (tag == code_tag::Trusted) {
        stack_.reset();
        evaluator_.run_trusted(f.code(), f.code_length(), f.address());
        // The stack depth is not tested here, unlike in evaluate_checked(). This path relies on
        // check_code() having passed the code.
        f.set_value(stack_.pop_double());
    } else {
        evaluate_checked(f);
    }
}

void Recalc::evaluate_checked(FormulaRecord f) {
    const std::uint8_t* code = f.code();
    const std::size_t len = f.code_length();
    // The length is tested first because code[len - 1] would read outside the code when len is 0.
    if (len == 0 || code[len - 1] != op::End) {
        // Clearing changed here also covers a call from formula_stored(), which does not pass
        // through the catch in run().
        cells_.recalc_flags().changed = false;
        settings_.window().cursor_column = f.column();
        settings_.window().cursor_row = f.row();
        mark_redraw();
        raise_error(Error::IllegalFormula);
    }
    stack_.reset();
    evaluator_.run(code, len, f.address());
    // Both an empty stack and leftover values are errors, and the record keeps its previous value
    // in either case.
    if (stack_.depth() != 1) {
        cells_.recalc_flags().changed = false;
        raise_error(Error::FormulaComputation);
    }
    f.set_value(stack_.pop_double());
}

void Recalc::order() {
    // Only the natural walk looks for cycles, so after a column or row ordering CIRC stays off.
    set_circ(false);
    switch (settings_.recalc_order) {
        case RecalcOrder::Natural: order_natural(); break;
        case RecalcOrder::Columnwise: order_by_table(true); break;
        default: order_by_table(false); break;
    }
    cells_.recalc_flags().order_stale = false;
}

// Adding to the chain and the array together keeps the two in the same order.
void Recalc::append_ordered(FormulaRecord f) {
    cells_.chain_append(ordered_, f);
    note_ordered(f);
}

void Recalc::order_by_table(bool by_column) {
    FormulaChain list;
    order_offsets_.clear();
    const int cols = cells_.columns(), rows = cells_.rows();
    // Column order visits A1, A2 and so on down before B1, while row order visits A1, B1 and so on
    // across before A2.
    const int outer = by_column ? cols : rows, inner = by_column ? rows : cols;
    for (int i = 0; i < outer; ++i) {
        for (int j = 0; j < inner; ++j) {
            const CellAddr a = by_column ? CellAddr{static_cast<std::uint16_t>(i), static_cast<std::uint16_t>(j)}
                                         : CellAddr{static_cast<std::uint16_t>(j), static_cast<std::uint16_t>(i)};
            if (const FormulaRecord f = cells_.formula_at(a)) {
                cells_.chain_append(list, f);
                note_ordered(f);
            }
        }
    }
    cells_.formula_list() = list;
    order_done();
}

// The head of the list is the top of the stack. If A1 refers to B1, visiting A1 moves B1 to the
// front; B1 has no open references and is ordered at once; A1 then returns to the head already in
// progress and is ordered after it.
void Recalc::order_natural() {
    FormulaChain& list = cells_.formula_list();
    ordered_ = FormulaChain{};
    order_offsets_.clear();
    while (!list.empty()) {
        const FormulaRecord f = cells_.formula_at(list.head);
        if (!f) break;  // the list names a cell without a formula: nothing sound to do but stop
        if (f.in_progress()) {
            cells_.chain_unlink(list, f);
            append_ordered(f);
            f.set_ordered(true);
        } else {
            // The mark is set before the visit so that a formula referring to itself is recognised
            // as a cycle.
            f.set_in_progress(true);
            visit(f);
        }
    }
    list = ordered_;
    // The marks must be cleared before the next ordering, which would otherwise skip these records
    // as already ordered.
    for (const std::uint32_t off : order_offsets_) FormulaRecord(cells_.arena().at(off)).clear_marks();
    order_done();
}

// Scans F's code for the cells it refers to. Damaged code ends the scan
// where an instruction is invalid or runs past the end. The code is
// checked here when it has not been yet (its tag is needed for the
// evaluation that follows anyway), and the code of a shape is not walked:
// its tag says where its references are.
void Recalc::visit(FormulaRecord f) {
    const CellAddr origin = f.address();
    // consider() sets this when it meets a reference that is not yet ordered, and the end of the
    // visit reads it.
    open_ = false;
    const auto on_reference = [&](ConstCodeReference ref) {
        if (!ref.is_range) {
            if (const std::uint16_t c = ref.word(0); c != kDeletedWord) consider(resolve_cell(c, ref.word(1), origin));
            return;
        }
        const std::uint16_t c1 = ref.word(0), c2 = ref.word(2);
        if (c1 == kDeletedWord || c2 == kDeletedWord) return;
        const Range r = resolve_range(c1, ref.word(1), c2, ref.word(3), origin);
        // Cells beyond the table hold no formulas, so the range is cut to it: an end column of 255
        // in a table of 10 columns becomes 9. A range wholly outside gives no turns of the loop.
        const int last_col = std::min<int>(r.c2, cells_.columns() - 1);
        const int last_row = std::min<int>(r.r2, cells_.rows() - 1);
        for (int c = r.c1; c <= last_col; ++c)
            for (int row = r.r1; row <= last_row; ++row)
                consider(CellAddr{static_cast<std::uint16_t>(c), static_cast<std::uint16_t>(row)});
    };
    const std::uint8_t* code = f.code();
    std::uint8_t tag = f.check_tag();
    if (tag == code_tag::Unchecked) {
        tag = check_code(code, f.code_length());
        f.set_check_tag(tag);
    }
    // A count of 0 means the tag gives no reference positions, so the code itself is walked.
    if (const ShapeReferences refs = shape_references(tag); refs.count != 0) {
        for (int k = 0; k < refs.count; ++k) on_reference(ConstCodeReference{code + refs.at[k], refs.range});
    } else {
        code_references_visit(code, f.code_length(), on_reference);
    }
    // With nothing left to wait for, the formula is ordered now instead of on a second turn at the
    // head.
    if (!open_) {
        cells_.chain_unlink(cells_.formula_list(), f);
        append_ordered(f);
        f.set_ordered(true);
    }
}

void Recalc::consider(CellAddr a) {
    const FormulaRecord g = cells_.formula_at(a);
    if (!g || g.ordered()) return;
    // This is set for a cycle too. For a formula referring to itself, it stops visit() from
    // appending the record a second time.
    open_ = true;
    FormulaChain& list = cells_.formula_list();
    cells_.chain_unlink(list, g);
    if (!g.in_progress()) {
        cells_.chain_push_front(list, g);
    } else {
        // The cycle is broken by ordering the waiting formula now, ahead of the one that refers
        // back to it, so it is evaluated from a value not yet renewed in that pass.
        set_circ(true);
        append_ordered(g);
        g.set_ordered(true);
    }
}

}  // namespace zel
