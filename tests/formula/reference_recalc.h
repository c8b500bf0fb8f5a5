#pragma once
// A plain recalculation kept beside the real one to compare against: the
// ordering pass written out over a std::list of cells and a few sets, the
// formula list followed link by link, and every formula run on the
// evaluator's checked loop from an empty stack. None of what makes the
// real one fast is here: no evaluation order array, no check tags, no
// trusted loop, no direct paths, no lookups past CellStore::lookup.
#include <cstdint>
#include <list>
#include <map>
#include <set>
#include <vector>

#include "base/restart.h"
#include "formula/code_references.h"
#include "formula/formula_eval.h"
#include "formula/opcode_table.h"
#include "formula/reference_word.h"
#include "sheet/cell_store.h"
#include "sheet/number_stack.h"
#include "sheet/worksheet_settings.h"

namespace zel::testing {

class ReferenceRecalc {
public:
    ReferenceRecalc(CellStore& cells, NumberStack& stack, WorksheetSettings& settings)
        : cells_(cells), stack_(stack), settings_(settings) {}

    bool circ = false;

    // recalc_run: -1, or the error number it stopped with.
    int run() {
        RecalcFlags& flags = cells_.recalc_flags();
        if (!flags.changed) return -1;
        if (flags.order_stale) order();
        int passes = settings_.iteration_count;
        if (settings_.recalc_order == RecalcOrder::Natural && !circ) passes = 1;
        try {
            for (int pass = 0; pass < passes; ++pass)
                for (FormulaLink l = head(); l != kNoLink;) {
                    const FormulaRecord f = cells_.formula_at(l);
                    if (!f) break;
                    evaluate(f);
                    l = f.next();
                }
        } catch (const Restart& r) {
            flags.changed = false;
            return r.error;
        }
        flags.changed = false;
        return -1;
    }

private:
    using Key = std::uint32_t;  // a cell as a number
    static Key key(CellAddr a) { return (static_cast<Key>(a.col) << 16) | a.row; }

    FormulaLink head() const { return std::as_const(cells_).formula_list().head; }

    void evaluate(FormulaRecord f) {
        const std::uint8_t* code = f.code();
        const std::size_t len = f.code_length();
        if (len == 0 || code[len - 1] != op::End) {
            cells_.recalc_flags().changed = false;
            settings_.window().cursor_column = f.column();
            settings_.window().cursor_row = f.row();
            raise_error(Error::IllegalFormula);
        }
        stack_.reset();
        formula_eval(stack_, cells_, code, len, f.address());
        if (stack_.depth() != 1) {
            cells_.recalc_flags().changed = false;
            raise_error(Error::FormulaComputation);
        }
        f.set_value(stack_.pop_double());
    }

    // The order made, written back into the store's formula list.
    void order() {
        circ = false;
        std::vector<CellAddr> order;
        if (settings_.recalc_order == RecalcOrder::Natural) {
            order = natural_order();
        } else {
            const bool by_column = settings_.recalc_order == RecalcOrder::Columnwise;
            const int outer = by_column ? cells_.columns() : cells_.rows();
            const int inner = by_column ? cells_.rows() : cells_.columns();
            for (int i = 0; i < outer; ++i)
                for (int j = 0; j < inner; ++j) {
                    const CellAddr a = by_column ? CellAddr{static_cast<std::uint16_t>(i), static_cast<std::uint16_t>(j)}
                                                 : CellAddr{static_cast<std::uint16_t>(j), static_cast<std::uint16_t>(i)};
                    if (cells_.formula_at(a)) order.push_back(a);
                }
        }
        FormulaChain chain;
        for (const CellAddr a : order) cells_.chain_append(chain, cells_.formula_at(a));
        cells_.formula_list() = chain;
        cells_.recalc_flags().order_stale = false;
    }

    // Depth first, the list of cells still to order serving as the stack:
    // what a formula needs goes in front of it, a formula met again while
    // in progress closes a cycle.
    std::vector<CellAddr> natural_order() {
        list_.clear();
        where_.clear();
        in_progress_.clear();
        ordered_set_.clear();
        ordered_.clear();
        for (FormulaLink l = head(); l != kNoLink;) {
            const FormulaRecord f = cells_.formula_at(l);
            if (!f) break;
            where_[key(f.address())] = list_.insert(list_.end(), f.address());
            l = f.next();
        }
        while (!list_.empty()) {
            const CellAddr f = list_.front();
            if (in_progress_.count(key(f))) {
                take(f);
                mark_ordered(f);
            } else {
                in_progress_.insert(key(f));
                visit(f);
            }
        }
        return ordered_;
    }

    void take(CellAddr a) {
        list_.erase(where_.at(key(a)));
        where_.erase(key(a));
    }

    void mark_ordered(CellAddr a) {
        ordered_.push_back(a);
        ordered_set_.insert(key(a));
    }

    void visit(CellAddr f) {
        open_ = false;
        const FormulaRecord r = cells_.formula_at(f);
        code_references_visit(static_cast<const std::uint8_t*>(r.code()), r.code_length(), [&](ConstCodeReference ref) {
            if (!ref.is_range) {
                if (ref.word(0) != kDeletedWord) consider(resolve_cell(ref.word(0), ref.word(1), f));
                return;
            }
            if (ref.word(0) == kDeletedWord || ref.word(2) == kDeletedWord) return;
            const Range g = resolve_range(ref.word(0), ref.word(1), ref.word(2), ref.word(3), f);
            for (int c = g.c1; c <= g.c2 && c < cells_.columns(); ++c)
                for (int row = g.r1; row <= g.r2 && row < cells_.rows(); ++row)
                    consider(CellAddr{static_cast<std::uint16_t>(c), static_cast<std::uint16_t>(row)});
        });
        if (!open_) {
            take(f);
            mark_ordered(f);
        }
    }

    void consider(CellAddr g) {
        if (!cells_.formula_at(g) || ordered_set_.count(key(g))) return;
        open_ = true;
        take(g);
        if (!in_progress_.count(key(g))) {
            where_[key(g)] = list_.insert(list_.begin(), g);
        } else {
            circ = true;
            mark_ordered(g);
        }
    }

    CellStore& cells_;
    NumberStack& stack_;
    WorksheetSettings& settings_;

    std::list<CellAddr> list_;
    std::map<Key, std::list<CellAddr>::iterator> where_;
    std::set<Key> in_progress_, ordered_set_;
    std::vector<CellAddr> ordered_;
    bool open_ = false;
};

}  // namespace zel::testing
