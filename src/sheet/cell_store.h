#pragma once
// The cell store: the worksheet's grid of cells, their format bytes and
// contents, the memory accounting that decides "Memory full", and the
// formula list that recalculation walks.
//
// The cell table is a C x R rectangle (C and R only grow until reset()).
// Addresses outside it read as empty: blank, format 255, flagged outside,
// and protected.
//
// Memory: the table is accounted as C x R row-major entries of 4 bytes at
// the arena's low end (Arena::set_reserved), so the free gap is heap_low -
// 4 * C * R, and growing it costs and fails exactly as such a table would.
// Where the entries physically are is a different matter: they live beside
// the arena in one grid covering the whole worksheet (256 x 2048 entries of
// 8 bytes, taken from the system as zero pages and touched only where cells
// are used), laid out in strips of 8 columns: a strip holds all 2048 rows
// of its 8 columns, row after row, so one 64-byte line holds 8 neighbours
// of a row. Walking down a column then reads consecutive lines and walking
// along a row reads every entry of a line; growing the table moves nothing.
// An all-zero entry is an empty cell (the format byte is kept inverted).
// An entry holds a 32-bit arena offset or the integer value, the block's
// size, the kind and the format byte: a contents reference into a 32 MB
// arena does not fit in 4 bytes. Every contents block (label text with its
// NUL, 8-byte double, formula record) lives in the arena and never moves.
// Keeping the allocated size in the entry means a block is always freed
// with exactly the size it was taken with; for every cell stored through
// this interface that is the size the cell's kind gives (label length + 1,
// 8, 20 + code length).
//
// Errors go through raise_error (they throw zel::Restart):
//   error 5  "Worksheet full"  column above 255 or row above 2047 made
//                              addressable or stored; entry() outside
//                              the table
//   error 0  "Memory full"     table growth costing at least the gap; no
//                              room for a contents block
//   error 30 "Protected cell"  clearing or storing a protected cell (or one
//                              outside the table) with protection enabled
//
// Recalculation flags: `changed` is left to whoever changes cells (the
// store never sets it); `order_stale` is set by the store whenever a
// formula record joins or leaves the formula list. Every change to the
// links of the formula records (the formula list or any chain threaded
// through them), to which cell a record belongs, or to which records exist
// advances formula_list_version(), so that whatever is built from the list
// (the recalculation's evaluation order) knows when it must be built again.
#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <memory>
#include <optional>
#include <string_view>
#include <vector>

#include "sheet/arena.h"
#include "sheet/cell_types.h"
#include "sheet/formula_record.h"

namespace zel {

// One slot of the cell table. All zero bytes is an empty cell (blank,
// format 255): the format byte is kept inverted.
struct CellEntry {
    std::uint32_t contents = 0;  // arena offset of the block, or (kind 2) the integer's bits
    std::uint16_t size = 0;      // bytes allocated for the block (0: none)
    CellKind kind = CellKind::Blank;
    std::uint8_t inverted_format = 0;  // the format byte XOR 0xFF
    std::uint8_t format() const { return static_cast<std::uint8_t>(inverted_format ^ 0xFF); }
    void set_format(std::uint8_t f) { inverted_format = static_cast<std::uint8_t>(f ^ 0xFF); }
    bool empty() const { return kind == CellKind::Blank && inverted_format == 0; }
};
static_assert(sizeof(CellEntry) == 8);

// What a lookup sees of one cell. Valid until the cell is changed.
class CellView {
public:
    CellKind kind() const { return kind_; }
    std::uint8_t format() const { return format_; }
    bool outside() const { return outside_; }
    bool empty() const { return kind_ == CellKind::Blank && format_ == fmt::kDefault; }
    bool is_number() const { return kind_ == CellKind::Integer || kind_ == CellKind::Number; }

