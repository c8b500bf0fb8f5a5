#pragma once
// The list functions @SUM, @AVG, @COUNT, @MIN, @MAX, @VAR and @STD, and the
// accumulator that they share with the database functions.
//
// The list walk takes the arguments off the stack one at a time, the last
// argument first. A number is one value, counted, whatever cell it came
// from. A range is walked column by column, clipped to the cell table: a
// blank cell is skipped and not counted, a label counts as 0, number and
// formula cells give their values. A reference to deleted cells makes the
// count invalid and contributes ERR. Each value is combined into the
// accumulator with the accumulator on the left, so the first special value
// met in that order decides the result.
#include <cstdint>

#include "sheet/number.h"

namespace zel {
class Evaluator;
}

namespace zel::functions {

enum class ListStat : std::uint8_t { Sum, Avg, Count, Min, Max, Var, Std };

class ListAccumulator {
public:
    explicit ListAccumulator(ListStat stat);

    // One counted value.
    void add(const WorkingValue& v);
    // A reference to deleted cells: the count becomes invalid, ERR joins in.
    void add_deleted();

    // The sum; the average (ERR for no values); the count (ERR when
    // invalid); the minimum or maximum (ERR for no values; the start values
    // just inside +-2^1023 never win over a value); the population variance
    // (sum of squares / n) - (sum / n)^2 with both sums rounded to doubles
    // first (0 where rounding leaves it below 0), or its square root (ERR
    // for no values).
    WorkingValue result() const;

    std::uint32_t count() const { return count_; }

private:
    ListStat stat_;
    WorkingValue acc_;
    WorkingValue squares_;
    // The values counted. Wider than 16 bits: a range can hold more than
    // 65535 values, and a count that wrapped round would be wrong.
    std::uint32_t count_ = 0;
    bool invalid_ = false;
    bool started_ = false;  // a value (or ERR) has joined the accumulator
};

// --- evaluator handlers: the opcode table's slots (each reads its count byte)
void run_sum(Evaluator& ev, std::uint8_t opcode);    // 80 @SUM
void run_avg(Evaluator& ev, std::uint8_t opcode);    // 81 @AVG
void run_count(Evaluator& ev, std::uint8_t opcode);  // 82 @COUNT
void run_min(Evaluator& ev, std::uint8_t opcode);    // 83 @MIN
void run_max(Evaluator& ev, std::uint8_t opcode);    // 84 @MAX
void run_var(Evaluator& ev, std::uint8_t opcode);    // 87 @VAR
void run_std(Evaluator& ev, std::uint8_t opcode);    // 88 @STD

}  // namespace zel::functions
