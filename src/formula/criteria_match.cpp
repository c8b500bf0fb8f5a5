/*
 * Finds the rows of an input range that satisfy a criteria range. query_prepare builds a
 * CriteriaMatch, whose constructor pairs input columns with criteria columns by field name;
 * next_match and previous_match then step through the records and ask matches about each one. That
 * test goes through the column pairs and hands formula criteria to a CriterionFormulas, which runs
 * them either inside an evaluation already under way or on a stack of its own. The pairs are made
 * once, so headings changed later are not noticed.
 */
#include "formula/criteria_match.h"

#include <algorithm>

#include "base/ascii.h"
#include "base/restart.h"
#include "formula/formula_eval.h"
#include "formula/functions_cells.h"
#include "sheet/number_stack.h"

namespace zel {

namespace {

// Narrows without a check, so callers must pass values that fit in 16 bits.
CellAddr at(int col, int row) { return {static_cast<std::uint16_t>(col), static_cast<std::uint16_t>(row)}; }

}  // namespace

// Compares the headings in the first rows of both ranges, ignoring case. A heading that is not a
// label, or has no partner, gets no pair, and criteria below it are never tested.
FieldTable FieldTable::build(const CellStore& cells, const Range& input, const Range& other) {
    // The other range's field names, once.
    struct Name {
        // A view of the label's text, not a copy, used only while build runs.
        std::string_view text;
        std::uint16_t column;
    };
    std::array<Name, kColumns> names{};
    std::size_t name_count = 0;
    const int other_last = std::min<int>(other.c2, cells.columns() - 1);
    for (int c = other.c1; c <= other_last; ++c) {
        const CellView v = cells.lookup(at(c, other.r1));
        if (v.kind() == CellKind::Label)
            names[name_count++] = {functions::label_text(v), static_cast<std::uint16_t>(c)};
    }

    FieldTable table;
    const int input_last = std::min<int>(input.c2, cells.columns() - 1);
    for (int c = input.c1; c <= input_last; ++c) {
        const CellView v = cells.lookup(at(c, input.r1));
        if (v.kind() != CellKind::Label) continue;
        const std::string_view field = functions::label_text(v);
        // The first equal name wins. Two input columns of the same name both pair with that
        // criteria column, while a second criteria column of that name is never reached.
        for (std::size_t i = 0; i < name_count; ++i) {
            if (!ascii_equal_ignoring_case(field, names[i].text)) continue;
            if (table.count_ == kMaxPairs) raise_error(Error::TooManyFields);
            table.pairs_[static_cast<std::size_t>(table.count_++)] = {static_cast<std::uint16_t>(c), names[i].column};
            break;
        }
    }
    return table;
}

WorkingValue NestedCriterionFormulas::evaluate(const std::uint8_t* code, std::size_t length, CellAddr as_if) {
    NumberStack& s = ev_.stack();
    // The shared stack may already hold values of the outer evaluation, so the code must leave
    // exactly one more than before, not exactly one.
    const int before = s.depth();
    ev_.run_nested(code, length, as_if);
    if (s.depth() != before + 1) ev_.computation_error();
    return s.pop();
}

WorkingValue StandaloneCriterionFormulas::evaluate(const std::uint8_t* code, std::size_t length, CellAddr as_if) {
    // Drops whatever an earlier evaluation left behind, which lets the check below insist on a
    // depth of exactly 1.
    stack_.reset();
    Evaluator ev(stack_, cells_);
    ev.run(code, length, as_if);
    if (stack_.depth() != 1) ev.computation_error();
    return stack_.pop();
}

// Case matters here, unlike in field names. '?' stands for one character, '*' accepts the rest,
// and a leading '~' reverses the answer: "a?c" matches "abc" but not "ac", and "~ab" matches
// everything except "ab". Pattern characters after '*' are ignored.
bool label_criterion_matches(std::string_view pattern, std::string_view text) {
    const bool reverse = !pattern.empty() && pattern.front() == '~';
    if (reverse) pattern.remove_prefix(1);
    bool match = true;
    std::size_t i = 0;
    for (; i < pattern.size(); ++i) {
        if (pattern[i] == '*') break;  // the rest of the text, whatever it is
        if (i >= text.size() || (pattern[i] != '?' && pattern[i] != text[i])) {
            match = false;
            break;
        }
    }
    // The whole pattern was used without meeting '*', so the lengths must agree too; otherwise
    // "ab" would match "abc".
    if (match && i == pattern.size()) match = text.size() == pattern.size();
    return reverse ? !match : match;
}

CriteriaMatch::CriteriaMatch(const CellStore& cells, const Range& input, const Range& criteria,
                             CriterionFormulas& formulas)
    : cells_(cells),
      input_(input),
      criteria_(criteria),
      formulas_(formulas),
      fields_(FieldTable::build(cells, input, criteria)) {}

bool CriteriaMatch::criterion_passes(CellAddr criterion, CellAddr record, int record_row) const {
    const CellView c = cells_.lookup(criterion);
    switch (c.kind()) {
        case CellKind::Label: {
            const CellView r = cells_.lookup(record);
            return r.kind() == CellKind::Label &&
                   label_criterion_matches(functions::label_text(c), functions::label_text(r));
        }
        case CellKind::Integer:
        case CellKind::Number:
            // The record's kind is not tested, unlike for a label criterion; both cells are
            // compared by the number cell_number gives.
            return wv_compare(functions::cell_number(cells_.lookup(record)), functions::cell_number(c)) == 0;
        case CellKind::Formula: {
            // Moves the formula down as far as the record lies below the first one: a criterion in
            // row 1, with first record 10 and record 12, is evaluated as if in row 3. The double
            // remainder wraps at the sheet's edge and keeps the row from going negative.
            const int row = ((criterion.row + record_row - first_record()) % kRows + kRows) % kRows;
            const FormulaRecord f = c.formula();
            return !formulas_.evaluate(f.code(), f.code_length(), at(criterion.col, row)).is_zero();
        }
        default:  // blank
            return true;
    }
}

// Criteria rows are alternatives, and the fields within a row must all pass. Without any row below
// the headings nothing matches; with a row but no paired fields, every record does.
bool CriteriaMatch::matches(int row) const {
    for (int crow = criteria_.r1 + 1; crow <= criteria_.r2; ++crow) {
        bool all = true;
        for (const FieldTable::Pair& p : fields_) {
            if (!criterion_passes(at(p.other_column, crow), at(p.input_column, row), row)) {
                all = false;
                break;
            }
        }
        if (all) return true;
    }
    return false;
}

// The given row itself is not tested, so passing the last match continues the search. A row above
// the records starts at the first one.
std::optional<std::uint16_t> CriteriaMatch::next_match(int row) const {
    for (int r = std::max(row + 1, first_record()); r <= last_record(); ++r)
        if (matches(r)) return static_cast<std::uint16_t>(r);
    return std::nullopt;
}

std::optional<std::uint16_t> CriteriaMatch::previous_match(int row) const {
    // A start beyond the last record is pulled back to it, the mirror of next_match.
    for (int r = std::min(row - 1, last_record()); r >= first_record(); --r)
        if (matches(r)) return static_cast<std::uint16_t>(r);
    return std::nullopt;
}

std::optional<CriteriaMatch> query_prepare(const CellStore& cells, const Range& input, const Range& criteria,
                                           CriterionFormulas& formulas) {
    if (!input.is_set() || !criteria.is_set()) return std::nullopt;
    // Builds the matcher in place, pairing the fields at once, so TooManyFields can already be
    // raised here.
    return std::optional<CriteriaMatch>(std::in_place, cells, input, criteria, formulas);
}

}  // namespace zel