    // Label: its text, prefix first, up to its NUL ("" for other kinds).
    // The text never runs past its block, even if a caller filled the block
    // without a terminator.
    std::string_view label() const;
    // Integer: its value (0 for other kinds).
    std::int16_t integer() const { return kind_ == CellKind::Integer ? integer_ : 0; }
    // Number: the stored double (0 for other kinds).
    double number() const;
    // Formula: its record (an invalid handle for other kinds).
    FormulaRecord formula() const {
        return kind_ == CellKind::Formula ? FormulaRecord(block_) : FormulaRecord();
    }

private:
    friend class CellStore;
    CellKind kind_ = CellKind::Blank;
    std::uint8_t format_ = fmt::kDefault;
    bool outside_ = true;
    std::int16_t integer_ = 0;
    std::uint16_t size_ = 0;
    std::uint8_t* block_ = nullptr;
};

// A cell entry inside the table, for changing its format byte or a label's
// prefix in place. Valid until the store is reset.
class CellEntryRef {
public:
    CellKind kind() const { return e_->kind; }
    std::uint8_t format() const { return e_->format(); }
    void set_format(std::uint8_t f) const { e_->set_format(f); }
    // Replaces the first character of a label; does nothing for other kinds,
    // for an empty label text, or for c == NUL.
    void set_label_prefix(char c) const;

private:
    friend class CellStore;
    CellEntryRef(CellEntry* e, Arena* a) : e_(e), arena_(a) {}
    CellEntry* e_;
    Arena* arena_;
};

enum class WalkOrder : std::uint8_t { ByColumn, ByRow };

struct RecalcFlags {
    bool changed = false;
    bool order_stale = false;
};

class CellStore {
public:
    // A store whose arena holds `arena_bytes` bytes (the program passes
    // ZEL_MEMORY, default 33554432).
    explicit CellStore(std::uint32_t arena_bytes);

    CellStore(const CellStore&) = delete;
    CellStore& operator=(const CellStore&) = delete;

    std::uint16_t columns() const { return cols_; }
    std::uint16_t rows() const { return rows_; }
    bool inside(CellAddr a) const { return a.col < cols_ && a.row < rows_; }

    CellView lookup(CellAddr a) const;
    std::uint8_t format_at(CellAddr a) const { return inside(a) ? slot(a).format() : fmt::kDefault; }

    // The value a formula sees in a cell, as the bit pattern of a double:
    // an integer cell's value, a number cell's double and a formula's
    // stored value as they are (ERR and NA included), 0 for every other
    // cell and outside the table. What lookup() gives, without the view.
    std::uint64_t value_bits(CellAddr a) const {
        if (!inside(a)) return 0;
        const CellEntry& e = slot(a);
        switch (e.kind) {
            case CellKind::Integer:
                return std::bit_cast<std::uint64_t>(
                    static_cast<double>(static_cast<std::int16_t>(static_cast<std::uint16_t>(e.contents))));
            case CellKind::Number:
            case CellKind::Formula: {
                if (e.size == 0) return 0;
                std::uint64_t bits;
                std::memcpy(&bits, arena_.at(e.contents), sizeof bits);
                return bits;
            }
            default: return 0;
        }
    }

    // The entry of a cell inside the table; error 5 outside it (callers
    // make the cell addressable first).
    CellEntryRef entry(CellAddr a);

    // Grows the table so that `a` lies inside it: columns first (4 * n * R
    // bytes), then rows (4 * n * C bytes); a growth costing at least the
    // free gap is error 0, a column above 255 or a row above 2047 error 5.
    // An error in the row step leaves the new columns in place.
    void make_addressable(CellAddr a);

    // Clears the cell, makes it addressable, sets the kind and returns a
    // block of `size` bytes to fill (nullptr for size 0); the format byte
    // stays. Kinds without contents (blank, integer, 5..15) take no block
    // whatever the size. A label block comes zero-filled, so its text is
    // always terminated. A formula block comes with its header written
    // (value 0, code length size - 20, the cell's own column and row), zero
    // code bytes, and already on the formula list (order stale set); a
    // formula size below 20 is error 22 "Illegal formula" before anything
    // changes. When no block can be had the entry is made empty (blank,
    // format 255) and error 0 is raised.
    std::uint8_t* store(CellAddr a, CellKind kind, std::size_t size);

    // Typed conveniences over store(). A label's text includes its prefix
    // and is taken up to its first NUL byte, if any. store_integer keeps
    // the value in the entry (no block); choosing between it and
    // store_double (-32767..32767 integral) is the caller's rule.
    void store_label(CellAddr a, std::string_view text_with_prefix);
    void store_integer(CellAddr a, std::int16_t value);
    void store_double(CellAddr a, double value);
    FormulaRecord store_formula(CellAddr a, const std::uint8_t* code, std::uint16_t length);
    void store_blank(CellAddr a) { store(a, CellKind::Blank, 0); }

    // Frees the contents and makes the cell blank; the format byte stays.
    // With protection enabled, a protected cell or one outside the table is
    // error 30 and nothing changes. A formula leaves the formula list.
    void clear(CellAddr a);

