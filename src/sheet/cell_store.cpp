/*
 * Each cell has an entry in the grid, and the entry names a block in the arena that holds its
 * text, double or formula record. Writing a cell first frees what it held, then grows the
 * accounted table, takes a zeroed block and, for a formula, joins the formula list. List links
 * name cells and are resolved through the entries, so an entry must be filled in before its record
 * is linked and still be in place when the record is unlinked. Code that moves entries between
 * cells therefore renames the links of the neighbouring records and the list ends as well.
 */
#include "sheet/cell_store.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <new>
#include <utility>

#include "base/restart.h"

namespace zel {

// The double is copied out bytewise because a block may start at any arena offset, aligned or not.
double CellView::number() const {
    if (kind_ != CellKind::Number || block_ == nullptr) return 0.0;
    double v;
    std::memcpy(&v, block_, sizeof v);
    return v;
}

std::string_view CellView::label() const {
    if (kind_ != CellKind::Label || block_ == nullptr) return {};
    const char* text = reinterpret_cast<const char*>(block_);
    const void* nul = std::memchr(text, 0, size_);
    return std::string_view(text, nul ? static_cast<std::size_t>(static_cast<const char*>(nul) - text) : size_);
}

void CellEntryRef::set_label_prefix(char c) const {
    if (e_->kind != CellKind::Label || e_->size == 0 || c == '\0') return;
    std::uint8_t* text = arena_->at(e_->contents);
    // In an empty label the first byte is the terminator, so it is kept: overwriting it would
    // leave a one-byte block without a NUL.
    if (text[0] != 0) text[0] = static_cast<std::uint8_t>(c);
}

// Pairs with the calloc in new_grid.
void CellStore::FreeGrid::operator()(CellEntry* p) const { std::free(p); }

namespace {

// The whole grid as zero bytes (every entry empty). calloc leaves a block
// this large to the system's zero pages: only the pages of cells ever used
// are touched.
CellEntry* new_grid() {
    void* p = std::calloc(std::size_t{kColumns} * kRows, sizeof(CellEntry));
    if (p == nullptr) throw std::bad_alloc();
    return static_cast<CellEntry*>(p);
}

}  // namespace

// The table starts as 1 x 1, so 4 bytes are reserved from the outset.
CellStore::CellStore(std::uint32_t arena_bytes) : arena_(arena_bytes), grid_(new_grid()) { account_table(); }

// Must follow every change of cols_ or rows_, because the arena derives the gap from the reserved
// size. The largest table, 256 x 2048, accounts for 2097152 bytes, well within 32 bits.
void CellStore::account_table() {
    arena_.set_reserved(4u * static_cast<std::uint32_t>(cols_) * rows_);
}

CellEntryRef CellStore::entry(CellAddr a) {
    if (!inside(a)) raise_error(Error::WorksheetFull);
    return CellEntryRef(&slot(a), &arena_);
}

void CellStore::make_addressable(CellAddr a) {
    // Only the accounting grows: the grid already has a place, empty, for
    // every cell of the worksheet.
    if (a.col > kColumns - 1) raise_error(Error::WorksheetFull);
    // Growing a 1 x 1 table to reach column 2, row 9 (counted from 0) adds 2 columns for 4 * 2 * 1
    // = 8 bytes, then 9 rows for 4 * 9 * 3 = 108. With the first 4 bytes that makes 120, which is
    // 4 * 3 * 10.
    if (a.col >= cols_) {
        const std::uint32_t n = a.col - cols_ + 1u;
        const std::uint64_t cost = 4ull * n * rows_;
        if (cost >= arena_.gap()) raise_error(Error::MemoryFull);
        cols_ = static_cast<std::uint16_t>(cols_ + n);
        account_table();
    }
    if (a.row > kRows - 1) raise_error(Error::WorksheetFull);
    if (a.row >= rows_) {
        const std::uint32_t n = a.row - rows_ + 1u;
        const std::uint64_t cost = 4ull * n * cols_;
        // Tested against the gap left after the column step, whose cost is already reserved.
        if (cost >= arena_.gap()) raise_error(Error::MemoryFull);
        rows_ = static_cast<std::uint16_t>(rows_ + n);
        account_table();
    }
}

void CellStore::free_contents(CellEntry& e) {
    if (e.size == 0) return;
    // The record leaves the list before its block is freed: unlinking reads the links inside the
    // block, and the arena writes its own bookkeeping into freed blocks.
    if (e.kind == CellKind::Formula) formula_list_remove(FormulaRecord(arena_.at(e.contents)));
    arena_.free(e.contents, e.size);
    e.contents = 0;
    e.size = 0;
}

void CellStore::clear(CellAddr a) {
    if (protection_ && fmt::is_protected(format_at(a))) raise_error(Error::ProtectedCell);
    if (!inside(a)) return;
    CellEntry& e = slot(a);
    free_contents(e);
    e.kind = CellKind::Blank;
    // Needed for an integer cell, whose value sits in contents with size 0, so that free_contents
    // returns without touching it.
    e.contents = 0;
}

std::uint8_t* CellStore::store(CellAddr a, CellKind kind, std::size_t size) {
    // Each kind's contents have one shape; a size that does not fit it is
    // corrected (or refused) here, so no reader can run past a block.
    switch (kind) {
    case CellKind::Label:
        if (size == 0) size = 1;
        break;
    case CellKind::Number:
        size = sizeof(double);
        break;
    case CellKind::Formula:
        if (size < FormulaRecord::kHeaderBytes) raise_error(Error::IllegalFormula);
        break;
    default:
        size = 0;
        break;
    }

    // Clearing comes first so that a protection error is raised before the table grows, and so
    // that the old block can serve the new request. If no block is found later, the old contents
    // are already gone.
    clear(a);
    make_addressable(a);
    CellEntry& e = slot(a);
    e.kind = kind;
    e.contents = 0;
    e.size = 0;
    if (size == 0) return nullptr;

    const std::optional<Arena::Offset> block = arena_.alloc(size);
    if (!block) {
        e = CellEntry{};
        raise_error(Error::MemoryFull);
    }
    e.contents = *block;
    // The cast loses nothing, since alloc refuses sizes above 65535.
    e.size = static_cast<std::uint16_t>(size);
    std::uint8_t* p = arena_.at(*block);
    std::memset(p, 0, size);
    if (kind == CellKind::Formula) {
        const FormulaRecord r = FormulaRecord::init(
            p, a, static_cast<std::uint16_t>(size - FormulaRecord::kHeaderBytes));
        formula_list_append(r);
    }
    return p;
}

void CellStore::store_label(CellAddr a, std::string_view text) {
    // find gives npos when there is no NUL, and the minimum then picks the whole length. A text of
    // 3 characters takes 4 bytes, the last being the zero store() left there. The text must not
    // lie in the cell's own block, which store() frees before the copy.
    const std::size_t len = std::min(text.find('\0'), text.size());
    std::uint8_t* p = store(a, CellKind::Label, len + 1);
    std::memcpy(p, text.data(), len);
}

void CellStore::store_integer(CellAddr a, std::int16_t value) {
    store(a, CellKind::Integer, 0);
    // Only the low 16 bits are used: -1 is kept as 65535 and becomes -1 again when readers cast
    // back to a signed 16-bit value.
    slot(a).contents = static_cast<std::uint16_t>(value);
}

void CellStore::store_double(CellAddr a, double value) {
    std::uint8_t* p = store(a, CellKind::Number, sizeof value);
    std::memcpy(p, &value, sizeof value);
}

// The header comes from store(); only the code bytes are filled in here. A length above 65515
// makes the block exceed 65535 bytes and ends in error 0.
FormulaRecord CellStore::store_formula(CellAddr a, const std::uint8_t* code, std::uint16_t length) {
    std::uint8_t* p = store(a, CellKind::Formula, FormulaRecord::kHeaderBytes + length);
    const FormulaRecord r(p);
    if (length != 0) std::memcpy(r.code(), code, length);
    return r;
}

void CellStore::move_entry(CellAddr from, CellAddr to) {
    if (from == to) return;
    if (!inside(to)) {
        // An empty source leaves the (already empty) destination as it is.
        if (!inside(from) || slot(from).empty()) {
            if (inside(from)) slot(from) = CellEntry{};
            return;
        }
        // Growth comes before anything is freed or moved, so an error here leaves both entries as
        // they were.
        make_addressable(to);
    }
    // The destination's old contents go first, while the source still
    // stands where its formula-list neighbours expect it.
    free_contents(slot(to));
    CellEntry src;  // empty, as an address outside the table reads
    if (inside(from)) {
        src = slot(from);
        slot(from) = CellEntry{};
    }
    slot(to) = src;
    if (src.kind != CellKind::Formula || src.size == 0) return;

    const FormulaRecord r(arena_.at(src.contents));
    const FormulaLink old_link = pack_link(from);
    const FormulaLink new_link = pack_link(to);
    r.set_address(to);
    // With A1, B1, C1 on the list, moving B1 to D1 sets A1's next and C1's prev to D1. Where a
    // neighbour is absent, the list end is changed only if it names the old cell, so a record that
    // is not on this list leaves head and tail alone.
    if (const FormulaRecord p = formula_at(r.prev()))
        p.set_next(new_link);
    else if (list_.head == old_link)
        list_.head = new_link;
    if (const FormulaRecord n = formula_at(r.next()))
        n.set_prev(new_link);
    else if (list_.tail == old_link)
        list_.tail = new_link;
    flags_.order_stale = true;
    list_changed();
}

void CellStore::swap_entries(CellAddr a, CellAddr b) {
    if (a == b) return;
    if (!inside(a) || !inside(b)) {
        const bool a_empty = !inside(a) || slot(a).empty();
        const bool b_empty = !inside(b) || slot(b).empty();
        if (a_empty && b_empty) return;
        // Exactly one address is outside here, since two outside addresses both count as empty.
        // Growth precedes the exchange, so an error leaves the entries unswapped.
        make_addressable(inside(a) ? b : a);
    }
    CellEntry& ea = slot(a);
    CellEntry& eb = slot(b);
    // The handles are taken before the exchange because formula_at goes through the entries; the
    // records themselves stay where they are in the arena.
    const FormulaRecord x = formula_at(a);
    const FormulaRecord y = formula_at(b);

    // Only the two records and their neighbours can hold links naming a or
    // b; after the exchange a link to a means b and the other way round.
    FormulaRecord touched[6];
    int count = 0;
    const auto note = [&](FormulaRecord r) {
        if (!r) return;
        for (int i = 0; i < count; ++i)
            if (touched[i] == r) return;
        // Each record is noted once, because renaming its links a second time would undo the
        // first. Two records with two neighbours each give at most 6.
        touched[count++] = r;
    };
    for (const FormulaRecord r : {x, y}) {
        if (!r) continue;
        note(r);
        note(formula_at(r.prev()));
        note(formula_at(r.next()));
    }
    std::swap(ea, eb);
    if (count == 0) return;

    const FormulaLink la = pack_link(a), lb = pack_link(b);
    const auto rename = [&](FormulaLink l) { return l == la ? lb : l == lb ? la : l; };
    // With A1, B1, C1 on the list, exchanging A1 and B1 turns the head into B1, the first record's
    // next into A1, the second's prev into B1 and C1's prev into A1. The records keep their order,
    // now read as B1, A1, C1.
    for (int i = 0; i < count; ++i) {
        touched[i].set_next(rename(touched[i].next()));
        touched[i].set_prev(rename(touched[i].prev()));
    }
    list_.head = rename(list_.head);
    list_.tail = rename(list_.tail);
    if (x) x.set_address(b);
    if (y) y.set_address(a);
    flags_.order_stale = true;
    list_changed();
}

CellStore::SetAside CellStore::set_aside(CellAddr a) {
    if (!inside(a)) raise_error(Error::WorksheetFull);
    CellEntry& e = slot(a);
    // Done while the entry still says formula, as formula_at finds nothing once the kind is blank.
    if (const FormulaRecord r = formula_at(a)) formula_list_remove(r);
    SetAside kept{e};
    e.kind = CellKind::Blank;
    e.contents = 0;
    e.size = 0;
    return kept;
}

void CellStore::put_back(CellAddr a, const SetAside& kept) {
    if (!inside(a)) return;  // the table only shrinks by reset(), which ends every set-aside
    CellEntry& e = slot(a);
    free_contents(e);
    // The block gets its owner back along with the old format byte. One set-aside may be put back
    // only once, or an entry would name a block that is freed or owned by another entry.
    e = kept.entry;
    if (const FormulaRecord r = formula_at(a)) {
        r.set_address(a);
        formula_list_append(r);
    }
}

// Finds the last used row from the bottom, then the last used column from the right, looking no
// lower than that row. If A1:D10 holds only B3 and C2, the row scan stops at row 3, the column
// scan at C, and the result is A1:C3. The loops count in int so that they can step below 0 and
// end.
std::optional<Range> CellStore::range_trim_to_used(Range range) const {
    if (range.c1 >= cols_ || range.r1 >= rows_) return std::nullopt;
    const int c1 = range.c1, r1 = range.r1;
    const int c2 = std::min<int>(range.c2, cols_ - 1);
    const int r2 = std::min<int>(range.r2, rows_ - 1);
    const auto used = [&](int c, int r) {
        return !slot(CellAddr{static_cast<std::uint16_t>(c), static_cast<std::uint16_t>(r)}).empty();
    };
    int last_row = -1;
    for (int r = r2; r >= r1 && last_row < 0; --r)
        for (int c = c2; c >= c1; --c)
            if (used(c, r)) {
                last_row = r;
                break;
            }
    if (last_row < 0) return std::nullopt;
    int last_col = c1;
    for (int c = c2; c >= c1; --c) {
        bool found = false;
        for (int r = last_row; r >= r1; --r)
            if (used(c, r)) {
                found = true;
                break;
            }
        if (found) {
            last_col = c;
            break;
        }
    }
    return Range{range.c1, range.r1, static_cast<std::uint16_t>(last_col), static_cast<std::uint16_t>(last_row)};
}

void CellStore::reset() {
    // Entries are only ever written inside the table: emptying its strips'
    // rows empties the grid.
    const std::size_t strips = (cols_ + kStripColumns - 1) / kStripColumns;
    // Runs before cols_ and rows_ are set back, since they say how much to wipe. With 9 columns
    // and 100 rows, (9 + 7) / 8 gives 2 strips, and 100 * 8 = 800 entries are zeroed in each.
    for (std::size_t k = 0; k < strips; ++k)
        std::memset(static_cast<void*>(grid_.get() + k * kStripEntries), 0,
                    (static_cast<std::size_t>(rows_) << kStripShift) * sizeof(CellEntry));
    cols_ = 1;
    rows_ = 1;
    list_changed();
    arena_.reset();
    // arena_.reset() keeps the reserved size, so it is brought down to 4 bytes here.
    account_table();
    list_ = FormulaChain{};
    flags_.order_stale = false;
}

void CellStore::formula_list_append(FormulaRecord r) {
    chain_append(list_, r);
    flags_.order_stale = true;
}

void CellStore::formula_list_remove(FormulaRecord r) {
    chain_unlink(list_, r);
    flags_.order_stale = true;
}

// The record's old links are overwritten, so it must already be off any other chain. On an empty
// chain the tail resolves to no record, and both head and tail end up naming r.
void CellStore::chain_append(FormulaChain& chain, FormulaRecord r) const {
    list_changed();
    const FormulaLink link = r.link();
    r.set_next(kNoLink);
    r.set_prev(chain.tail);
    if (const FormulaRecord t = formula_at(chain.tail))
        t.set_next(link);
    else
        chain.head = link;
    chain.tail = link;
}

void CellStore::chain_push_front(FormulaChain& chain, FormulaRecord r) const {
    list_changed();
    const FormulaLink link = r.link();
    r.set_prev(kNoLink);
    r.set_next(chain.head);
    if (const FormulaRecord h = formula_at(chain.head))
        h.set_prev(link);
    else
        chain.tail = link;
    chain.head = link;
}

// Both links are read before anything is written. For the only record on a chain both are kNoLink,
// so head and tail become kNoLink too. An end of the chain changes only if it names r.
void CellStore::chain_unlink(FormulaChain& chain, FormulaRecord r) const {
    list_changed();
    const FormulaLink link = r.link();
    const FormulaLink p = r.prev();
    const FormulaLink n = r.next();
    if (const FormulaRecord pr = formula_at(p))
        pr.set_next(n);
    else if (chain.head == link)
        chain.head = n;
    if (const FormulaRecord nx = formula_at(n))
        nx.set_prev(p);
    else if (chain.tail == link)
        chain.tail = p;
    r.set_next(kNoLink);
    r.set_prev(kNoLink);
}

}  // namespace zel
