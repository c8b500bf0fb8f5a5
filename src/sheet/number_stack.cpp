/*
 * Works out formulas on a fixed array in which depth_ counts the entries in use and the top is the
 * entry at depth_ - 1. Values and ranges are pushed, the arithmetic replaces its operands with a
 * result in place, and the pops lower depth_ without clearing the slot. Each entry is a number or
 * a range; a range also carries ERR as its value, so arithmetic that reads it yields ERR. A
 * range's relative words are resolved when it is popped, so the origin must be set before then.
 */
#include "sheet/number_stack.h"

#include <algorithm>

#include "base/restart.h"
#include "sheet/range_ops.h"

namespace zel {

namespace {

constexpr std::uint16_t kDeletedWord = 0xFFFF;
constexpr std::uint16_t kRelativeBit = 0x8000;

// The relative bit may stay in the sum because 256 and 2048 both divide 32768. With the origin at
// column 5, word 0x8002 gives 0x8007 % 256 = 7, and 0xFFFE, two to the left, gives 65539 % 256 =
// 3.
constexpr std::uint16_t resolve_word(std::uint16_t word, std::uint16_t origin, unsigned modulus) {
    const unsigned base = (word & kRelativeBit) ? origin : 0U;
    return static_cast<std::uint16_t>((word + base) % modulus);
}

// Indexed by Constant, so the order must match that enum.
constexpr WorkingValue kConstants[] = {
    WorkingValue::from_int64(1),
    WorkingValue::from_int64(10),
    {0, WorkingValue::kBias - 1, WorkingValue::kLeadingBit},            // 0.5
    WorkingValue::from_int64(100),
    {0, WorkingValue::kBias - 4, 0xCCCCCCCCCCCCCCCDULL},               // 0.1
    {0, WorkingValue::kBias + 1, 0xC90FDAA22168C235ULL},               // pi
    {0, 2045, ~0ULL},                                                   // largest
    {WorkingValue::kNegative, 2045, ~0ULL},                             // its negative
};

}  // namespace

WorkingValue NumberStack::constant(Constant c) {
    const auto i = static_cast<std::size_t>(c);
    return i < std::size(kConstants) ? kConstants[i] : WorkingValue::err();
}

// This looks at entries already pushed, so exactly 61 pass; the checked pushes test beforehand and
// therefore refuse at 61.
void NumberStack::check_depth() const {
    if (depth_ > kLimit) raise_error(Error::NumberStackFull);
}

void NumberStack::need(int n) const {
    if (depth_ < n) raise_error(Error::FormulaComputation);
}

// The slot still holds whatever was there before, so the caller must set both value and is_range.
NumberStack::Entry& NumberStack::slot_for_push() {
    if (depth_ >= kCapacity) raise_error(Error::NumberStackFull);
    return entries_[static_cast<std::size_t>(depth_++)];
}

void NumberStack::push(const WorkingValue& v) {
    Entry& e = slot_for_push();
    e.value = v;
    e.is_range = false;
}

void NumberStack::push_bits(std::uint64_t bits) {
    if (depth_ >= kLimit) raise_error(Error::NumberStackFull);
    push(WorkingValue::from_bits(bits));
}

void NumberStack::push_double(double d) {
    if (depth_ >= kLimit) raise_error(Error::NumberStackFull);
    push(WorkingValue::from_double(d));
}

void NumberStack::push_range(std::uint16_t w0, std::uint16_t w1, std::uint16_t w2, std::uint16_t w3) {
    if (depth_ >= kLimit) raise_error(Error::NumberStackFull);
    Entry& e = slot_for_push();
    e.value = WorkingValue::err();
    e.words = {w0, w1, w2, w3};
    e.is_range = true;
}

WorkingValue NumberStack::pop() {
    need(1);
    --depth_;
    const Entry& e = entries_[static_cast<std::size_t>(depth_)];
    return e.is_range ? WorkingValue::err() : e.value;
}

std::uint64_t NumberStack::pop_bits() { return pop().to_bits(); }

double NumberStack::pop_double() { return pop().to_double(); }

NumberStack::PoppedRange NumberStack::pop_range() {
    need(1);
    const Entry& e = top_entry();
    PoppedRange out;
    if (!e.is_range) return out;
    --depth_;
    // Tested before resolving, since 0xFFFF also has the relative bit set and would otherwise turn
    // into an ordinary column. A row word of 0xFFFF is not a deletion: it means one row up.
    if (e.words[0] == kDeletedWord || e.words[2] == kDeletedWord) {
        out.kind = PoppedRange::Kind::Deleted;
        return out;
    }
    const std::uint16_t c1 = resolve_word(e.words[0], origin_.col, kColumns);
    const std::uint16_t r1 = resolve_word(e.words[1], origin_.row, kRows);
    const std::uint16_t c2 = resolve_word(e.words[2], origin_.col, kColumns);
    const std::uint16_t r2 = resolve_word(e.words[3], origin_.row, kRows);
    out.kind = PoppedRange::Kind::Resolved;
    // Wrapping can put the first corner past the second, hence the ordering.
    out.range = ordered(Range{c1, r1, c2, r2});
    return out;
}

void NumberStack::dup() {
    need(1);
    const Entry copy = top_entry();
    slot_for_push() = copy;
}

void NumberStack::over() {
    need(2);
    const Entry copy = entries_[static_cast<std::size_t>(depth_ - 2)];
    slot_for_push() = copy;
}

void NumberStack::swap() {
    need(2);
    std::swap(entries_[static_cast<std::size_t>(depth_ - 1)], entries_[static_cast<std::size_t>(depth_ - 2)]);
}

void NumberStack::drop(int n) {
    if (n <= 0) return;
    need(n);
    depth_ -= n;
}

// Callers check for two entries first and compute v while both operands are still in place.
void NumberStack::replace_two(const WorkingValue& v) {
    --depth_;
    Entry& e = top_entry();
    e.value = v;
    e.is_range = false;
}

void NumberStack::add() {
    need(2);
    replace_two(wv_add(value(1), value(0)));
}

void NumberStack::sub() {
    need(2);
    replace_two(wv_sub(value(1), value(0)));
}

void NumberStack::mul() {
    need(2);
    replace_two(wv_mul(value(1), value(0)));
}

void NumberStack::div() {
    need(2);
    replace_two(wv_div(value(1), value(0)));
}

void NumberStack::neg() {
    need(1);
    Entry& e = top_entry();
    e.value = wv_neg(e.value);
    e.is_range = false;
}

void NumberStack::pow_int(std::int16_t n) {
    need(1);
    Entry& e = top_entry();
    e.value = wv_pow_int(e.value, n);
    e.is_range = false;
}

int NumberStack::compare() const {
    need(2);
    return wv_compare(value(1), value(0));
}

int NumberStack::sign() const {
    need(1);
    return wv_sign(value(0));
}

// The range test comes first because a range's value is ERR and would be reported as such.
Special NumberStack::is_special() const {
    need(1);
    const Entry& e = top_entry();
    return e.is_range ? Special::None : e.value.special();
}

bool NumberStack::is_small_int(std::int16_t* v) const {
    need(1);
    const Entry& e = top_entry();
    return !e.is_range && wv_is_small_int(e.value, v);
}

bool NumberStack::propagate_special(int n) {
    if (n <= 0) return false;
    need(n);
    // Runs from the deepest operand up: for 5, NA, ERR with n = 3 the result is NA.
    for (int k = n - 1; k >= 0; --k) {
        const Entry& e = entries_[static_cast<std::size_t>(depth_ - 1 - k)];
        if (!e.is_range && e.value.is_special()) {
            // Copied because the push below may overwrite the very slot e refers to.
            const WorkingValue s = e.value;
            depth_ -= n;
            push(s);
            return true;
        }
    }
    return false;
}

// The entry is gone even when the conversion fails.
std::optional<std::int16_t> NumberStack::to_int16() { return wv_to_int16(pop()); }

std::optional<std::int32_t> NumberStack::to_int32() { return wv_to_int32(pop()); }

std::optional<std::int16_t> NumberStack::round_to_int16() { return wv_round_to_int16(pop()); }

const NumberStack::Entry& NumberStack::entry(int k) const {
    // Needed separately, since k = -1 would ask need() for 0 entries and pass.
    if (k < 0) raise_error(Error::FormulaComputation);
    need(k + 1);
    return entries_[static_cast<std::size_t>(depth_ - 1 - k)];
}

const WorkingValue& NumberStack::value(int k) const { return entry(k).value; }

void NumberStack::set(int k, const WorkingValue& v) {
    entry(k);  // checks k
    Entry& e = entries_[static_cast<std::size_t>(depth_ - 1 - k)];
    e.value = v;
    e.is_range = false;
}

bool NumberStack::is_range(int k) const { return entry(k).is_range; }

}  // namespace zel