    // Transfers an entry (kind, format byte, contents) from one cell to
    // another; `from` becomes empty (blank, 255). A `from` outside the table
    // reads as empty; a `to` outside it is made addressable when there is
    // something to put there. The contents do not move; a formula gets `to`
    // as its own address and its neighbours on the formula list are
    // relinked (order stale set). No protection check: the caller has
    // already cleared the destination; contents it still has are freed.
    // Every move of entries between cells must come through here or
    // swap_entries, since formula-list links name cells.
    void move_entry(CellAddr from, CellAddr to);

    // Exchanges two entries (kind, format byte, contents), as sorting rows
    // does; formulas get their new addresses and stay on the formula list
    // in the same places. No protection check, nothing is allocated (but a
    // cell outside the table is made addressable when the other is not
    // empty).
    void swap_entries(CellAddr a, CellAddr b);

    // An entry taken out of its cell for a while (the input cells of a
    // what-if table): its contents stay allocated in the arena, untouched,
    // until it is put back. Valid until reset().
    struct SetAside {
        CellEntry entry;
    };
    // Takes the entry out of a cell inside the table (error 5 outside it):
    // the cell is left a blank with its format byte, a formula leaves the
    // formula list (order stale set). No protection check, nothing freed.
    SetAside set_aside(CellAddr a);
    // Puts an entry set aside back into its cell: what the cell holds now is
    // freed first (no protection check), and a formula joins the formula
    // list at its tail (order stale set). Raises no error.
    void put_back(CellAddr a, const SetAside& kept);

    // Calls action(CellAddr, const CellView&) for every cell of `range`
    // inside the table, column by column (A1, A2, ..., B1, ...) or row by row.
    // Nothing is visited when the first cell lies outside the table. The
    // action may change cells; if it grows the table the walk sees the new
    // size. The range is taken as given (first <= last expected).
    template <class Action>
    void range_for_each(Range range, WalkOrder order, Action&& action);

    // Calls value(bits) for every cell of `range` inside the table that
    // gives a value to the list functions (a label, a number or a formula;
    // blank cells and the unused kinds are passed over), column by column,
    // with value_bits() of the cell (0 for a label). The range is taken as
    // given (first <= last expected).
    template <class Value>
    void range_values(Range range, Value&& value) const;

    // The range with its last column and row pulled back to the last
    // non-empty entry (a blank with a non-default format counts); nullopt
    // when the range holds none.
    std::optional<Range> range_trim_to_used(Range range) const;

    std::uint32_t memory_available() const { return arena_.gap(); }

    // Erase of all cells: a 1 x 1 table holding one empty entry, an empty
    // heap, an empty formula list and order_stale cleared. `changed` and the
    // protection flag are left as they are; range-name records in the arena
    // are gone too, so their list must be reset with it.
    void reset();

    bool protection() const { return protection_; }
    void set_protection(bool on) { protection_ = on; }

    Arena& arena() { return arena_; }
    const Arena& arena() const { return arena_; }

    // --- formula list -------------------------------------------------
    RecalcFlags& recalc_flags() { return flags_; }
    const RecalcFlags& recalc_flags() const { return flags_; }
    // The list to change it (the ordering pass replaces it whole): taking it
    // so counts as a change of the list. Readers use the const form.
    FormulaChain& formula_list() {
        list_changed();
        return list_;
    }
    const FormulaChain& formula_list() const { return list_; }

    // The formula record of a cell (invalid when the cell holds no formula).
    FormulaRecord formula_at(CellAddr a) const;
    FormulaRecord formula_at(FormulaLink l) const {
        return l == kNoLink ? FormulaRecord() : formula_at(unpack_link(l));
    }

    // Appends to / removes from the formula list, and sets order_stale.
    void formula_list_append(FormulaRecord r);
    void formula_list_remove(FormulaRecord r);

    // Chain operations for any list threaded through the records (the
    // formula list or one the ordering pass keeps). They allocate nothing.
    // A record must be on at most one chain; unlink leaves its links none.
    void chain_append(FormulaChain& chain, FormulaRecord r) const;
    void chain_push_front(FormulaChain& chain, FormulaRecord r) const;
    void chain_unlink(FormulaChain& chain, FormulaRecord r) const;

