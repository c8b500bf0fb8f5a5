#pragma once
// The number stack: where every formula is worked out. It holds working
// values and range entries (the four raw reference words of a range, kept
// until a function takes the range off the stack and resolves it against
// the cell of the formula being evaluated).
//
// 61 entries are the limit. Pushing a stored double or a range checks it,
// and so does check_depth(), which the evaluator calls before each opcode;
// more than 61 raises "Number stack full". The values an opcode pushes
// while it works (zero, ERR, NA, the constants, converted integers) are not
// checked one by one: the stack has spare room above the 61st entry for
// them. Nothing here ever reads or writes outside the stack: taking more
// entries than the stack holds (only damaged formula code can ask for it)
// raises "Formula computation error", and filling the spare room raises
// "Number stack full".
//
// The operations work in place on a fixed array and never allocate.
#include <array>
#include <cstdint>
#include <optional>

#include "sheet/cell_types.h"
#include "sheet/number.h"

namespace zel {

class NumberStack {
public:
    static constexpr int kLimit = 61;   // entries a formula may use
    static constexpr int kSpare = 8;    // room for unchecked pushes above the limit
    static constexpr int kCapacity = kLimit + kSpare;

    struct Entry {
        WorkingValue value;                 // ERR for a range entry in arithmetic
        std::array<std::uint16_t, 4> words; // range entry: first col, first row, last col, last row
        bool is_range;
    };

    enum class Constant : std::uint8_t {
        One,
        Ten,
        Half,
        Hundred,
        Tenth,       // 0.1 to the full 64-bit significand (rounded to nearest)
        Pi,          // to the full 64-bit significand (rounded to nearest)
        Largest,     // significand all ones, exponent 2045: just below 2^1023
        NegLargest,
    };
    static WorkingValue constant(Constant c);

    struct PoppedRange {
        enum class Kind : std::uint8_t { NotRange, Deleted, Resolved };
        Kind kind = Kind::NotRange;
        Range range{};
    };

    NumberStack() = default;
    NumberStack(const NumberStack&) = delete;
    NumberStack& operator=(const NumberStack&) = delete;

    // --- state -------------------------------------------------------------
    void reset() { depth_ = 0; }
    int depth() const { return depth_; }
    // Raises "Number stack full" when more than 61 entries are in use.
    void check_depth() const;
    // The cell whose formula is being evaluated: relative range words are
    // resolved against it.
    void set_origin(CellAddr a) { origin_ = a; }
    CellAddr origin() const { return origin_; }

    // The @RAND seed. It belongs with the stack's state but is never reset
    // by reset(): 0 at start-up, then advanced by each draw.
    std::uint32_t rand_seed = 0;

    // --- pushes --------------------------------------------------------------
    // Checked (more than 61 entries after the push: "Number stack full").
    void push_double(double d);
    void push_bits(std::uint64_t bits);  // a stored double as its bit pattern
    void push_range(std::uint16_t w0, std::uint16_t w1, std::uint16_t w2, std::uint16_t w3);
    // Unchecked (within the spare room).
    void push(const WorkingValue& v);
    void push_int16(std::int16_t n) { push(WorkingValue::from_int64(n)); }
    void push_int32(std::int32_t n) { push(WorkingValue::from_int64(n)); }
    void push_zero() { push(WorkingValue::zero()); }
    void push_err() { push(WorkingValue::err()); }
    void push_na() { push(WorkingValue::na()); }
    void push_constant(Constant c) { push(constant(c)); }

    // --- pops ----------------------------------------------------------------
    // The top rounded to a stored double (a range entry gives ERR).
    double pop_double();
    std::uint64_t pop_bits();
    WorkingValue pop();
    // A number on top stays there (NotRange). A range entry is popped: a
    // first or third word of 65535 gives Deleted; otherwise the words are
    // resolved (bit 15 set: relative to the origin, modulo 256 for columns
    // and 2048 for rows; clear: absolute, also taken modulo 256 or 2048)
    // and the corners ordered.
    PoppedRange pop_range();

    // --- rearranging ---------------------------------------------------------
    void dup();
    void swap();
    void drop(int n = 1);
    void over();

    // --- arithmetic on the top entries (left operand below, right on top) ---
    void add();
    void sub();
    void mul();
    void div();
    void neg();
    void pow_int(std::int16_t n);

    // --- tests (the entries stay) --------------------------------------------
    // The entry below the top against the top: -1 less, 0 equal, 1 greater.
    int compare() const;
    // -1, 0 or 1 by the sign of the top; 0 for ERR and NA.
    int sign() const;
    // Whether the top is ERR or NA; a range entry is never special.
    Special is_special() const;
    // Whether the top is zero or integral with magnitude at most 32767.
    bool is_small_int(std::int16_t* value = nullptr) const;
    // For a function of n operands: when one of the top n entries is ERR or
    // NA, the n entries are replaced by the first special one counting from
    // the left (the deepest) and the answer is true.
    bool propagate_special(int n);

    // --- conversions (the top is popped; nothing when they fail) -----------
    std::optional<std::int16_t> to_int16();
    std::optional<std::int32_t> to_int32();
    std::optional<std::int16_t> round_to_int16();

    // --- direct access for functions that work in place -------------------
    // k = 0 is the top. A range entry's value reads as ERR.
    const WorkingValue& value(int k = 0) const;
    const Entry& entry(int k = 0) const;
    bool is_range(int k = 0) const;
    // Replaces entry k with a number.
    void set(int k, const WorkingValue& v);

    // --- for code that passed the formula check --------------------------
    // Such code never takes more entries than the stack holds, never gives
    // a range to arithmetic and never pushes past the 61st entry, so these
    // leave out the checks the operations above make. Nothing else may use
    // them.
    void push_trusted(const WorkingValue& v) {
        Entry& e = entries_[static_cast<std::size_t>(depth_++)];
        e.value = v;
        e.is_range = false;
    }
    // The two top entries replaced by f(below, top).
    template <class F>
    void combine_trusted(F f) {
        --depth_;
        Entry& e = entries_[static_cast<std::size_t>(depth_ - 1)];
        e.value = f(e.value, entries_[static_cast<std::size_t>(depth_)].value);
        e.is_range = false;
    }
    void negate_trusted() {
        Entry& e = entries_[static_cast<std::size_t>(depth_ - 1)];
        e.value = wv_neg(e.value);
    }

private:
    void need(int n) const;          // at least n entries, else error 25
    Entry& slot_for_push();          // the next free entry, within capacity
    Entry& top_entry() { return entries_[static_cast<std::size_t>(depth_ - 1)]; }
    const Entry& top_entry() const { return entries_[static_cast<std::size_t>(depth_ - 1)]; }
    void replace_two(const WorkingValue& v);  // pops two, pushes v

    std::array<Entry, kCapacity> entries_{};
    int depth_ = 0;
    CellAddr origin_{};
};

}  // namespace zel
