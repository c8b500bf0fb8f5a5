// The help texts of the repository (help/): they compile without a
// problem; the help file the build made is the one they give and every
// screen reads back from it as its source says; every help context the
// program can set has a screen with text; each menu's screen names every
// item of the menu; and every screen is reached from the index.
#include <gtest/gtest.h>

#include <cctype>
#include <fstream>
#include <iterator>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "files/help_file.h"
#include "ui/command_tree.h"
#include "ui/help_contexts.h"
#include "zelhelp/help_encode.h"
#include "zelhelp/help_source.h"

namespace zel::testing {
namespace {

// Compiles the repository's help directory once and checks the resulting book from several sides:
// against the built file, against the help contexts and menus of the program, and as a graph of
// links. The tests share that one compiled result through a fixture and only read it. Screens are
// looked up through a helper that follows same-as, so an alias counts as having the text of its
// target. This constant is the highest context the tests expect and must grow when a context is
// added.
constexpr int kLastContext = 134;
// Lies one past the last context, so the loop over the contexts does not cover it; the walk over
// the links starts here.
constexpr std::uint16_t kIndexScreen = 135;

// The sources compiled once for all the tests here.
struct Compiled {
    std::vector<HelpProblem> problems;
    std::vector<HelpSource> sources;
    HelpBook book;
    // The compile call fills problems and sources while it returns the book, so all three describe
    // the same run.
    Compiled() { book = compile_help_directory(ZEL_SOURCE_DIR "/help", problems, &sources); }
};

// The test framework makes a new fixture object for each test, but the local static is built on
// the first call and lives until the program ends. The reference members and the pointers from
// screen() therefore stay valid.
class HelpTexts : public ::testing::Test {
protected:
    static const Compiled& compiled() {
        static const Compiled c;
        return c;
    }
    // The screen a number shows, following same-as.
    static const HelpScreenText* screen(int number) {
        // One lookup in same_as is enough, because the compiler has already flattened chains to
        // the final screen. The result is null when neither the number nor its alias has a screen.
        const HelpBook& book = compiled().book;
        auto alias = book.same_as.find(static_cast<std::uint16_t>(number));
        if (alias != book.same_as.end()) number = alias->second;
        auto it = book.screens.find(static_cast<std::uint16_t>(number));
        return it == book.screens.end() ? nullptr : &it->second;
    }
    const std::vector<HelpProblem>& problems_ = compiled().problems;
    const std::vector<HelpSource>& sources_ = compiled().sources;
    const HelpBook& book_ = compiled().book;
};

TEST_F(HelpTexts, CompileWithoutAProblem) {
    for (const HelpProblem& p : problems_) ADD_FAILURE() << p.text();
    EXPECT_FALSE(sources_.empty());
}

TEST_F(HelpTexts, EveryScreenReadsBackFromTheBuiltFileAsItsSourceSays) {
    std::ifstream in(ZEL_BIN_DIR "/ZEL.HLP", std::ios::binary);
    // A file that cannot be opened reads as no bytes, and the comparison below then fails.
    const std::vector<std::uint8_t> built((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // This holds only while encoding the same book gives the same bytes each time. Comparing
    // inside EXPECT_TRUE keeps a mismatch from printing both byte vectors.
    EXPECT_TRUE(built == encode_help_file(book_)) << "the build's ZEL.HLP is not made from help/";
    HelpFile f;
    ASSERT_TRUE(f.open(open_help_blocks(ZEL_BIN_DIR "/ZEL.HLP")));
    for (const HelpSource& src : sources_) {
        SCOPED_TRACE(src.file);
        const HelpScreen got = f.screen(static_cast<std::uint16_t>(src.number), kHelpSourceWidth, kHelpSourceLines);
        const HelpScreenText* want = screen(src.number);
        ASSERT_NE(want, nullptr);
        EXPECT_EQ(got.lines, want->lines);
        EXPECT_EQ(got.topics, want->topics);
        // An alias has no lines of its own to compare. For other sources the parsed text is
        // compared as well, so a change made between parsing and the book would show.
        if (!src.same_as) {
            EXPECT_EQ(got.lines, src.lines);
            ASSERT_EQ(got.topics.size(), src.topics.size());
            for (std::size_t t = 0; t < src.topics.size(); ++t) {
                const SourceTopic& s = src.topics[t];
                // Compares the words each topic covers, cut out once by the source's position and
                // once by the position read back, with topics paired by their order.
                EXPECT_EQ(got.lines[static_cast<std::size_t>(s.line)].substr(static_cast<std::size_t>(s.column),
                                                                             static_cast<std::size_t>(s.width)),
                          got.lines[got.topics[t].line].substr(got.topics[t].column, got.topics[t].width));
            }
        }
    }
}

TEST_F(HelpTexts, EveryHelpContextHasAScreenWithText) {
    for (int k = 0; k <= kLastContext; ++k) {
        const HelpScreenText* s = screen(k);
        ASSERT_NE(s, nullptr) << "no screen for help context " << k;
        EXPECT_GE(s->lines.size(), 3u) << "help context " << k;
    }
    // Catches a menu whose context lies above kLastContext, which the loop before would not have
    // looked at.
    for (const Menu* menu : command_tree().all()) {
        if (menu->help_context == kNoHelpContext) continue;
        EXPECT_LE(menu->help_context, kLastContext) << menu->title;
    }
}

// True when `word` stands in `text` with no letter or digit right before
// or after it.
bool names(const std::string& text, const std::string& word) {
    auto alnum = [](char c) { return std::isalnum(static_cast<unsigned char>(c)) != 0; };
    for (std::size_t at = text.find(word); at != std::string::npos; at = text.find(word, at + 1)) {
        // A neighbour matters only when the word's own edge is a letter or digit too. "File" is
        // not found in "Files", but a word ending in a punctuation mark may be followed by
        // anything. The search then goes on one character further, so a later free-standing "File"
        // still counts. The word must not be empty, since its first and last characters are read.
        const bool before = at > 0 && alnum(text[at - 1]) && alnum(word.front());
        const bool after = at + word.size() < text.size() && alnum(text[at + word.size()]) && alnum(word.back());
        if (!before && !after) return true;
    }
    return false;
}

TEST_F(HelpTexts, EachMenusScreenNamesEveryItem) {
    for (const Menu* menu : command_tree().all()) {
        if (menu->help_context == kNoHelpContext) continue;
        const HelpScreenText* s = screen(menu->help_context);
        ASSERT_NE(s, nullptr) << menu->title;
        std::string text;
        // The line end keeps the last word of one line apart from the first of the next. A name
        // broken over two lines is not found.
        for (const std::string& l : s->lines) text += l + "\n";
        for (const MenuItem& item : menu->items)
            EXPECT_TRUE(names(text, item.name))
                << menu->title << ": help screen " << menu->help_context << " does not name " << item.name;
    }
}

TEST_F(HelpTexts, EveryScreenIsReachedFromTheIndexAndLeadsOn) {
    // Numbers enter seen when they are queued, so links that lead back do not make the walk
    // endless. They are kept as the topics give them: a topic that points to an alias marks the
    // alias number, not the screen whose text it shows.
    std::set<int> seen{kIndexScreen};
    std::vector<int> todo{kIndexScreen};
    while (!todo.empty()) {
        const int n = todo.back();
        todo.pop_back();
        const HelpScreenText* s = screen(n);
        ASSERT_NE(s, nullptr) << n;
        for (const HelpTopic& t : s->topics)
            if (seen.insert(t.target).second) todo.push_back(t.target);
    }
    for (const auto& [number, s] : book_.screens) {
        EXPECT_TRUE(seen.count(number)) << "screen " << number << " is not reached from the index";
        EXPECT_FALSE(s.topics.empty()) << "screen " << number << " leads nowhere";
    }
}

}  // namespace
}  // namespace zel::testing
