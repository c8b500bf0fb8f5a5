#pragma once
// The worksheet's memory arena: one block of bytes, fixed in size when the
// program starts, that holds every cell's contents and every range-name
// record. From its low end to its high end it has three parts:
//
//   [0, reserved)          the cell table's accounted cost (the cell store
//                          keeps the table itself elsewhere, see cell_store.h)
//   [reserved, heap_low)   the free gap
//   [heap_low, size)       the contents heap, growing downwards
//
// Blocks are handed out by first fit from a free list kept in ascending
// address order, else from the top of the gap; they never move. Blocks are
// at least 6 and at most 65535 bytes. A freed block is merged with free
// neighbours (while the sum stays within 65535) and goes back to the gap
// when it starts exactly at the heap's low end. "Memory available" is the
// size of the gap; holes on the free list are not counted.
//
// The free-list bookkeeping lives inside the free blocks themselves:
// 2 bytes of size and 4 bytes of the next free block's offset (0 = none),
// little-endian. Offset 0 is never a block (the cell table always costs at
// least 4 bytes below the heap), so it doubles as "no block".
//
// Two indexes beside the arena keep the work short without changing which
// block is chosen. A bitmap marks where free blocks start, so a free finds
// its place in the list without walking it (one bit per arena byte, taken
// from the system only where blocks are actually freed). A summary tree
// over fixed slices of the arena records, per slice, which block sizes may
// start there (a bit for each size 6..69, the largest size above that), so
// first fit walks only the slices that can serve the request. The summaries
// may claim more than is there (they are made exact whenever a slice is
// walked in vain), never less.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

namespace zel {

class Arena {
public:
    using Offset = std::uint32_t;
    static constexpr Offset kNoBlock = 0;
    static constexpr std::uint32_t kMinBlock = 6;
    static constexpr std::uint32_t kMaxBlock = 65535;

    // An arena of `bytes` bytes (the program passes ZEL_MEMORY). The bytes
    // are not touched until they are handed out.
    explicit Arena(std::uint32_t bytes);

    Arena(const Arena&) = delete;
    Arena& operator=(const Arena&) = delete;

    std::uint32_t size() const { return size_; }
    std::uint32_t heap_low() const { return heap_low_; }
    std::uint32_t reserved() const { return reserved_; }
    // The free gap: heap_low - reserved (0 if the reserved part alone does
    // not fit, which only a tiny arena can cause).
    std::uint32_t gap() const { return heap_low_ > reserved_ ? heap_low_ - reserved_ : 0; }

    // The accounted cost of what sits at the low end (the cell table). The
    // caller checks growth against gap() first.
    void set_reserved(std::uint32_t bytes) { reserved_ = bytes; }

    // A block of at least `bytes` bytes (sizes 1..5 take 6). Size 0 yields
    // kNoBlock and always succeeds; std::nullopt means no room (no free
    // block serves and the gap is not strictly larger than the size, or the
    // size exceeds 65535).
    std::optional<Offset> alloc(std::size_t bytes);

    // Returns a block to the heap; `bytes` is the size it was allocated
    // with. kNoBlock or size 0 does nothing. A block that is not inside the
    // heap or that overlaps a free block is refused (asserted in debug
    // builds) rather than corrupting the free list.
    void free(Offset block, std::size_t bytes);

    // Empties the heap and the free list; the reserved part stays.
    void reset();

    std::uint8_t* at(Offset block) { return bytes_.get() + block; }
    const std::uint8_t* at(Offset block) const { return bytes_.get() + block; }

    // The free list as (offset, size) pairs in list order, for inspection.
    std::vector<std::pair<Offset, std::uint16_t>> free_blocks() const;

private:
    // A set of offsets with a fast "largest member below" query: a bitmap
    // with summary levels (a bit per word of the level below).
    class StartSet {
    public:
        explicit StartSet(std::uint32_t universe);
        void insert(std::uint32_t i);
        void erase(std::uint32_t i);
        // The largest member below i, or 0 when there is none.
        std::uint32_t below(std::uint32_t i) const;
        // The smallest member at or above i, or 0 when there is none.
        std::uint32_t at_or_above(std::uint32_t i) const;

    private:
        struct Release {
            void operator()(std::uint64_t* p) const;
        };
        std::vector<std::unique_ptr<std::uint64_t[], Release>> levels_;
        std::vector<std::uint64_t> counts_;  // words per level
    };

    // Per slice of the arena, the sizes of free blocks that may start in it.
    class FitIndex {
    public:
        explicit FitIndex(std::uint32_t universe);
        unsigned shift() const { return shift_; }
        std::uint32_t slices() const { return slices_; }
        // A free block of `size` bytes starts at `block`.
        void note(std::uint32_t block, std::uint32_t size);
        // The exact summary of a slice, from a walk over its blocks.
        void set_exact(std::uint32_t slice, std::uint64_t mask, std::uint16_t big);
        // The first slice at or after `from` that may hold a block serving
        // a request of s bytes; slices() when there is none.
        std::uint32_t find(std::uint32_t from, std::uint32_t s) const;
        void clear();
        static void add(std::uint64_t& mask, std::uint16_t& big, std::uint32_t size);

    private:
        bool may_serve(std::size_t node, std::uint32_t s) const;
        void update_parents(std::size_t node);
        unsigned shift_ = 10;
        std::uint32_t slices_;
        std::size_t leaves_;
        std::vector<std::uint64_t> mask_;  // a tree: node 1 the root, leaves from leaves_
        std::vector<std::uint16_t> big_;
        bool dirty_ = false;  // anything noted since the last clear
    };

    std::uint16_t block_size(Offset b) const;
    Offset block_next(Offset b) const;
    void set_block(Offset b, std::uint32_t size, Offset next);
    void set_block_size(Offset b, std::uint32_t size);
    void set_block_next(Offset b, Offset next);
    void link_after(Offset prev, Offset next);  // prev == kNoBlock: head

    std::unique_ptr<std::uint8_t[]> bytes_;
    std::uint32_t size_;
    std::uint32_t reserved_ = 0;
    std::uint32_t heap_low_;
    Offset free_head_ = kNoBlock;
    StartSet starts_;  // where the free blocks start
    FitIndex fits_;    // which sizes each slice may serve
};

}  // namespace zel
