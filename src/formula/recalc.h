#pragma once
// Recalculation: brings the stored values of all formula cells up to date.
//
// Every formula record is on the cell store's formula list, whose order is
// the order of evaluation. In natural order an ordering pass sorts the list
// so that each formula comes after the formulas it refers to, depth first,
// with the list itself as its stack (no recursion, no allocation; the two
// mark bits of each record keep the walk's state); a formula that meets a
// formula still in progress has found a cycle and turns CIRC on. Column
// order and row order rebuild the list from the cell table instead. The
// pass runs only when the order is stale; the evaluation only when
// something changed.
//
// Beside the formula list, which stays the order of record, the
// recalculation keeps the same order as an array of the records: the
// ordering pass fills it as it orders, and it is built again from the list
// whenever the list has changed since (the cell store's list version), so
// that a pass streams through it, fetching the records ahead of their
// turn, instead of following each record's link to the next.
//
// Each record's code is checked the first time it is evaluated (its check
// tag, formula/code_check.h): code that passed runs on the evaluator's
// trusted loop or, for the common shapes, on a direct path
// (formula/direct_eval.h); the rest on the checked loop.
//
// The settings (automatic or manual, the order, the iteration count) are
// the worksheet's; the flags changed and order stale are the cell store's;
// the CALC and CIRC states are kept here (the screen reads them for its
// indicators; a worksheet erase turns them off).
#include <cstdint>
#include <vector>

#include "formula/formula_eval.h"
#include "formula/recalc_state.h"
#include "sheet/cell_types.h"
#include "sheet/formula_record.h"
#include "sheet/worksheet_settings.h"

namespace zel {

class CellStore;
class NumberStack;

class Recalc {
public:
    Recalc(CellStore& cells, NumberStack& stack, WorksheetSettings& settings, RecalcDisplay display = {});
    Recalc(const Recalc&) = delete;
    Recalc& operator=(const Recalc&) = delete;

    // recalc_run: nothing unless changed is set; otherwise WAIT, the ordering
    // pass when the order is stale, then every formula in list order, as
    // many passes as the iteration count (one in natural order without a
    // cycle); changed and CALC are cleared and the screen marked for redraw.
    void run();

    // recalc_after_command, the main loop's step after each command or
    // entry: automatic mode runs; manual mode turns CALC on when something
    // changed (and clears changed).
    void after_command();

    // The CALC key (and /Data Table): sets changed and runs, in either mode.
    void calc_key();

    // After entry or copy stored a formula (the store has put it on the
    // list and marked the order stale): in manual mode it is evaluated at
    // once so that its cell shows a value.
    void formula_stored(FormulaRecord f);

    // recalc_formula: evaluates one formula and stores its value. Code that
    // does not end with the end opcode is error 22 "Illegal formula" (the
    // cell pointer is put on the formula); code that leaves anything but one
    // value is error 25 "Formula computation error". Both clear changed.
    void evaluate(FormulaRecord f);

    // recalc_mark_changed.
    void mark_changed();

    // The recalculation settings, as the settings commands change them: a
    // new order sets changed and order stale; a new iteration count (1..50,
    // checked by the caller) sets changed; the mode sets neither.
    void set_order(RecalcOrder order);
    void set_iteration_count(std::uint8_t count);
    void set_automatic(bool automatic);

    // The ordering pass by the order setting; clears order stale.
    void order();

    // The records in the order a pass evaluates them: the formula list's
    // order, from the array kept beside it (built again first when the list
    // has changed since it was last built).
    std::vector<FormulaRecord> evaluation_order();

    // Worksheet erase: CALC and CIRC off.
    void reset();

    bool calc_indicator() const { return state_.calc; }
    bool circ_indicator() const { return state_.circ; }
    const RecalcState& state() const { return state_; }

private:
    void order_natural();
    void order_by_table(bool by_column);
    void visit(FormulaRecord f);
    void consider(CellAddr g);
    void append_ordered(FormulaRecord f);
    void note_ordered(FormulaRecord f);
    void order_done();
    void refresh_order();
    void evaluate_checked(FormulaRecord f);
    void set_calc(bool on);
    void set_circ(bool on);
    void mark_redraw();

    CellStore& cells_;
    NumberStack& stack_;
    WorksheetSettings& settings_;
    RecalcDisplay display_;
    Evaluator evaluator_;
    RecalcState state_;

    // State of the ordering pass.
    FormulaChain ordered_{};
    bool open_ = false;

    // The evaluation order as the records' arena offsets (4 bytes each: a
    // pass streams through them), and the list version it was built for.
    std::vector<std::uint32_t> order_offsets_;
    std::uint64_t order_version_ = 0;
    bool order_built_ = false;
};

}  // namespace zel