    // Counts the changes to the formula records' links, addresses and
    // existence (see the top of this file).
    std::uint64_t formula_list_version() const { return list_version_; }

private:
    // The grid: strips of 8 columns, each all 2048 rows of its columns,
    // row after row (see the top of this file).
    static constexpr unsigned kStripShift = 3;
    static constexpr unsigned kStripColumns = 1u << kStripShift;
    static constexpr std::size_t kStripEntries = std::size_t{kStripColumns} * kRows;
    static constexpr std::size_t index(CellAddr a) {
        return (static_cast<std::size_t>(a.col >> kStripShift) * kStripEntries) +
               (static_cast<std::size_t>(a.row) << kStripShift) + (a.col & (kStripColumns - 1));
    }
    CellEntry& slot(CellAddr a) { return grid_.get()[index(a)]; }
    const CellEntry& slot(CellAddr a) const { return grid_.get()[index(a)]; }
    void account_table();
    void free_contents(CellEntry& e);
    void list_changed() const { ++list_version_; }

    struct FreeGrid {
        void operator()(CellEntry* p) const;
    };

    Arena arena_;
    std::unique_ptr<CellEntry, FreeGrid> grid_;
    std::uint16_t cols_ = 1;
    std::uint16_t rows_ = 1;
    bool protection_ = false;
    RecalcFlags flags_;
    FormulaChain list_;
    // Advanced by the chain operations too, which change records rather
    // than the store (they are const for that reason).
    mutable std::uint64_t list_version_ = 0;
};

inline FormulaRecord CellStore::formula_at(CellAddr a) const {
    if (!inside(a)) return FormulaRecord();
    const CellEntry& e = slot(a);
    if (e.kind != CellKind::Formula || e.size < FormulaRecord::kHeaderBytes) return FormulaRecord();
    return FormulaRecord(const_cast<std::uint8_t*>(arena_.at(e.contents)));
}

inline CellView CellStore::lookup(CellAddr a) const {
    CellView v;
    if (!inside(a)) return v;
    const CellEntry& e = slot(a);
    v.kind_ = e.kind;
    v.format_ = e.format();
    v.outside_ = false;
    if (e.kind == CellKind::Integer)
        v.integer_ = static_cast<std::int16_t>(static_cast<std::uint16_t>(e.contents));
    else if (e.size != 0) {
        v.block_ = const_cast<std::uint8_t*>(arena_.at(e.contents));
        v.size_ = e.size;
    }
    return v;
}

template <class Value>
void CellStore::range_values(Range range, Value&& value) const {
    if (range.c1 >= cols_ || range.r1 >= rows_) return;
    const int last_col = range.c2 < cols_ ? range.c2 : cols_ - 1;
    const int last_row = range.r2 < rows_ ? range.r2 : rows_ - 1;
    for (int c = range.c1; c <= last_col; ++c) {
        const CellEntry* e = &slot(CellAddr{static_cast<std::uint16_t>(c), range.r1});
        for (int r = range.r1; r <= last_row; ++r, e += kStripColumns) {
            switch (e->kind) {
                case CellKind::Label: value(std::uint64_t{0}); break;
                case CellKind::Integer:
                    value(std::bit_cast<std::uint64_t>(
                        static_cast<double>(static_cast<std::int16_t>(static_cast<std::uint16_t>(e->contents)))));
                    break;
                case CellKind::Number:
                case CellKind::Formula: {
                    std::uint64_t bits = 0;
                    if (e->size != 0) std::memcpy(&bits, arena_.at(e->contents), sizeof bits);
                    value(bits);
                    break;
                }
                default: break;
            }
        }
    }
}

template <class Action>
void CellStore::range_for_each(Range range, WalkOrder order, Action&& action) {
    if (range.c1 >= cols_ || range.r1 >= rows_) return;
    if (order == WalkOrder::ByColumn) {
        for (int c = range.c1; c <= range.c2 && c < cols_; ++c)
            for (int r = range.r1; r <= range.r2 && r < rows_; ++r) {
                const CellAddr a{static_cast<std::uint16_t>(c), static_cast<std::uint16_t>(r)};
                action(a, lookup(a));
            }
    } else {
        for (int r = range.r1; r <= range.r2 && r < rows_; ++r)
            for (int c = range.c1; c <= range.c2 && c < cols_; ++c) {
                const CellAddr a{static_cast<std::uint16_t>(c), static_cast<std::uint16_t>(r)};
                action(a, lookup(a));
            }
    }
}

}  // namespace zel
