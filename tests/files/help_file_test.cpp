// Reading the help file: screens decoded from hand-made files (runs, new
// lines, topics, clipping to the area), and damaged files refused at open
// or reported as "Cannot read help file" when a screen is read.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "files/help_file.h"
#include "support/help_file_bytes.h"
#include "support/raised.h"
#include "support/scratch_dir.h"

namespace zel::testing {
namespace {

// error_of answers with a plain integer, so the enum value is converted once here and the
// expectations below can compare the two directly.
constexpr int kCannotRead = static_cast<int>(Error::CannotReadHelpFile);

// Takes the bytes by value and moves them into a block source that the HelpFile then owns. A
// caller's own vector stays as it was, which lets the damage tests below derive many files from
// one good one.
bool open_bytes(HelpFile& f, std::vector<std::uint8_t> bytes) {
    return f.open(std::make_unique<MemoryHelpBlocks>(std::move(bytes)));
}

HandScreen text_screen(const std::string& text, std::vector<HelpTopic> topics = {}) {
    return HandScreen{std::move(topics), text_symbols(text), std::nullopt};
}

TEST(HelpFile, DecodesCharactersNewLinesRunsAndTopics) {
    // The text part ends on "cd" without a new line, so the run appended next continues that line:
    // "cd", five dashes and "x" come back as one line, "cd-----x".
    HandScreen s = text_screen("ab\ncd");
    // Symbol 0, then 5 and a dash: five dashes.
    s.symbols.insert(s.symbols.end(), {0, 5, '-', 'x'});
    // The second topic lies above the first on the screen. Topics must come back in file order, so
    // sorting them by position would fail here.
    s.topics = {{1, 2, 0, 3}, {0, 0, 1, 2}};
    HelpFile f;
    ASSERT_TRUE(open_bytes(f, hand_help_file(byte_tree(), {text_screen("first"), s})));
    // Screen numbers count from 0. The second screen is read before the first to show that a read
    // does not depend on the one before it.
    const HelpScreen got = f.screen(1, 80, 22);
    EXPECT_EQ(got.lines, (std::vector<std::string>{"ab", "cd-----x"}));
    EXPECT_EQ(got.topics, (std::vector<HelpTopic>{{1, 2, 0, 3}, {0, 0, 1, 2}}));
    EXPECT_EQ(f.screen(0, 80, 22).lines, std::vector<std::string>{"first"});
}

TEST(HelpFile, ATwoLeafTreeAndAnEmptyScreen) {
    // Bit 1 is 'a', bit 0 is 10: "a\na" in three bits.
    const std::vector<std::int16_t> tree = {'a', 10};
    // The first word of a pair is taken on a 1 bit and the second on a 0 bit, so "a\na" is the
    // bits 1, 0, 1. The root pair holds two characters directly, the smallest tree used here. The
    // empty screen must give no lines at all, not one empty line.
    HelpFile f;
    ASSERT_TRUE(open_bytes(f, hand_help_file(tree, {text_screen("a\na"), text_screen("")})));
    EXPECT_EQ(f.screen(0, 80, 22).lines, (std::vector<std::string>{"a", "a"}));
    EXPECT_TRUE(f.screen(1, 80, 22).lines.empty());
}

TEST(HelpFile, TextStaysInsideTheArea) {
    HandScreen s = text_screen(std::string(100, 'w') + "\nshort");
    // A run far wider than the area, then a run of new lines far below it.
    s.symbols.push_back(10);
    // The run starts on the third line. In an area 40 wide it leaves 40 spaces there, and the 'z'
    // after it falls past the right edge and is dropped.
    s.symbols.insert(s.symbols.end(), {0, 30000, ' '});
    s.symbols.push_back('z');
    // Lines four and five come from this run and stay empty. The 'q' behind it stands thousands of
    // lines below the area and must leave no trace.
    s.symbols.insert(s.symbols.end(), {0, 30000, 10});
    s.symbols.push_back('q');
    // A run of no new lines goes on where the text stands.
    HandScreen runs = text_screen("abc");
    // Two runs of length zero, one of new lines and one of 'x', stand between "abc" and 'd'.
    // Neither may move the text, so the result is "abcd", cut to "abc" in an area three wide.
    runs.symbols.insert(runs.symbols.end(), {0, 0, 10, 0, 0, 'x', 'd'});
    std::vector<std::int16_t> tree = byte_tree();
    // Counts above 255 need leaves of their own: replace leaf 255 by a pair.
    tree[2 * 254 + 1] = -255;
    tree.insert(tree.end(), {30000, 255});
    HelpFile f;
    ASSERT_TRUE(open_bytes(f, hand_help_file(tree, {s, runs})));
    EXPECT_EQ(f.screen(1, 5, 5).lines, (std::vector<std::string>{"abcd"}));
    EXPECT_EQ(f.screen(1, 3, 5).lines, (std::vector<std::string>{"abc"}));
    const HelpScreen got = f.screen(0, 40, 5);
    ASSERT_EQ(got.lines.size(), 5u);
    EXPECT_EQ(got.lines[0], std::string(40, 'w'));
    EXPECT_EQ(got.lines[1], "short");
    EXPECT_EQ(got.lines[2], std::string(40, ' '));
    for (std::size_t l = 3; l < 5; ++l) EXPECT_EQ(got.lines[l], "") << l;
    // An area of no size is a valid request: it gives no lines and raises nothing.
    EXPECT_TRUE(f.screen(0, 0, 0).lines.empty());
}

TEST(HelpFile, OpenRefusesWhatIsNotASoundHelpFile) {
    const std::vector<std::uint8_t> good = hand_help_file(byte_tree(), {text_screen("x")});
    // These files carry no screens, because a bad tree must be refused at open, before a screen is
    // asked for.
    auto with_tree = [](std::vector<std::int16_t> tree) { return hand_help_file(tree, {}); };
    struct Case {
        const char* what;
        std::vector<std::uint8_t> bytes;
    };
    std::vector<std::uint8_t> odd_size = good;
    // The tree's size in bytes stands at offset 4. A pair is two 16-bit words, or 4 bytes, so 6
    // would be a pair and a half.
    put_u16(odd_size.data() + 4, 6);
    std::vector<std::uint8_t> long_tree = good;
    // 0xFFFC is 65532, a multiple of 4. It passes the whole-pairs rule, so the refusal has to come
    // from comparing the size with the file's length.
    put_u16(long_tree.data() + 4, 0xFFFC);
    const Case cases[] = {
        {"empty", {}},
        {"header cut off", {0x04, 0x04, 0, 0}},
        {"another version", hand_help_file(byte_tree(), {text_screen("x")}, 0x0403)},
        {"no tree", with_tree({})},
        {"tree size not whole pairs", odd_size},
        {"tree longer than the file", long_tree},
        {"a pair past the tree", with_tree({-1, 'a', 'b', -2})},
        {"a pair naming itself", with_tree({-1, 'a', -1, 'b'})},
        {"a loop back up", with_tree({-1, 'a', -2, 'b', 'c', -1})},
        {"the most negative word", with_tree({-32768, 'a'})},
    };
    // The trees fail because a decoder following them could leave the table or never reach a leaf:
    // in {-1, 'a', -2, 'b', 'c', -1}, pair 1 leads to pair 2 and back. After a refusal, asking for
    // a screen raises the read error instead of giving an empty screen.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        HelpFile f;
        EXPECT_FALSE(open_bytes(f, c.bytes));
        EXPECT_FALSE(f.available());
        EXPECT_EQ(error_of([&] { f.screen(0, 80, 22); }), kCannotRead);
    }
    // Shared subtrees are no loop.
    HelpFile f;
    // Both words of pair 0 lead to pair 1. A check that refused any pair met twice would turn this
    // tree down, though each path still ends at a leaf.
    EXPECT_TRUE(open_bytes(f, with_tree({-1, -1, 'a', 'b'})));
}

TEST(HelpFile, ADamagedScreenIsAReadFailure) {
    const std::vector<std::int16_t> tree = byte_tree();
    const std::vector<std::uint8_t> good = hand_help_file(tree, {text_screen("hello"), text_screen("x")});
    // The index entry holds the screen's offset in the file. A screen begins with its topic count
    // in one byte; with no topics, the 16-bit symbol count follows at once. The cases below
    // overwrite these two fields of screen 1, the last one in the file.
    const std::size_t screen1 = get_u32(good.data() + index_entry(tree, 1));
    auto changed = [&](const std::function<void(std::vector<std::uint8_t>&)>& change) {
        std::vector<std::uint8_t> b = good;
        change(b);
        return b;
    };
    std::vector<HelpTopic> topics(51, HelpTopic{0, 0, 0, 1});
    std::vector<std::int16_t> wide_tree = tree;
    // As above, leaf 255 gives way to a new pair, here holding 300. A leaf may hold such a value,
    // since it can serve as a run count, but it is no character.
    wide_tree[2 * 254 + 1] = -255;
    wide_tree.insert(wide_tree.end(), {300, 255});
    HandScreen run_of_300 = text_screen("");
    run_of_300.symbols = {0, 3, 300};
    struct Case {
        const char* what;
        std::vector<std::uint8_t> bytes;
        std::uint16_t screen;
    };
    const Case cases[] = {
        {"an index entry past the end", good, 7},
        {"an index pointing past the end", changed([&](auto& b) { put_u32(b.data() + index_entry(tree, 0), 1u << 30); }), 0},
        {"an index pointing at the last byte", changed([&](auto& b) { put_u32(b.data() + index_entry(tree, 0), static_cast<std::uint32_t>(b.size() - 1)); }), 0},
        {"more than 50 topics", hand_help_file(tree, {text_screen("x", topics)}), 0},
        {"topics cut off", changed([&](auto& b) { b[screen1] = 3; }), 1},
        {"more symbols than the stream holds", changed([&](auto& b) { put_u16(b.data() + screen1 + 1, 40); }), 1},
        {"a symbol above 255 as a character", hand_help_file(wide_tree, {HandScreen{{}, {'a', 300}, std::nullopt}}), 0},
        {"a run of a symbol above 255", hand_help_file(wide_tree, {run_of_300}), 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        HelpFile f;
        ASSERT_TRUE(open_bytes(f, c.bytes));
        EXPECT_EQ(error_of([&] { f.screen(c.screen, 80, 22); }), kCannotRead);
        // The file stays open: a sound screen still reads.
        if (c.screen != 0) {
            EXPECT_EQ(f.screen(0, 80, 22).lines, std::vector<std::string>{"hello"});
        }
    }
}

// Every shortened copy and every one-bit change of a small file: opened or
// refused, each screen read or "Cannot read help file", the text always
// inside its area.
TEST(HelpFile, CutOffAndBitFlippedFilesNeverGetPastTheirChecks) {
    HandScreen s = text_screen("Topics\n----- and more\n");
    s.symbols.insert(s.symbols.end(), {0, 5, '-', 0, 200, ' ', 10, 'e', 'n', 'd'});
    s.topics = {{1, 0, 0, 6}, {0, 7, 1, 3}};
    const std::vector<std::uint8_t> good = hand_help_file(byte_tree(), {s, text_screen("and more")});
    HelpFile check;
    // The undamaged file is checked first; otherwise the loops below could pass on a file that was
    // refused from the start.
    ASSERT_TRUE(open_bytes(check, good));
    ASSERT_EQ(check.screen(0, 80, 22).lines[1], "----- and more");
    // Opening may fail and the copy is then done with. An opened copy is asked for screens 0 to 2,
    // one more than the file holds, in a 12 by 3 area. "----- and more" has 14 characters, so
    // clipping is at work even where the damage changed nothing.
    auto try_all = [](const std::vector<std::uint8_t>& bytes) {
        HelpFile f;
        if (!open_bytes(f, bytes)) return;
        for (std::uint16_t k = 0; k < 3; ++k) {
            const int e = error_of([&] {
                const HelpScreen got = f.screen(k, 12, 3);
                EXPECT_LE(got.lines.size(), 3u);
                for (const std::string& l : got.lines) EXPECT_LE(l.size(), 12u);
                EXPECT_LE(got.topics.size(), 50u);
            });
            EXPECT_TRUE(e == kReturned || e == kCannotRead) << e;
        }
    };
    // Lengths run from 0 to one byte short of the whole file, so the empty file is included and
    // the complete one is not.
    for (std::size_t n = 0; n < good.size(); ++n) try_all({good.begin(), good.begin() + static_cast<std::ptrdiff_t>(n)});
    for (std::size_t i = 0; i < good.size(); ++i)
        for (int bit = 0; bit < 8; ++bit) {
            std::vector<std::uint8_t> b = good;
            b[i] ^= static_cast<std::uint8_t>(1 << bit);
            try_all(b);
        }
}

// Blocks that fail to read from a given block on.
class FailingBlocks final : public HelpBlocks {
public:
    FailingBlocks(std::vector<std::uint8_t> bytes, std::uint32_t fail_from)
        : inner_(std::move(bytes)), fail_from_(fail_from) {}
    // Blocks below the limit come from memory unchanged; from the limit on the answer is -1, a
    // failed read.
    int read_block(std::uint32_t n, std::span<std::uint8_t, kHelpBlockSize> out) override {
        return n >= fail_from_ ? -1 : inner_.read_block(n, out);
    }

private:
    MemoryHelpBlocks inner_;
    std::uint32_t fail_from_;
};

TEST(HelpFile, AReadTheSystemReportsFailedIsError15) {
    // The tree fills the first blocks; the screen's text runs on into later ones.
    const std::vector<std::int16_t> tree = byte_tree();
    const std::vector<std::uint8_t> bytes = hand_help_file(tree, {text_screen(std::string(400, 'f'))});
    // Index entry 0 ends where entry 1 would start. Failing from the block after that point leaves
    // the header, tree and index readable, so open succeeds and the failure strikes in the
    // screen's text.
    const auto after_index = static_cast<std::uint32_t>(index_entry(tree, 1) / kHelpBlockSize + 1);
    ASSERT_GT(bytes.size(), (after_index + 1) * kHelpBlockSize);
    HelpFile f;
    ASSERT_TRUE(f.open(std::make_unique<FailingBlocks>(bytes, after_index)));
    EXPECT_EQ(error_of([&] { f.screen(0, 80, 22); }), kCannotRead);
    HelpFile at_open;
    // Failing from block 1 already cuts into the tree, which open has to read, so this time the
    // open itself reports the failure.
    EXPECT_FALSE(at_open.open(std::make_unique<FailingBlocks>(bytes, 1)));
}

TEST(HelpFile, ReadsAHostFileBlockByBlock) {
    ScratchDir dir;
    const std::string text = std::string(300, 'a') + "\n" + std::string(10, 'b');
    dir.write_file("ZEL.HLP", hand_help_file(byte_tree(), {text_screen("one"), text_screen(text)}));
    HelpFile f;
    ASSERT_TRUE(f.open(open_help_blocks(dir.path("ZEL.HLP"))));
    // The area is 400 wide so that the line of 300 characters comes back whole and can be compared
    // in full.
    EXPECT_EQ(f.screen(1, 400, 22).lines, (std::vector<std::string>{std::string(300, 'a'), std::string(10, 'b')}));
    EXPECT_EQ(f.screen(0, 80, 22).lines, std::vector<std::string>{"one"});
    EXPECT_EQ(open_help_blocks(dir.path("MISSING.HLP")), nullptr);
    HelpFile none;
    // open_help_blocks gives a null pointer for a file that is not there. HelpFile::open takes it
    // and answers false, so callers may chain the two without a test in between.
    EXPECT_FALSE(none.open(open_help_blocks(dir.path("MISSING.HLP"))));
    // A directory opens but does not read.
    HelpFile directory;
    EXPECT_FALSE(directory.open(open_help_blocks(dir.root())));
}

}  // namespace
}  // namespace zel::testing
