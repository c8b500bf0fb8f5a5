/*
 * Keeps names sorted in a doubly linked ring of arena nodes, with offset 0 standing for both ends:
 * the link accessors redirect it to the list's two head fields, so inserting and unlinking need no
 * end cases. One lookup gives add both its duplicate check and its insertion point. The range
 * functions read and write the payload behind a node's links and name.
 */
#include "sheet/name_list.h"

#include <cstring>

#include "base/ascii.h"
#include "base/restart.h"
#include "base/byte_order.h"

namespace zel {

namespace {

constexpr int kNext = 0, kPrev = 1;

// strchr also finds the terminating NUL, so a NUL character has to be excluded separately.
bool ends_formula_name(char c) {
    return std::strchr(",)+-*/^#<>=", c) != nullptr && c != '\0';
}

}  // namespace

// Only the key is upper-cased, since add stores names that way. With "TAX" stored, the key "tax+1"
// gives 0 in Formula mode but 1 in Exact mode, and "TA" gives -1.
int compare_name(std::string_view key, const std::uint8_t* stored, NameMatch mode) {
    for (std::size_t i = 0; i < kNameMax; ++i) {
        const bool key_ends = i >= key.size();
        const std::uint8_t s = stored[i];
        if (s == 0) {
            if (key_ends) return 0;
            if (mode == NameMatch::Formula && ends_formula_name(key[i])) return 0;
            return 1;  // the key goes on: it sorts after the stored name
        }
        if (key_ends) return -1;
        const std::uint8_t k = ascii_upper(static_cast<std::uint8_t>(key[i]));
        if (k != s) return k < s ? -1 : 1;
    }
    // All 15 characters agree, so whatever follows in a longer key is ignored in both modes.
    return 0;
}

NameList::NameList(Arena& arena, std::size_t payload_size) : arena_(arena), payload_size_(payload_size) {}

NameList::Node NameList::link(Node n, int which) const {
    if (n == kNone) return which == kNext ? head_next_ : head_prev_;
    return get_u32(arena_.at(n) + 4 * which);
}

void NameList::set_link(Node n, int which, Node to) {
    if (n == kNone) {
        (which == kNext ? head_next_ : head_prev_) = to;
        return;
    }
    put_u32(arena_.at(n) + 4 * which, to);
}

NameList::Node NameList::next(Node n) const { return link(n, kNext); }

NameList::Found NameList::lookup(std::string_view key, NameMatch mode) const {
    for (Node n = head_next_; n != kNone; n = next(n)) {
        int c = compare_name(key, name_field(n), mode);
        if (c == 0) return {n, kNone};
        // Names ascend, so the first one above the key ends the search and marks where the key
        // belongs.
        if (c < 0) return {kNone, n};
    }
    return {kNone, kNone};
}

NameList::Node NameList::add(std::string_view key) {
    // The cut leaves the 16th byte of the zeroed field as the NUL.
    if (key.size() > kNameMax) key = key.substr(0, kNameMax);
    Found f = lookup(key);
    if (f.node != kNone) raise_error(Error::RangeNameExists);
    auto block = arena_.alloc(node_size());
    if (!block) raise_error(Error::MemoryFull);
    Node n = *block;
    std::memset(arena_.at(n), 0, node_size());
    std::uint8_t* field = arena_.at(n) + 8;
    for (std::size_t i = 0; i < key.size(); ++i) field[i] = ascii_upper(static_cast<std::uint8_t>(key[i]));
    // Link in before f.before (kNone: at the end).
    Node after = f.before;
    // In an empty list both neighbours are kNone, so the four writes below set the node's links to
    // 0 and point both heads at it.
    Node before = link(after, kPrev);
    set_link(n, kNext, after);
    set_link(n, kPrev, before);
    set_link(before, kNext, n);
    set_link(after, kPrev, n);
    ++count_;
    return n;
}

void NameList::remove(Node n) {
    if (n == kNone) return;
    // Both links are read before the block goes back to the arena.
    Node a = link(n, kNext), b = link(n, kPrev);
    set_link(b, kNext, a);
    set_link(a, kPrev, b);
    arena_.free(n, node_size());
    --count_;
}

// Each removal moves head_next_ on to the following node, which ends the loop.
void NameList::reset() {
    while (head_next_ != kNone) remove(head_next_);
}

void NameList::forget() {
    head_next_ = head_prev_ = kNone;
    count_ = 0;
}

std::string NameList::name(Node n) const {
    const std::uint8_t* f = name_field(n);
    std::size_t len = 0;
    while (len < kNameMax && f[len]) ++len;
    return std::string(reinterpret_cast<const char*>(f), len);
}

const std::uint8_t* NameList::name_field(Node n) const { return arena_.at(n) + 8; }
std::uint8_t* NameList::payload(Node n) { return arena_.at(n) + 8 + kNameField; }
const std::uint8_t* NameList::payload(Node n) const { return arena_.at(n) + 8 + kNameField; }

Range RangeNameList::range(Node n) const {
    const std::uint8_t* p = payload(n);
    return {get_u16(p), get_u16(p + 2), get_u16(p + 4), get_u16(p + 6)};
}

void RangeNameList::set_range(Node n, const Range& r) {
    std::uint8_t* p = payload(n);
    put_u16(p, r.c1);
    put_u16(p + 2, r.r1);
    put_u16(p + 4, r.c2);
    put_u16(p + 6, r.r2);
}

std::optional<Range> RangeNameList::find(std::string_view name) const {
    Found f = lookup(name);
    if (f.node == kNone) return std::nullopt;
    return range(f.node);
}

std::optional<std::string> RangeNameList::name_for(const Range& r) const {
    for (Node n = first(); n != kNone; n = next(n))
        if (range(n) == r) return this->name(n);
    return std::nullopt;
}

}  // namespace zel
