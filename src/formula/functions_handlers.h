#pragma once
// Glue between the functions on working values and the evaluator: handlers
// of the opcode table's shape that take a function's arguments from the
// number stack (the last argument on top) and leave its result in their
// place.
//
// The evaluator's dispatch has already made sure that the stack holds the
// arguments and that a function taking values only was given no range.
#include <cstdint>

#include "formula/formula_eval.h"
#include "sheet/number.h"
#include "sheet/number_stack.h"

namespace zel::functions {

using Value1 = WorkingValue (*)(const WorkingValue&);
using Value2 = WorkingValue (*)(const WorkingValue&, const WorkingValue&);
using Value3 = WorkingValue (*)(const WorkingValue&, const WorkingValue&, const WorkingValue&);

template <Value1 F>
void apply1(Evaluator& ev) {
    NumberStack& s = ev.stack();
    s.set(0, F(s.value(0)));
}

template <Value2 F>
void apply2(Evaluator& ev) {
    NumberStack& s = ev.stack();
    const WorkingValue r = F(s.value(1), s.value(0));
    s.drop();
    s.set(0, r);
}

template <Value3 F>
void apply3(Evaluator& ev) {
    NumberStack& s = ev.stack();
    const WorkingValue r = F(s.value(2), s.value(1), s.value(0));
    s.drop(2);
    s.set(0, r);
}

// Takes the top n entries off the stack (ranges too) and pushes v.
inline void replace_top(NumberStack& s, int n, WorkingValue v) {
    s.drop(n);
    s.push(v);
}

// The value rounded to a stored double and loaded again.
inline WorkingValue as_stored(const WorkingValue& v) { return WorkingValue::from_bits(v.to_bits()); }

}  // namespace zel::functions
