/*
 * Checks scripted input in two stages: parse_script turns text into a list of ScriptItems, and
 * ScriptKeyboard plays that list back as key presses. Text that is not a valid brace name is kept
 * as literal keys, not reported as an error. During playback peek has no side effects, while take
 * first carries out the snapshots and lock toggles in front of its key. The last test feeds the
 * parser pseudo-random bytes to check the range of the codes.
 */
#include "drivers/script_keyboard.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "drivers/raw_keys.h"

namespace zel {
namespace {

using Kind = ScriptItem::Kind;

std::vector<ScriptItem> keys(std::initializer_list<int> codes) {
    std::vector<ScriptItem> v;
    for (int c : codes) v.push_back({Kind::Key, static_cast<std::uint16_t>(c)});
    return v;
}
// The expected result for text that stands for itself: one key per byte. The unsigned loop
// variable keeps bytes from 0x80 up from turning into huge codes when they are widened to 16 bits.
std::vector<ScriptItem> literal(const std::string& s) {
    std::vector<ScriptItem> v;
    for (unsigned char c : s) v.push_back({Kind::Key, c});
    return v;
}

TEST(ScriptParse, EveryBraceNameIsOneKey) {
    const std::pair<const char*, int> names[] = {
        {"UP", 128},      {"DOWN", 129},    {"LEFT", 130},   {"RIGHT", 131},   {"HOME", 136},
        {"END", 137},     {"PGUP", 132},    {"PGDN", 133},   {"ESC", 27},      {"DEL", 141},
        {"BS", 8},        {"EDIT", 143},    {"NAME", 144},   {"ABS", 145},     {"GOTO", 146},
        {"WINDOW", 147},  {"QUERY", 148},   {"TABLE", 149},  {"CALC", 150},    {"GRAPH", 151},
        {"HELP", 142},    {"BREAK", 138},   {"BIGLEFT", 134}, {"BIGRIGHT", 135}, {"STEP", 152},
        {"TILDE", '~'},   {"LBRACE", '{'},  {"RBRACE", '}'}, {"ALT-A", 162},   {"ALT-M", 174},
        {"ALT-Z", 187},   {"RAW 0", 0},     {"RAW 255", 255}, {"RAW 7", 7},    {"RAW   013", 13},
    };
    for (const auto& [name, code] : names) {
        std::string lower = name;
        for (char& c : lower) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        std::string mixed = lower;
        // Only the first letter is raised, so "UP" is tried as "UP", "up" and "Up", and the code
        // must be the same for each.
        mixed[0] = static_cast<char>(std::toupper(static_cast<unsigned char>(mixed[0])));
        for (const std::string& spelling : {std::string(name), lower, mixed})
            EXPECT_EQ(parse_script("{" + spelling + "}"), keys({code})) << spelling;
    }
}

TEST(ScriptParse, CharactersTildeLineEndsAndItems) {
    struct Case {
        const char* what;
        std::string script;
        std::vector<ScriptItem> items;
    };
    std::vector<ScriptItem> locks_and_snap = {
        {Kind::CapsLock, 0}, {Kind::NumLock, 0}, {Kind::ScrollLock, 0}, {Kind::Snap, 0}, {Kind::Key, 'x'}};
    // The first brace cannot begin a name, since another brace follows it, so it stays a literal
    // key and the parser starts afresh at the second one.
    std::vector<ScriptItem> brace_then_up = keys({'{', raw::Up});
    std::vector<ScriptItem> raw256 = literal("{RAW 256}");
    // A character found in the code page becomes 256 plus its byte, which keeps it apart from the
    // raw codes 0 to 255: 0x82 gives 386. One that is not found gives a single NotAKey, however
    // many bytes it took. In the malformed case the literal is split because "\xFFa" would be read
    // as one longer hex escape.
    const Case cases[] = {
        {"plain characters", "a1/ Z", literal("a1/ Z")},
        {"tilde is Enter", "ab~", keys({'a', 'b', 13})},
        {"line ends are ignored", "a\r\nb\n\nc", literal("abc")},
        {"a tab is the Tab key", "\t", keys({9})},
        {"control bytes are their raw codes", std::string("\x1b\x08", 2), keys({27, 8})},
        {"lock and snapshot items", "{CapsLock}{NUMLOCK}{scrolllock}{snap}x", locks_and_snap},
        {"RAW 256 is literal text", "{RAW 256}", raw256},
        {"RAW without a number", "{RAW}", literal("{RAW}")},
        {"RAW with text", "{RAW 1x}", literal("{RAW 1x}")},
        {"RAW with a huge number", "{RAW 99999999999}", literal("{RAW 99999999999}")},
        {"unknown name is literal", "{FOO}~", keys({'{', 'F', 'O', 'O', '}', 13})},
        {"ALT- with a digit is literal", "{ALT-1}", literal("{ALT-1}")},
        {"unclosed brace is literal", "a{UP", literal("a{UP")},
        {"brace before a name", "{{UP}", brace_then_up},
        {"lone closing brace", "}", literal("}")},
        {"a line end inside braces", "{U\nP}", keys({'{', 'U', 'P', '}'})},
        {"name too long for a brace", "{UPUPUPUPUPUPUPUPUP}", literal("{UPUPUPUPUPUPUPUPUP}")},
        {"UTF-8 character with a code page byte", "\xC3\xA9\xE2\x96\x88", keys({256 + 0x82, 256 + 0xDB})},
        {"UTF-8 character without one", "\xE2\x82\xAC", keys({raw::NotAKey})},
        {"malformed UTF-8", "\xFF" "a", keys({raw::NotAKey, 'a'})},
        {"empty script", "", {}},
    };
    for (const Case& c : cases) EXPECT_EQ(parse_script(c.script), c.items) << c.what;
}

TEST(ScriptKeyboard, PeekShowsTheNextKeyWithoutTakingIt) {
    ScriptKeyboard kb(parse_script("ab"));
    EXPECT_TRUE(kb.is_scripted());
    EXPECT_EQ(kb.peek(6), 'a');
    EXPECT_EQ(kb.peek(6), 'a');
    EXPECT_EQ(kb.take(6), 'a');
    EXPECT_EQ(kb.peek(6), 'b');
    EXPECT_EQ(kb.take(6), 'b');
    // The end of the script looks like an idle keyboard to peek; only a take ends the run.
    EXPECT_EQ(kb.peek(6), kRawNone);
    EXPECT_TRUE(kb.used_up());
}

TEST(ScriptKeyboard, SnapshotsAreTakenWhenTheFollowingKeyIsTaken) {
    ScriptKeyboard kb(parse_script("a{SNAP}{SNAP}b{SNAP}"));
    int snaps = 0;
    kb.on_snapshot = [&] { ++snaps; };
    EXPECT_EQ(kb.take(6), 'a');
    EXPECT_EQ(snaps, 0);
    EXPECT_EQ(kb.peek(6), 'b');  // a peek looks past them and carries out nothing
    EXPECT_EQ(snaps, 0);
    EXPECT_EQ(kb.take(6), 'b');
    EXPECT_EQ(snaps, 2);
    // The trailing snapshot has no key after it, so it stays pending: peek reports no key and does
    // not carry it out.
    EXPECT_EQ(kb.peek(6), kRawNone);
    EXPECT_EQ(snaps, 2);
}

TEST(ScriptKeyboard, LockTogglesBeforeTheNextKeyAreReportedBeforeItsWait) {
    ScriptKeyboard kb(parse_script("{CAPSLOCK}{NUMLOCK}a{SNAP}{SCROLLLOCK}b{CAPSLOCK}"));
    // LockStates is {caps, scroll, num}.
    EXPECT_EQ(kb.locks(), (LockStates{true, false, true}));  // read before the wait for "a"
    EXPECT_EQ(kb.take(6), 'a');
    EXPECT_EQ(kb.locks(), (LockStates{true, false, true}));  // the snapshot stands in front
    // This take passes the snapshot with no on_snapshot hook set, which must be harmless, and then
    // toggles scroll lock before it returns the key.
    EXPECT_EQ(kb.take(6), 'b');
    // {SCROLLLOCK} came with "b"; the last {CAPSLOCK} shows at the next wait.
    EXPECT_EQ(kb.locks(), (LockStates{false, true, true}));
}

struct ScriptEnded {};

TEST(ScriptKeyboard, TakingAfterTheLastKeyEndsTheRun) {
    ScriptKeyboard kb(parse_script("x{SNAP}"));
    int snaps = 0, ends = 0;
    kb.on_snapshot = [&] { ++snaps; };
    kb.on_end = [&] {
        ++ends;
        // Throwing is how the test gets control back, since take has no key left to return and
        // without a hook it exits the process.
        throw ScriptEnded{};
    };
    EXPECT_EQ(kb.take(6), 'x');
    // The snapshot after "x" is carried out first and the end is reported after it, so a script
    // can finish with a picture of the last screen.
    EXPECT_THROW(kb.take(6), ScriptEnded);
    EXPECT_EQ(snaps, 1);
    EXPECT_EQ(ends, 1);
    EXPECT_THROW(kb.take(6), ScriptEnded);  // and again, should the program ask once more
}

TEST(ScriptKeyboard, WithoutAHookTheEndExitsWithZero) {
    // The exit happens in a child process, so the test program itself goes on.
    EXPECT_EXIT(
        {
            ScriptKeyboard kb(parse_script(""));
            kb.take(6);
        },
        ::testing::ExitedWithCode(0), "");
}

}  // namespace
}  // namespace zel

