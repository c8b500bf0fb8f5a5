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
// The settings (automatic or manual, the order, the iteration count) are
// the worksheet's; the flags changed and order stale are the cell store's;
// the CALC and CIRC states are kept here (the screen reads them for its
// indicators; a worksheet erase turns them off).
#include <cstdint>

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
};

}  // namespace zel
