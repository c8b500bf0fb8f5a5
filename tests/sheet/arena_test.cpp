/*
 * Exercises the sheet's Arena, whose heap grows down from the top of its memory towards a reserved
 * area at the low end, with the gap between them. A request is served from a hole on the free list
 * when one fits and from the gap otherwise, and a freed block goes to the list or back to the gap.
 * The tests watch this through gap, heap_low and free_blocks after each step. The early ones pin
 * single rules with worked numbers, and the last runs the arena beside ModelArena over random work
 * and compares the two.
 */
#include "sheet/arena.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <vector>

namespace zel {
namespace {

using Blocks = std::vector<std::pair<Arena::Offset, std::uint16_t>>;

// An arena whose low end carries the 4-byte cost of a 1 x 1 cell table.
struct ArenaFixture : ::testing::Test {
    Arena arena{4096};
    ArenaFixture() { arena.set_reserved(4); }
    // A refusal fails the test but does not stop it. The fallback to kNoBlock lets later
    // comparisons go on without reading an empty optional.
    Arena::Offset take(std::size_t n) {
        auto b = arena.alloc(n);
        EXPECT_TRUE(b.has_value());
        return b.value_or(Arena::kNoBlock);
    }
};

TEST_F(ArenaFixture, FreshArenaHasEverythingButTheTableInTheGap) {
    EXPECT_EQ(arena.gap(), 4092u);
    EXPECT_EQ(arena.heap_low(), 4096u);
    EXPECT_TRUE(arena.free_blocks().empty());
}

TEST_F(ArenaFixture, SizeZeroYieldsNoBlockEvenWithoutRoom) {
    // The result is an optional that holds kNoBlock, which differs from the empty optional of a
    // refusal, so callers can tell "nothing needed" from "no room".
    EXPECT_EQ(arena.alloc(0), std::optional<Arena::Offset>(Arena::kNoBlock));
    EXPECT_EQ(arena.gap(), 4092u);
    // With the whole arena reserved the gap is 0, and a request of even one byte would be refused.
    arena.set_reserved(4096);
    EXPECT_EQ(arena.alloc(0), std::optional<Arena::Offset>(Arena::kNoBlock));
    // Freeing what a zero-size request returned changes nothing, so callers may pair alloc and
    // free without a special case.
    arena.free(Arena::kNoBlock, 0);
    EXPECT_EQ(arena.heap_low(), 4096u);
}

TEST_F(ArenaFixture, OneToSixBytesTakeSixFromTheTopOfTheGap) {
    // Six is the smallest block, so each of the six passes takes 6 bytes and the heap ends 36
    // lower.
    for (std::size_t s = 1; s <= 6; ++s) {
        const std::uint32_t before = arena.gap();
        const Arena::Offset b = take(s);
        EXPECT_EQ(arena.gap(), before - 6) << "size " << s;
        EXPECT_EQ(b, arena.heap_low()) << "size " << s;
    }
    EXPECT_EQ(arena.heap_low(), 4096u - 36);
}

TEST(Arena, GapMustBeStrictlyLargerThanTheRequest) {
    Arena a(108);
    a.set_reserved(4);  // gap 104
    // The gap is 104 and must exceed the request. 103 fits and starts at 108 - 103 = 5, which
    // leaves byte 4 as the last byte of gap.
    EXPECT_FALSE(a.alloc(104).has_value());
    EXPECT_EQ(a.gap(), 104u);
    EXPECT_EQ(a.alloc(103), std::optional<Arena::Offset>(5));
    EXPECT_EQ(a.gap(), 1u);
}

TEST(Arena, BlocksAreAtMost65535Bytes) {
    Arena a(200000);
    a.set_reserved(4);
    // The gap of 199996 would hold this request, so the refusal comes from the size limit alone.
    // Free list entries keep sizes in 16 bits, which cannot hold 65536.
    EXPECT_FALSE(a.alloc(65536).has_value());
    EXPECT_EQ(a.gap(), 199996u);
    EXPECT_TRUE(a.alloc(65535).has_value());
}

TEST(Arena, TinyArenaHasNoGap) {
    Arena a(2);
    a.set_reserved(4);
    // The reserved area is larger than the arena. The gap is held at 0, where an unsigned 2 - 4
    // would wrap to a huge value.
    EXPECT_EQ(a.gap(), 0u);
    EXPECT_FALSE(a.alloc(1).has_value());
}

// One hole of `hole` bytes sits on the free list between two used blocks;
// a request of `request` bytes either takes the hole whole, splits it, or
// passes it over and comes from the gap.
struct FitCase {
    std::size_t hole, request;
    // Exact needs a hole equal to the request once that is raised to 6. Split needs at least 6
    // bytes left over, and everything else is FromGap. A hole of 16 for a request of 10 leaves 6
    // and is split, while 15 leaves 5 and is passed over.
    enum { Exact, Split, FromGap } outcome;
};

TEST_F(ArenaFixture, FirstFitTakesExactOrSplitsAndPassesOverNearFits) {
    const FitCase cases[] = {
        {10, 10, FitCase::Exact},   {16, 10, FitCase::Split},   {17, 10, FitCase::Split},
        {15, 10, FitCase::FromGap}, {11, 10, FitCase::FromGap}, {8, 10, FitCase::FromGap},
        {6, 3, FitCase::Exact},     {12, 1, FitCase::Split},    {11, 5, FitCase::FromGap},
    };
    for (const FitCase& c : cases) {
        SCOPED_TRACE(::testing::Message() << "hole " << c.hole << " request " << c.request);
        // Holes left by the previous case could serve this one, so each case starts from an empty
        // heap.
        arena.reset();
        take(6);
        const Arena::Offset hole = take(c.hole);
        take(6);  // keeps the hole off the heap's low end
        arena.free(hole, c.hole);
        ASSERT_EQ(arena.free_blocks(), (Blocks{{hole, static_cast<std::uint16_t>(c.hole)}}));
        const std::uint32_t gap = arena.gap();
        const Arena::Offset got = take(c.request);
        // Mirrors the arena's own rounding: a request of 1 on a hole of 12 takes 6 and leaves 6.
        const std::size_t taken = std::max<std::size_t>(c.request, 6);
        switch (c.outcome) {
        case FitCase::Exact:
            EXPECT_EQ(got, hole);
            EXPECT_TRUE(arena.free_blocks().empty());
            EXPECT_EQ(arena.gap(), gap);
            break;
        case FitCase::Split:
            // A split hands out the low part and leaves the rest on the list. For 16 and 10, 6
            // bytes remain at hole + 10.
            EXPECT_EQ(got, hole);
            EXPECT_EQ(arena.free_blocks(),
                      (Blocks{{hole + taken, static_cast<std::uint16_t>(c.hole - taken)}}));
            EXPECT_EQ(arena.gap(), gap);
            break;
        case FitCase::FromGap:
            EXPECT_EQ(got, arena.heap_low());
            EXPECT_EQ(arena.gap(), gap - taken);
            EXPECT_EQ(arena.free_blocks(), (Blocks{{hole, static_cast<std::uint16_t>(c.hole)}}));
            break;
        }
    }
}

// Blocks come from the top downwards, so those taken later lie lower. The list is kept by offset,
// which puts near_fit first and high last, whatever the order of the frees.
TEST_F(ArenaFixture, FirstFitChoosesTheLowestServingBlock) {
    const Arena::Offset high = take(20);
    take(6);
    const Arena::Offset mid = take(30);
    take(6);
    const Arena::Offset near_fit = take(12);  // 2 bytes over a request of 10: passed over
    take(6);
    arena.free(high, 20);
    arena.free(near_fit, 12);
    arena.free(mid, 30);
    ASSERT_EQ(arena.free_blocks(), (Blocks{{near_fit, 12}, {mid, 30}, {high, 20}}));
    EXPECT_EQ(take(10), mid);
    EXPECT_EQ(arena.free_blocks(), (Blocks{{near_fit, 12}, {mid + 10, 20}, {high, 20}}));
    // Two holes of 20 now fit exactly, and the remainder of mid wins because it lies lower.
    EXPECT_EQ(take(20), mid + 10);
    EXPECT_EQ(take(12), near_fit);
    EXPECT_EQ(take(20), high);
    EXPECT_TRUE(arena.free_blocks().empty());
}

// Any hint about where to start a walk must stay valid for other sizes. The request for 12 fits
// neither hole, yet both must still be found by the exact requests that follow.
TEST_F(ArenaFixture, AWalkThatFoundNothingHidesNoHoleFromLaterRequests) {
    const Arena::Offset ten = take(10);
    take(6);
    const Arena::Offset fourteen = take(14);
    take(6);
    arena.free(ten, 10);
    arena.free(fourteen, 14);
    const Arena::Offset big = take(12);  // the 14 is 2 over, the 10 too small: from the gap
    EXPECT_EQ(big, arena.heap_low());
    EXPECT_EQ(take(14), fourteen);
    EXPECT_EQ(take(10), ten);
}

TEST_F(ArenaFixture, FreeingTheLowestBlockReturnsItToTheGap) {
    const Arena::Offset top = take(40);
    const Arena::Offset middle = take(24);
    const Arena::Offset lowest = take(8);
    const std::uint32_t gap = arena.gap();

    arena.free(middle, 24);  // in the middle: memory available stays
    EXPECT_EQ(arena.gap(), gap);
    EXPECT_EQ(arena.free_blocks(), (Blocks{{middle, 24}}));

    arena.free(lowest, 8);  // merges with the free block above, both go back
    EXPECT_EQ(arena.gap(), gap + 8 + 24);
    // Both blocks left the heap, so its low end is now the block still in use above them.
    EXPECT_EQ(arena.heap_low(), top);
    EXPECT_TRUE(arena.free_blocks().empty());

    arena.free(top, 40);
    EXPECT_EQ(arena.gap(), 4092u);
}

TEST_F(ArenaFixture, FreedBlocksMergeWithBothNeighbours) {
    const Arena::Offset a = take(10);
    const Arena::Offset b = take(20);
    const Arena::Offset c = take(30);
    // Sits below the other three, so that the merged hole stays on the list and does not return to
    // the gap.
    take(6);
    arena.free(a, 10);
    arena.free(c, 30);
    EXPECT_EQ(arena.free_blocks(), (Blocks{{c, 30}, {a, 10}}));
    // b touches c below and a above, so one free joins 30 + 20 + 10 into a single block of 60 that
    // starts at c.
    arena.free(b, 20);
    EXPECT_EQ(arena.free_blocks(), (Blocks{{c, 60}}));
}

TEST_F(ArenaFixture, FreeRaisesSmallSizesToSix) {
    take(6);
    const Arena::Offset b = take(2);
    take(6);
    // The block really occupies 6 bytes. Freeing only 2 would lose the other 4.
    arena.free(b, 2);
    EXPECT_EQ(arena.free_blocks(), (Blocks{{b, 6}}));
}

TEST(Arena, MergesStopAt65535Bytes) {
    Arena a(300000);
    a.set_reserved(4);
    const Arena::Offset big = *a.alloc(40000);
    const Arena::Offset fits = *a.alloc(25535);
    const Arena::Offset over = *a.alloc(30000);
    // Keeps the three blocks off the heap's low end, where a free would go back to the gap and
    // leave nothing on the list to check.
    a.alloc(6);
    a.free(big, 40000);
    a.free(fits, 25535);  // 40000 + 25535 = 65535: merged
    EXPECT_EQ(a.free_blocks(), (Blocks{{fits, 65535}}));
    a.free(over, 30000);  // would pass 65535: stays a block of its own
    EXPECT_EQ(a.free_blocks(), (Blocks{{over, 30000}, {fits, 65535}}));
}

TEST(Arena, LowestBlockThatCannotMergeGoesBackAlone) {
    Arena a(300000);
    a.set_reserved(4);
    const Arena::Offset upper = *a.alloc(40000);
    const Arena::Offset lowest = *a.alloc(30000);
    a.free(upper, 40000);
    const std::uint32_t gap = a.gap();
    // 30000 + 40000 passes 65535, so the two cannot merge. The lower block still touches the gap
    // and returns to it, while the upper one stays on the list.
    a.free(lowest, 30000);
    EXPECT_EQ(a.gap(), gap + 30000);
    EXPECT_EQ(a.free_blocks(), (Blocks{{upper, 40000}}));
    // The hole left at the heap's low end is still served by first fit.
    EXPECT_EQ(a.alloc(40000), std::optional<Arena::Offset>(upper));
}

TEST_F(ArenaFixture, ResetEmptiesHeapAndFreeList) {
    take(100);
    const Arena::Offset b = take(50);
    take(6);
    arena.free(b, 50);
    arena.reset();
    EXPECT_EQ(arena.gap(), 4092u);
    EXPECT_TRUE(arena.free_blocks().empty());
    // The block lies at the very top again, at 4096 - 50, so neither the old heap nor the freed
    // hole had an influence.
    EXPECT_EQ(take(50), 4046u);
}

// A plain model of the allocation rules, with none of the shortcuts, to
// check the arena's hints against over long random runs.
struct ModelArena {
    std::uint32_t size, reserved, heap_low;
    Blocks list;

