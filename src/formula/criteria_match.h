#pragma once
// Criteria matching: which records of a database range satisfy a criterion
// range. The database functions (@DSUM ... @DSTD) and /Data Query share it.
//
// A database range holds field names in its first row and one record in
// each row below. A criterion range holds field names in its first row and
// conditions in the rows below: the rows are alternatives, and within a row
// every condition must hold. Fields are paired by name (the criterion field
// table); a criterion column whose name matches no input column plays no
// part.
//
// The test of one criterion cell against the record's cell in its field:
//   blank      passes;
//   label      the record's cell must be a label; the texts after their
//              prefixes are compared character by character, ? standing for
//              any one character, * for whatever remains, every other
//              character for itself (letters exactly), and both must end
//              together; a leading ~ reverses the result (a record that is
//              not a label still fails);
//   number     passes when the record's value equals it (a label or blank
//              record cell is 0);
//   formula    evaluated as if it stood in its own column and in the row
//              (criterion row + record row - first record row), so that its
//              relative references move down with the record; any result
//              but 0 passes, NA and ERR included.
#include <array>
#include <cstdint>
#include <optional>
#include <string_view>

#include "sheet/cell_store.h"
#include "sheet/number.h"

namespace zel {

class Evaluator;
class NumberStack;

// Field names matched between the input range and another range (the
// criterion range here; the output range of /Data Query Extract too).
class FieldTable {
public:
    static constexpr int kMaxPairs = 32;

    struct Pair {
        std::uint16_t input_column;
        std::uint16_t other_column;
    };

    // For each column of `input`, left to right, whose first-row cell is a
    // label: the first column of `other` whose first-row cell is a label
    // with the same text after the prefix, letters compared without regard
    // to case. Columns without a match are left out. A 33rd pair raises
    // error 27 "Too many fields (32 max)". Both ranges are normalised.
    static FieldTable build(const CellStore& cells, const Range& input, const Range& other);

    int size() const { return count_; }
    const Pair& operator[](int i) const { return pairs_[static_cast<std::size_t>(i)]; }
    const Pair* begin() const { return pairs_.data(); }
    const Pair* end() const { return pairs_.data() + count_; }

private:
    std::array<Pair, kMaxPairs> pairs_{};
    int count_ = 0;
};

// Evaluates a criterion formula for the matching: the code of the formula
// in a criterion cell, run as if it stood in `as_if`; returns its value.
// The database functions run it on the evaluation in progress (its number
// stack, position saved and restored); /Data Query on an empty stack.
class CriterionFormulas {
public:
    virtual WorkingValue evaluate(const std::uint8_t* code, std::size_t length, CellAddr as_if) = 0;

protected:
    ~CriterionFormulas() = default;
};

// For the database functions: criterion formulas run on the evaluation in
// progress, above the entries already on its number stack, with its code
// position and formula cell saved and restored (Evaluator::run_nested).
class NestedCriterionFormulas final : public CriterionFormulas {
public:
    explicit NestedCriterionFormulas(Evaluator& ev) : ev_(ev) {}
    // Code that leaves anything but one more value is error 25.
    WorkingValue evaluate(const std::uint8_t* code, std::size_t length, CellAddr as_if) override;

private:
    Evaluator& ev_;
};

// For /Data Query: each criterion formula runs alone on an emptied number
// stack.
class StandaloneCriterionFormulas final : public CriterionFormulas {
public:
    StandaloneCriterionFormulas(NumberStack& stack, CellStore& cells) : stack_(stack), cells_(cells) {}
    // Code that leaves anything but one value is error 25.
    WorkingValue evaluate(const std::uint8_t* code, std::size_t length, CellAddr as_if) override;

private:
    NumberStack& stack_;
    CellStore& cells_;
};

// Whether `text` (a label's text after its prefix) fits `pattern` (a label
// criterion's text after its prefix): ?, * and a leading ~ as above.
bool label_criterion_matches(std::string_view pattern, std::string_view text);

class CriteriaMatch {
public:
    // Both ranges normalised; builds the criterion field table (error 27).
    CriteriaMatch(const CellStore& cells, const Range& input, const Range& criteria, CriterionFormulas& formulas);

    const FieldTable& fields() const { return fields_; }
    const Range& input() const { return input_; }
    const Range& criteria() const { return criteria_; }
    // The first and last record rows; a range of one row has no records
    // (first_record() > last_record()).
    int first_record() const { return input_.r1 + 1; }
    int last_record() const { return input_.r2; }

    // Whether the record in `row` (a record row of the input range) matches.
    bool matches(int row) const;

    // The first matching record row below `row`, up to the last record row;
    // nothing when there is none. next_match(input().r1) finds the first.
    std::optional<std::uint16_t> next_match(int row) const;
    // The last matching record row above `row`, not above the first record
    // row; nothing when there is none.
    std::optional<std::uint16_t> previous_match(int row) const;

private:
    bool criterion_passes(CellAddr criterion, CellAddr record, int record_row) const;

    const CellStore& cells_;
    Range input_;
    Range criteria_;
    CriterionFormulas& formulas_;
    FieldTable fields_;
};

// query_prepare: nothing when either range is unset; otherwise the match
// with its criterion field table built (error 27 for too many fields).
std::optional<CriteriaMatch> query_prepare(const CellStore& cells, const Range& input, const Range& criteria,
                                           CriterionFormulas& formulas);

}  // namespace zel
