// The help compiler: the sources' markup, the refusals with file and line,
// and the file it writes read back by the program's own reader.
#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "base/byte_order.h"
#include "files/help_file.h"
#include "support/scratch_dir.h"
#include "support/session.h"
#include "zelhelp/help_encode.h"
#include "zelhelp/help_source.h"

namespace zel::testing {
namespace {

// Checks the help compiler stage by stage: parsing one source text, reading a number and name from
// a file name, joining parsed sources into a book, encoding the book, and running the built
// program on a directory. Problems are appended to a vector the caller passes in, so one vector
// can gather those of parsing and of joining, and a test that wants a clean start makes a new one.
// Encoded books are opened again through HelpFile, which ties the encoder to the reader. This
// helper fixes the file name to t.txt, the name the refusal tests look for in the problem text.
HelpSource parse(const std::string& text, std::vector<HelpProblem>& problems) {
    return parse_help_source("t.txt", text, problems);
}

TEST(HelpSource, MarkupBecomesShownTextAndTopics) {
    std::vector<HelpProblem> problems;
    const HelpSource s = parse(
        ";; a comment\r\n"
        "Go to [[Copy|copy]] or [[Move|48]]   \r\n"
        "\n"
        "  [[Index|index]]\n"
        "a ]] stays, and so does | and [\n"
        "\n\n",
        problems);
    // The streamed part is evaluated only when the expectation fails, so front() is not called on
    // an empty vector.
    EXPECT_TRUE(problems.empty()) << problems.front().text();
    EXPECT_EQ(s.lines, (std::vector<std::string>{"Go to Copy or Move", "", "  Index", "a ]] stays, and so does | and ["}));
    ASSERT_EQ(s.topics.size(), 3u);
    EXPECT_EQ((std::vector<int>{s.topics[0].line, s.topics[0].column, s.topics[0].width}), (std::vector<int>{0, 6, 4}));
    EXPECT_EQ(s.topics[0].target, "copy");
    EXPECT_EQ(s.topics[0].source_line, 2);
    EXPECT_EQ((std::vector<int>{s.topics[1].line, s.topics[1].column, s.topics[1].width}), (std::vector<int>{0, 14, 4}));
    EXPECT_EQ(s.topics[1].target, "48");
    EXPECT_EQ((std::vector<int>{s.topics[2].line, s.topics[2].column}), (std::vector<int>{2, 2}));

    // An ordinary comment may stand before same-as, and a source made of these two holds no lines
    // at all.
    const HelpSource alias = parse(";; see the menu\n;;same-as 106\n", problems);
    EXPECT_TRUE(problems.empty());
    EXPECT_EQ(alias.same_as, "106");
    EXPECT_TRUE(alias.lines.empty());
}

TEST(HelpSource, RefusesWithTheFileAndLine) {
    std::string many_topics;
    for (int i = 0; i < 51; ++i) many_topics += "[[t|1]]" + std::string(i % 10 == 9 ? "\n" : "");
    std::string tall;
    for (int i = 0; i < 23; ++i) tall += "line\n";
    struct Case {
        const char* what;
        std::string text;
        int line;
        const char* says;
    };
    // A line of 0 marks a text that must be accepted. In that case the source line is 86
    // characters long, but 76 plus the four shown ones make exactly 80. The tall text is refused
    // at its 23rd line, the first one too many. A target of one blank counts as empty.
    const Case cases[] = {
        {"a line wider than the screen", "ok\n" + std::string(81, 'w') + "\n", 2, "81 characters wide"},
        {"markup does not count", std::string(76, 'w') + "[[abcd|1]]\n", 0, ""},
        {"more lines than the help area", tall, 23, "more than 22 lines"},
        {"more than 50 topics", many_topics, 6, "more than 50 topics"},
        {"a tab", "a\tb\n", 1, "tab"},
        {"not ASCII", "caf\xc3\xa9\n", 1, "0xC3 is not printable ASCII"},
        {"[[ not closed", "x\n[[open|1\n", 2, "[[ without ]]"},
        {"a topic without a target", "[[shown]]\n", 1, "needs a target"},
        {"an empty target", "[[shown| ]]\n", 1, "needs shown text and a target"},
        {"same-as with text", "text\n;;same-as 3\n", 2, "holds no text"},
        {"a second same-as", ";;same-as 3\n;;same-as 4\n", 2, "second same-as"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::vector<HelpProblem> problems;
        parse(c.text, problems);
        if (c.line == 0) {
            EXPECT_TRUE(problems.empty());
            continue;
        }
        // Exactly one problem is wanted for each text, so the two bytes of the non-ASCII letter
        // must give one report, about the first byte. The ASSERT also guards the indexing that
        // follows.
        ASSERT_EQ(problems.size(), 1u);
        EXPECT_EQ(problems[0].line, c.line);
        EXPECT_NE(problems[0].text().find("t.txt:" + std::to_string(c.line) + ": "), std::string::npos);
        EXPECT_NE(problems[0].message.find(c.says), std::string::npos) << problems[0].message;
    }
}

TEST(HelpSource, FileNamesGiveTheScreenNumber) {
    struct Case {
        const char* name;
        int number;  // -1: refused
        const char* rest;
    };
    // The number may have leading zeros and ends at 65534. The rest is optional, but a hyphen must
    // be followed by something, and capitals, an underscore in place of the hyphen or another
    // extension are refused.
    const Case cases[] = {
        {"126-ready.txt", 126, "ready"}, {"7.txt", 7, ""},       {"00042-x-2.txt", 42, "x-2"},
        {"65534.txt", 65534, ""},        {"65535.txt", -1, ""},   {"ready.txt", -1, ""},
        {"12-Ready.txt", -1, ""},        {"12-.txt", -1, ""},     {"12_x.txt", -1, ""},
        {"123456.txt", -1, ""},          {"12-x.text", -1, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        int n = -1;
        std::string rest;
        EXPECT_EQ(parse_source_name(c.name, n, rest), c.number >= 0);
        // The outputs are checked only for accepted names; what a refused name leaves in them is
        // not laid down here.
        if (c.number >= 0) {
            EXPECT_EQ(n, c.number);
            EXPECT_EQ(rest, c.rest);
        }
    }
}

// Builds a source as the compile step takes it. Number and name are set by hand after parsing,
// because links and same-as are looked up by them.
HelpSource source(int number, const std::string& name, const std::string& text, std::vector<HelpProblem>& problems) {
    HelpSource s = parse_help_source(std::to_string(number) + "-" + name + ".txt", text, problems);
    s.number = number;
    s.name = name;
    return s;
}

// Chains of same-as are flattened: 5 names 6, which names 0, and the book holds 0 for both. Screen
// 5 also refers to a source that comes later in the list, so the lookup must not depend on the
// order of the sources.
TEST(HelpCompile, LinksAndSameAsResolveByNumberOrName) {
    std::vector<HelpProblem> problems;
    const std::vector<HelpSource> sources = {
        source(0, "index", "[[Ready|ready]] [[Two|2]]\n", problems),
        source(2, "two", "two\n", problems),
        source(5, "alias", ";;same-as alias-of-alias\n", problems),
        source(6, "alias-of-alias", ";;same-as index\n", problems),
        source(126, "ready", "ready\n", problems),
    };
    // The same vector already holds any parse problems, so the check for emptiness covers both
    // steps.
    const HelpBook book = compile_help_sources(sources, problems);
    EXPECT_TRUE(problems.empty()) << problems.front().text();
    ASSERT_EQ(book.screens.at(0).topics.size(), 2u);
    EXPECT_EQ(book.screens.at(0).topics[0].target, 126);
    EXPECT_EQ(book.screens.at(0).topics[1].target, 2);
    EXPECT_EQ(book.same_as.at(5), 0);
    EXPECT_EQ(book.same_as.at(6), 0);
}

TEST(HelpCompile, RefusesMissingTargetsLoopsAndDoubles) {
    std::vector<HelpProblem> problems;
    const std::vector<HelpSource> sources = {
        source(0, "index", "first\n[[Nowhere|nowhere]]\n[[Nine|9]]\n", problems),
        source(1, "a", ";;same-as b\n", problems),
        source(2, "b", ";;same-as a\n", problems),
        source(3, "c", ";;same-as 99\n", problems),
        source(4, "index", "again\n", problems),
        source(4, "d", "twice\n", problems),
    };
    compile_help_sources(sources, problems);
    std::vector<std::string> texts;
    for (const HelpProblem& p : problems) texts.push_back(p.text());
    // The order is part of the check: doubled names and numbers come first, then missing links,
    // then same-as faults. A double concerns the whole file and has no line number, while a link
    // gives the line of its own source. Both members of the loop are reported, not just the first
    // one met.
    const std::vector<std::string> want = {
        "4-index.txt: the name index is also 0-index.txt",
        "4-d.txt: screen 4 is also 4-index.txt",
        "0-index.txt:2: a link to a missing screen: nowhere",
        "0-index.txt:3: a link to a missing screen: 9",
        "1-a.txt:1: same-as comes back to itself",
        "2-b.txt:1: same-as comes back to itself",
        "3-c.txt:1: same-as names a missing screen: 99",
    };
    EXPECT_EQ(texts, want);
}

// The screens hold the awkward shapes: a blank line, inner blanks, a run of 40 hyphens, lines that
// fill all 80 columns, one of them with 79 leading blanks, and a screen with nothing in it. Number
// 7 has no text of its own and must read back as screen 3.
TEST(HelpEncode, EveryScreenReadsBackAsItWasWritten) {
    HelpBook book;
    book.screens[0] = {{{3, 2, 0, 5}}, {"  Index", "", "----------------------------------------", "x  y    z"}};
    book.screens[3] = {{}, {std::string(80, '='), "a", std::string(79, ' ') + "!"}};
    book.screens[4] = {};
    book.same_as[7] = 3;
    HelpFile f;
    ASSERT_TRUE(f.open(std::make_unique<MemoryHelpBlocks>(encode_help_file(book))));
    for (const auto& [number, screen] : book.screens) {
        SCOPED_TRACE(number);
        const HelpScreen got = f.screen(number, 80, 22);
        EXPECT_EQ(got.lines, screen.lines);
        EXPECT_EQ(got.topics, screen.topics);
    }
    EXPECT_EQ(f.screen(7, 80, 22).lines, book.screens[3].lines);
    // Numbers without a screen show an empty one.
    for (std::uint16_t n : {1, 2, 5, 6}) EXPECT_TRUE(f.screen(n, 80, 22).lines.empty()) << n;
}

// A run is written as three symbols: 0, the count and the character. Three equal characters would
// gain nothing and stay as they are, while five hyphens become 0, 5, '-'. The symbol 10 stands
// between lines and not after the last, so two empty lines give a single 10 and no lines give
// nothing.
TEST(HelpEncode, RunsForFourOrMoreEqualCharacters) {
    EXPECT_EQ(help_symbols({"---", "-----x"}),
              (std::vector<std::uint16_t>{'-', '-', '-', 10, 0, 5, '-', 'x'}));
    EXPECT_EQ(help_symbols({"", ""}), std::vector<std::uint16_t>{10});
    EXPECT_TRUE(help_symbols({}).empty());
}

// The depth of each leaf of a file's decoding tree.
std::map<int, int> leaf_depths(const std::vector<std::uint8_t>& file) {
    // The word at offset 4 is the byte size of the tree, which starts at offset 6 as pairs of
    // 16-bit words, four bytes a pair. A word of zero or more is a leaf holding its symbol; a
    // negative word is minus the index of the next pair. Pair 0 is the root, so no branch needs to
    // point to it and 0 is free to be a symbol.
    const std::size_t n = get_u16(file.data() + 4);
    std::map<int, int> depth;
    // Leaves in the root pair have depth 1, which is the number of bits in their code.
    std::vector<std::pair<std::size_t, int>> todo{{0, 1}};
    while (!todo.empty()) {
        auto [pair, d] = todo.back();
        todo.pop_back();
        for (int side = 0; side < 2; ++side) {
            const auto w = static_cast<std::int16_t>(get_u16(file.data() + 6 + 4 * pair + 2 * side));
            if (w >= 0)
                depth[w] = d;
            else if (4 * static_cast<std::size_t>(-w) < n)
                todo.emplace_back(static_cast<std::size_t>(-static_cast<int>(w)), d + 1);
        }
    }
    return depth;
}

TEST(HelpEncode, FrequentSymbolsGetTheShorterCodes) {
    HelpBook book;
    // e 11 times, t 6, blank 4, new line 3, q and z once.
    book.screens[0] = {{}, {"etetetetet", "e e e e e", "etq", "z"}};
    // Neighbours in frequency may share a code length, so they are compared with "at most"; only e
    // against q, 11 to 1, must be strictly shorter. The call to at() throws when a symbol has no
    // leaf, so a missing symbol fails the test too.
    const std::map<int, int> depth = leaf_depths(encode_help_file(book));
    EXPECT_LE(depth.at('e'), depth.at('t'));
    EXPECT_LE(depth.at('t'), depth.at(' '));
    EXPECT_LT(depth.at('e'), depth.at('q'));
    EXPECT_LE(depth.at(' '), depth.at('z'));
    // One symbol alone still takes one bit.
    HelpBook one;
    one.screens[0] = {{}, {"a"}};
    EXPECT_EQ(leaf_depths(encode_help_file(one)).at('a'), 1);
    HelpFile f;
    ASSERT_TRUE(f.open(std::make_unique<MemoryHelpBlocks>(encode_help_file(one))));
    EXPECT_EQ(f.screen(0, 80, 22).lines, std::vector<std::string>{"a"});
}

// Runs the real program, so exit status, output and files left behind are all checked from
// outside.
TEST(Zelhelp, BuildsTheFileOrNamesEveryProblemAndWritesNothing) {
    ScratchDir dir;
    dir.make_dir("good");
    dir.write_file("good/000-index.txt", "Index\n[[Ready|ready]]\n");
    dir.write_file("good/126-ready.txt", "READY\n");
    // A file without the .txt extension is passed over silently, whereas notes.txt further down is
    // reported as a bad source name.
    dir.write_file("good/README.md", "not a source\n");
    const std::string zelhelp = program_path("zelhelp");
    SessionResult r = Session::run_program(zelhelp, {dir.path("good"), dir.path("OUT.HLP")}, dir.root());
    EXPECT_EQ(r.exit_status, 0) << r.output;
    EXPECT_EQ(r.output, "");
    HelpFile f;
    ASSERT_TRUE(f.open(open_help_blocks(dir.path("OUT.HLP"))));
    EXPECT_EQ(f.screen(126, 80, 22).lines, std::vector<std::string>{"READY"});
    // This listing must be taken before the directory "bad" is made, or that would appear in it.
    EXPECT_EQ(dir.names(), (std::vector<std::string>{"OUT.HLP", "good"})) << "no temporary file is left";

    dir.make_dir("bad");
    // One run must report the wide line, the missing link and the bad file name together, so a
    // parse problem in a source does not stop its links from being checked.
    dir.write_file("bad/000-index.txt", "Index\n[[Gone|gone]]\n" + std::string(90, 'x') + "\n");
    dir.write_file("bad/notes.txt", "x\n");
    r = Session::run_program(zelhelp, {dir.path("bad"), dir.path("BAD.HLP")}, dir.root());
    EXPECT_EQ(r.exit_status, 1);
    EXPECT_NE(r.output.find("bad/000-index.txt:3: the line is 90 characters wide"), std::string::npos) << r.output;
    EXPECT_NE(r.output.find("bad/000-index.txt:2: a link to a missing screen: gone"), std::string::npos) << r.output;
    EXPECT_NE(r.output.find("bad/notes.txt: not a help source name"), std::string::npos) << r.output;
    EXPECT_FALSE(dir.exists("BAD.HLP"));

    // A refused build leaves an earlier file as it was.
    r = Session::run_program(zelhelp, {dir.path("bad"), dir.path("OUT.HLP")}, dir.root());
    EXPECT_EQ(r.exit_status, 1);
    HelpFile again;
    EXPECT_TRUE(again.open(open_help_blocks(dir.path("OUT.HLP"))));

    struct Usage {
        std::vector<std::string> args;
        int status;
    };
    // A wrong number of arguments, here none, one or three, exits with 2, apart from the 1 of a
    // refused build. Asking for help exits with 0, and the usage line is printed in both
    // situations.
    for (const Usage& u : {Usage{{}, 2}, Usage{{"only-one"}, 2}, Usage{{"a", "b", "c"}, 2}, Usage{{"--help"}, 0}}) {
        r = Session::run_program(zelhelp, u.args, dir.root());
        EXPECT_EQ(r.exit_status, u.status);
        EXPECT_NE(r.output.find("usage: zelhelp SOURCE-DIR OUTPUT"), std::string::npos) << r.output;
    }
}

}  // namespace
}  // namespace zel::testing