    // The list is ordered by offset, so the first hole that fits is also the lowest.
    std::optional<std::uint32_t> alloc(std::size_t n) {
        if (n == 0) return 0;
        if (n > 65535) return std::nullopt;
        const std::uint32_t s = std::max<std::uint32_t>(static_cast<std::uint32_t>(n), 6);
        for (std::size_t i = 0; i < list.size(); ++i) {
            auto [b, f] = list[i];
            if (f == s) {
                list.erase(list.begin() + static_cast<std::ptrdiff_t>(i));
                return b;
            }
            // A remainder under 6 bytes would be smaller than any block, so such a hole is passed
            // over.
            if (f >= s + 6) {
                list[i] = {b + s, static_cast<std::uint16_t>(f - s)};
                return b;
            }
        }
        // The comparison is strict, so at least one byte of gap remains after each allocation.
        if (heap_low - reserved > s) {
            heap_low -= s;
            return heap_low;
        }
        return std::nullopt;
    }
    // The order matters: insert, merge upwards, merge downwards, and only then test for the low
    // end, so that merged neighbours go back to the gap together.
    void free(std::uint32_t b, std::size_t n) {
        const std::uint32_t s = std::max<std::uint32_t>(static_cast<std::uint32_t>(n), 6);
        // The size 0 sorts before any real entry at the same offset, so this finds the place that
        // keeps the list ordered.
        auto it = std::lower_bound(list.begin(), list.end(), std::pair<Arena::Offset, std::uint16_t>{b, 0});
        it = list.insert(it, {b, static_cast<std::uint16_t>(s)});
        auto next = it + 1;
        if (next != list.end() && it->first + it->second == next->first && it->second + next->second <= 65535) {
            it->second = static_cast<std::uint16_t>(it->second + next->second);
            list.erase(next);
        }
        if (it != list.begin()) {
            auto prev = it - 1;
            if (prev->first + prev->second == it->first && prev->second + it->second <= 65535) {
                prev->second = static_cast<std::uint16_t>(prev->second + it->second);
                // erase returns the element after the removed one. One step back is the merged
                // block, which the low-end test below needs.
                it = list.erase(it) - 1;
            }
        }
        if (it->first == heap_low) {
            heap_low += it->second;
            list.erase(it);
        }
    }
};

TEST(Arena, AgreesWithThePlainRulesOverRandomWork) {
    for (std::uint32_t seed : {1u, 2u, 3u, 4u}) {
        SCOPED_TRACE(::testing::Message() << "seed " << seed);
        // The seeds are fixed, so a failing step can be reproduced.
        std::mt19937 rng(seed);
        const std::uint32_t size = 200000;
        Arena arena(size);
        arena.set_reserved(4);
        ModelArena model{size, 4, size, {}};
        // Each block is kept with its requested size, because free has to be told it.
        std::vector<std::pair<Arena::Offset, std::size_t>> live;
        std::size_t refused = 0, longest_list = 0;
        // Steps 0 to 4999 allocate about 60 times in 100 and steps 5000 to 9999 about 40 times,
        // and the two phases then alternate once more.
        for (int step = 0; step < 20000; ++step) {
            // Phases that fill the arena and phases that drain it.
            const bool do_alloc = live.empty() || rng() % 100 < ((step / 5000) % 2 == 0 ? 60u : 40u);
            if (do_alloc) {
                std::size_t n;
                const unsigned kind = rng() % 100;
                // Mostly 1 to 40 bytes, sometimes 20 to 319, and rarely 1000 to 40999. The largest
                // stays under 65535, so each refusal means lack of room and not the size limit.
                if (kind < 70)
                    n = 1 + rng() % 40;
                else if (kind < 97)
                    n = 20 + rng() % 300;
                else
                    n = 1000 + rng() % 40000;
                const auto got = arena.alloc(n);
                const auto want = model.alloc(n);
                ASSERT_EQ(got, want) << "step " << step << " alloc " << n;
                refused += !got.has_value();
                if (got && *got != Arena::kNoBlock) live.emplace_back(*got, n);
            } else {
                const std::size_t i = rng() % live.size();
                arena.free(live[i].first, live[i].second);
                model.free(live[i].first, live[i].second);
                // The order of the live blocks does not matter, so the last one fills the place of
                // the freed one.
                live[i] = live.back();
                live.pop_back();
            }
            ASSERT_EQ(arena.heap_low(), model.heap_low) << "step " << step;
            // The full list is costly to compare, so it is checked at intervals, while heap_low is
            // checked at each step.
            if (step % 64 == 0) {
                ASSERT_EQ(arena.free_blocks(), model.list) << "step " << step;
                longest_list = std::max(longest_list, model.list.size());
            }
        }
        ASSERT_EQ(arena.free_blocks(), model.list);
        // The run went through a full arena and a long free list.
        EXPECT_GT(refused, 0u);
        EXPECT_GT(longest_list, 50u);
    }
}

}  // namespace
}  // namespace zel
