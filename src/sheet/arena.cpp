/*
 * Hands out byte blocks, named by offset, from one fixed area: the first fitting free block in
 * address order, else a piece of the gap below heap_low_, which moves down. Free blocks form an
 * address-ordered list held in their own bytes; starts_ finds a block's neighbours in it and fits_
 * the slices worth walking. Each change of the list must keep starts_ exact, while fits_ may
 * promise a fit that is gone but must not miss one.
 */
#include "sheet/arena.h"

#include <algorithm>
#include <bit>
#include <cassert>
#include <cstdlib>
#include <new>

#include "base/byte_order.h"

namespace zel {

void Arena::StartSet::Release::operator()(std::uint64_t* p) const { std::free(p); }

// Level 0 has one bit per offset and each higher level one bit per word below, set while that word
// is non-empty: 65536 offsets take 1024, 16 and 1 words.
Arena::StartSet::StartSet(std::uint32_t universe) {
    // calloc leaves large zeroed areas to the system, untouched until used.
    std::uint64_t count = std::max<std::uint32_t>(universe, 1);
    do {
        count = (count + 63) / 64;
        auto* words = static_cast<std::uint64_t*>(std::calloc(count, sizeof(std::uint64_t)));
        if (words == nullptr) throw std::bad_alloc();
        levels_.emplace_back(words);
        counts_.push_back(count);
    } while (count > 1);
}

// Climbs until a word has a bit at or after the place, then descends by lowest bits; 0 means none.
// With 5 and 200 in the set, asking from 6 finds bit 3 on level 1, then bit 8 of word 3, which is
// 200.
std::uint32_t Arena::StartSet::at_or_above(std::uint32_t i) const {
    std::uint64_t idx = i;
    std::size_t level = 0;
    std::uint64_t found;
    for (;;) {
        if (level == levels_.size() || (idx >> 6) >= counts_[level]) return 0;
        const std::uint64_t word = levels_[level][idx >> 6] & (~std::uint64_t{0} << (idx & 63));
        if (word != 0) {
            found = (idx & ~std::uint64_t{63}) | static_cast<std::uint64_t>(std::countr_zero(word));
            break;
        }
        idx = (idx >> 6) + 1;  // a non-empty word after this one, one level up
        ++level;
    }
    while (level-- > 0)
        found = (found << 6) | static_cast<std::uint64_t>(std::countr_zero(levels_[level][found]));
    return static_cast<std::uint32_t>(found);
}

// At most 8192 slices: 1,000,000 bytes in slices of 128 give 7813 slices and 8192 leaves. Node 1
// is the root, and the children of n are 2n and 2n + 1.
Arena::FitIndex::FitIndex(std::uint32_t universe) {
    while ((universe >> shift_) >= 8192) ++shift_;
    slices_ = (universe >> shift_) + 1;
    leaves_ = std::bit_ceil(static_cast<std::size_t>(slices_));
    mask_.assign(2 * leaves_, 0);
    big_.assign(2 * leaves_, 0);
}

// The 64 sizes from kMinBlock upwards have a bit each; of larger ones only the greatest is kept.
void Arena::FitIndex::add(std::uint64_t& mask, std::uint16_t& big, std::uint32_t size) {
    if (size - kMinBlock < 64)
        mask |= std::uint64_t{1} << (size - kMinBlock);
    else
        big = std::max(big, static_cast<std::uint16_t>(size));
}

bool Arena::FitIndex::may_serve(std::size_t node, std::uint32_t s) const {
    // A block of size f serves s when f == s or f >= s + 6: bit f - 6 is
    // then bit s - 6, or a bit from s upwards.
    std::uint64_t want = 0;
    if (s - kMinBlock < 64) want |= std::uint64_t{1} << (s - kMinBlock);
    if (s < 64) want |= ~std::uint64_t{0} << s;
    // A big size just above s answers yes although the rest would be too small to split off, so
    // alloc still has to walk the slice.
    return (mask_[node] & want) != 0 || big_[node] >= s;
}

void Arena::FitIndex::update_parents(std::size_t node) {
    for (node >>= 1; node >= 1; node >>= 1) {
        const std::uint64_t m = mask_[2 * node] | mask_[2 * node + 1];
        const std::uint16_t b = std::max(big_[2 * node], big_[2 * node + 1]);
        // An unchanged parent means that everything above it is right already.
        if (m == mask_[node] && b == big_[node]) return;
        mask_[node] = m;
        big_[node] = b;
    }
}

void Arena::FitIndex::note(std::uint32_t block, std::uint32_t size) {
    const std::size_t leaf = leaves_ + (block >> shift_);
    dirty_ = true;
    // Only adds: sizes that have since gone stay noted until alloc walks the slice and calls
    // set_exact.
    add(mask_[leaf], big_[leaf], size);
    update_parents(leaf);
}

void Arena::FitIndex::set_exact(std::uint32_t slice, std::uint64_t mask, std::uint16_t big) {
    const std::size_t leaf = leaves_ + slice;
    dirty_ = true;
    mask_[leaf] = mask;
    big_[leaf] = big;
    update_parents(leaf);
}

// Gives the first slice at or after from that may serve s, or slices_ when there is none. On the
// way down, a left child that cannot serve means the right one can, because a parent combines
// both.
std::uint32_t Arena::FitIndex::find(std::uint32_t from, std::uint32_t s) const {
    if (from >= slices_ || !may_serve(1, s)) return slices_;
    std::size_t i = leaves_ + from;
    if (!may_serve(i, s)) {
        // Up until a right sibling may serve, then down its leftmost path.
        for (;;) {
            if (i == 1) return slices_;
            if ((i & 1) == 0 && may_serve(i + 1, s)) {
                ++i;
                break;
            }
            i >>= 1;
        }
        while (i < leaves_) i = may_serve(2 * i, s) ? 2 * i : 2 * i + 1;
    }
    return static_cast<std::uint32_t>(i - leaves_);
}

void Arena::FitIndex::clear() {
    if (!dirty_) return;
    dirty_ = false;
    std::fill(mask_.begin(), mask_.end(), 0);
    std::fill(big_.begin(), big_.end(), 0);
}

void Arena::StartSet::insert(std::uint32_t i) {
    std::uint64_t idx = i;
    for (auto& level : levels_) {
        std::uint64_t& word = level[idx >> 6];
        const bool was_empty = word == 0;
        word |= std::uint64_t{1} << (idx & 63);
        // A word that already had a bit is marked on every level above; erase likewise leaves
        // those marks while the word keeps another bit.
        if (!was_empty) return;
        idx >>= 6;
    }
}

void Arena::StartSet::erase(std::uint32_t i) {
    std::uint64_t idx = i;
    for (auto& level : levels_) {
        std::uint64_t& word = level[idx >> 6];
        word &= ~(std::uint64_t{1} << (idx & 63));
        if (word != 0) return;
        idx >>= 6;
    }
}

// Strictly below i, taking highest bits: with 5 and 200 in the set, 200 gives 5, and 5 gives 0,
// meaning none.
std::uint32_t Arena::StartSet::below(std::uint32_t i) const {
    std::uint64_t idx = i;
    std::size_t level = 0;
    std::uint64_t found;
    for (;;) {
        if (level == levels_.size()) return 0;
        const std::uint64_t bit = idx & 63;
        const std::uint64_t word = bit == 0 ? 0 : levels_[level][idx >> 6] & ((std::uint64_t{1} << bit) - 1);
        if (word != 0) {
            found = (idx & ~std::uint64_t{63}) | static_cast<std::uint64_t>(63 - std::countl_zero(word));
            break;
        }
        idx >>= 6;  // a non-empty word before this one, one level up
        ++level;
    }
    while (level-- > 0)
        found = (found << 6) | static_cast<std::uint64_t>(63 - std::countl_zero(levels_[level][found]));
    return static_cast<std::uint32_t>(found);
}

Arena::Arena(std::uint32_t bytes)
    : bytes_(std::make_unique_for_overwrite<std::uint8_t[]>(bytes == 0 ? 1 : bytes)),
      size_(bytes),
      heap_low_(bytes),
      starts_(bytes),
      fits_(bytes) {}

// A free block holds its size in bytes 0 and 1 and the next offset in bytes 2 to 5; a block in use
// has no header, so its owner must remember the size for free.
std::uint16_t Arena::block_size(Offset b) const { return get_u16(at(b)); }

Arena::Offset Arena::block_next(Offset b) const { return get_u32(at(b) + 2); }

void Arena::set_block_size(Offset b, std::uint32_t size) { put_u16(at(b), static_cast<std::uint16_t>(size)); }

void Arena::set_block_next(Offset b, Offset next) { put_u32(at(b) + 2, next); }

void Arena::set_block(Offset b, std::uint32_t size, Offset next) {
    set_block_size(b, size);
    set_block_next(b, next);
}

void Arena::link_after(Offset prev, Offset next) {
    if (prev == kNoBlock)
        free_head_ = next;
    else
        set_block_next(prev, next);
}

// Zero bytes give kNoBlock, which is not a failure; nullopt means too large or no room. Small
// requests grow to kMinBlock so that the block can hold size and link once freed.
std::optional<Arena::Offset> Arena::alloc(std::size_t bytes) {
    if (bytes == 0) return kNoBlock;
    if (bytes > kMaxBlock) return std::nullopt;
    const std::uint32_t s = std::max(static_cast<std::uint32_t>(bytes), kMinBlock);

    // First fit: the slices in address order that may serve, each walked
    // from its first free block (none while the list is empty).
    const std::uint32_t first = free_head_ == kNoBlock ? fits_.slices() : fits_.find(0, s);
    for (std::uint32_t slice = first; slice < fits_.slices(); slice = fits_.find(slice + 1, s)) {
        const std::uint64_t lo = static_cast<std::uint64_t>(slice) << fits_.shift();
        const std::uint64_t hi = lo + (std::uint64_t{1} << fits_.shift());
        Offset cur = starts_.at_or_above(static_cast<std::uint32_t>(lo));
        Offset prev = cur == kNoBlock ? kNoBlock : starts_.below(cur);
        std::uint64_t mask = 0;
        std::uint16_t big = 0;
        while (cur != kNoBlock && cur < hi) {
            const std::uint32_t f = block_size(cur);
            const Offset next = block_next(cur);
            if (f == s) {
                link_after(prev, next);
                starts_.erase(cur);
                return cur;
            }
            // The low part is given out and the rest must be able to hold its own size and link:
            // for 20 bytes a free block of 26 is split, one of 23 passed over.
            if (f >= s + kMinBlock) {
                const Offset rest = cur + s;
                set_block(rest, f - s, next);
                link_after(prev, rest);
                starts_.erase(cur);
                starts_.insert(rest);
                fits_.note(rest, f - s);
                return cur;
            }
            FitIndex::add(mask, big, f);
            prev = cur;
            cur = next;
        }
        // The whole slice has been walked, so sizes noted for blocks that are gone can be dropped.
        fits_.set_exact(slice, mask, big);  // nothing here serves s
    }

    // A request equal to the gap is refused.
    if (gap() > s) {
        heap_low_ -= s;
        return heap_low_;
    }
    return std::nullopt;
}

void Arena::free(Offset block, std::size_t bytes) {
    if (block == kNoBlock || bytes == 0) return;
    const std::uint64_t s64 = std::max<std::uint64_t>(bytes, kMinBlock);
    if (s64 > kMaxBlock || block < heap_low_ || block + s64 > size_) {
        assert(!"arena_free of a block outside the heap");
        return;
    }
    const std::uint32_t s = static_cast<std::uint32_t>(s64);

    // The neighbours in address order: prev < block < cur.
    const Offset prev = starts_.below(block);
    const Offset cur = prev == kNoBlock ? free_head_ : block_next(prev);
    // Also catches a block freed twice: still listed, it comes back as cur, or it lies inside prev
    // when it was merged.
    if ((prev != kNoBlock && static_cast<std::uint64_t>(prev) + block_size(prev) > block) ||
        (cur != kNoBlock && block + s64 > cur)) {
        assert(!"arena_free of a block that overlaps a free block");
        return;
    }

    set_block(block, s, cur);
    link_after(prev, block);
    starts_.insert(block);
    Offset merged = block;
    std::uint32_t merged_size = s;

    // With the next free block, when this one ends where it begins.
    if (cur != kNoBlock && block + s == cur && s + block_size(cur) <= kMaxBlock) {
        // Sizes are stored in 16 bits, so neighbours whose sum passes kMaxBlock stay apart.
        merged_size = s + block_size(cur);
        set_block(block, merged_size, block_next(cur));
        starts_.erase(cur);
    }
    // With the previous free block, when it ends where this one begins.
    if (prev != kNoBlock) {
        const std::uint32_t ps = block_size(prev);
        if (prev + ps == block && ps + merged_size <= kMaxBlock) {
            // Uses the link as the first merge left it: 10 free at 100, 20 freed at 110 and 8 free
            // at 130 end as 38 at 100.
            set_block(prev, ps + merged_size, block_next(block));
            starts_.erase(block);
            merged = prev;
            merged_size += ps;
        }
    }
    // Back to the gap when it now starts at the heap's low end (it is then
    // the head of the list, since every free block lies in the heap).
    if (merged == heap_low_) {
        free_head_ = block_next(merged);
        heap_low_ += merged_size;
        starts_.erase(merged);
        return;
    }
    // Sizes of absorbed blocks remain noted, which costs at most a needless walk.
    fits_.note(merged, merged_size);
}

void Arena::reset() {
    // Must run while free_head_ still leads the list; it takes out just the listed starts instead
    // of wiping the whole set. Offsets handed out earlier are void afterwards.
    for (Offset b = free_head_; b != kNoBlock; b = block_next(b)) starts_.erase(b);
    heap_low_ = size_;
    free_head_ = kNoBlock;
    fits_.clear();
}

std::vector<std::pair<Arena::Offset, std::uint16_t>> Arena::free_blocks() const {
    std::vector<std::pair<Offset, std::uint16_t>> out;
    for (Offset b = free_head_; b != kNoBlock; b = block_next(b)) out.emplace_back(b, block_size(b));
    return out;
}

}  // namespace zel