namespace zel {
namespace {

TEST(ScriptParse, AnyBytesGiveKeysWithinTheRawRange) {
    std::uint32_t seed = 99;
    // A fixed seed and unsigned arithmetic that wraps at 32 bits give the same strings on each
    // run, so a failure can be repeated.
    auto next = [&] { return seed = seed * 1664525u + 1013904223u; };
    const char pieces[] = "{}~RAW ALT-snap0129\n\xC3\xA9\xE2";
    for (int round = 0; round < 3000; ++round) {
        std::string s;
        const int n = static_cast<int>(next() % 40);
        // The pieces favour the braces, name letters and UTF-8 lead bytes that the parser reacts
        // to, which arbitrary bytes would seldom line up. The - 1 leaves out the terminating zero
        // of the array.
        for (int i = 0; i < n; ++i)
            s.push_back(next() % 2 ? pieces[next() % (sizeof pieces - 1)] : static_cast<char>(next()));
        for (const ScriptItem& item : parse_script(s)) {
            if (item.kind == ScriptItem::Kind::Key) {
                // The highest code page key is 256 + 255 = 511, and NotAKey has to fit below the
                // limit as well.
                ASSERT_LT(item.code, 512) << s;
            }
        }
    }
}

}  // namespace
}  // namespace zel
