/*
 * Runs the line editor on scripted keys over a test display and checks what it leaves behind. A
 * test queues its keys first and then starts the edit. If a key ends the edit, the test looks at
 * the text, the result and the beeps; if the keys run out first, waits() returns true and the test
 * reads the screen, mode and cursor as they stand at the wait. Cell contents, calculation and
 * pointing are reached through the hooks in interaction.edit_hooks, which a test fills in when it
 * needs them; keys whose hook is unset beep.
 */
#include "ui/line_edit.h"

#include <gtest/gtest.h>

#include "ui/interaction.h"
#include "ui/help_contexts.h"
#include "ui_fixture.h"

namespace zel {
namespace {

using testing::UiFixture;

struct LineEdit : UiFixture {
    LineEditResult edit(std::string& text, std::size_t cursor, std::size_t size, bool ready, bool command_keys) {
        s.set_write_position(0, 1);
        return line_edit(interaction, text, cursor, size, ready, command_keys);
    }
};

struct KeyCase {
    const char* what;
    std::string start;
    std::size_t cursor;
    // One more than the number of characters the line may hold: 241 allows 240, and 10 allows 9.
    std::size_t size;
    // With ready set, movement keys can end the edit; without it UP, PGDN and the like beep. With
    // command_keys also set, '/' and GOTO end the edit on an empty line.
    bool ready, command_keys;
    const char* keys;
    bool accepted;
    std::string text;
    // The key that ended the edit, which tells the caller what to do next.
    std::uint8_t last_key;
    int beeps;
};

// Has to stand above kKeyCases: both are filled at program start in the order of definition, and
// the table copies this string.
const std::string k240(240, 'x');

// A row with ready set and no starting text begins as a READY entry, where LEFT ends the edit;
// with a starting text it begins in EDIT, where LEFT moves the cursor. In the row for big steps
// the cursor goes from 12 to 7, and to 8 after the 1; then to 3 and 0, and to 1 after the 2; then
// to 6, 11 and 14, the end, where 16 would be too far.
const KeyCase kKeyCases[] = {
    {"typing inserts at the cursor", "", 0, 241, true, true, "abc~", true, "abc", key::Enter, 0},
    {"typing in the middle", "ac", 1, 241, false, false, "b~", true, "abc", key::Enter, 0},
    {"the 241st character beeps", k240, 240, 241, true, true, "y~", true, k240, key::Enter, 1},
    {"a size-10 answer holds 9", "12345678", 8, 10, false, false, "9X~", true, "123456789", key::Enter, 1},
    {"Backspace deletes left of the cursor", "abc", 3, 241, false, false, "{BS}~", true, "ab", key::Enter, 0},
    {"Backspace at the start beeps", "abc", 0, 241, false, false, "{BS}~", true, "abc", key::Enter, 1},
    {"DEL deletes at the cursor", "abc", 0, 241, false, false, "{DEL}~", true, "bc", key::Enter, 0},
    {"DEL at the end beeps", "abc", 3, 241, false, false, "{DEL}~", true, "abc", key::Enter, 1},
    {"DEL on an empty text beeps", "", 0, 241, false, false, "{DEL}~", true, "", key::Enter, 1},
    {"cursor keys in EDIT", "abc", 3, 241, false, false, "{HOME}x{END}y{LEFT}{LEFT}z~", true, "xabzcy", key::Enter, 0},
    {"LEFT and HOME at the start beep", "abc", 0, 241, false, false, "{LEFT}{HOME}~", true, "abc", key::Enter, 2},
    {"RIGHT and END at the end beep", "abc", 3, 241, false, false, "{RIGHT}{END}~", true, "abc", key::Enter, 2},
    {"big left and right go 5 and stop at the ends", "abcdefghijkl", 12, 241, false, false,
     "{BIGLEFT}1{BIGLEFT}{BIGLEFT}2{BIGRIGHT}{BIGRIGHT}{BIGRIGHT}3~", true, "2abcdefg1hijkl3", key::Enter, 0},
    {"big left at the start beeps", "abc", 0, 241, false, false, "{BIGLEFT}{TAB}~", true, "abc", key::Enter, 1},
    {"Esc clears a text and editing goes on", "abc", 3, 241, true, true, "{ESC}x~", true, "x", key::Enter, 0},
    {"Esc on an empty text cancels", "", 0, 241, true, true, "{ESC}", false, "", key::Esc, 0},
    {"two Esc cancel a text", "ab", 2, 241, false, false, "{ESC}{ESC}", false, "", key::Esc, 0},
    {"an arrow ends a label", "", 0, 241, true, true, "ab{LEFT}", true, "ab", key::Left, 0},
    {"an arrow ends a number", "", 0, 241, true, true, "12{RIGHT}", true, "12", key::Right, 0},
    {"HOME ends an empty line", "", 0, 241, true, true, "{HOME}", true, "", key::Home, 0},
    {"PGDN ends an entry", "", 0, 241, true, false, "q{PGDN}", true, "q", key::PgDn, 0},
    {"UP ends an edit in EDIT mode", "abc", 3, 241, true, true, "{LEFT}x{UP}", true, "abxc", key::Up, 0},
    {"movement keys beep without the READY flag", "abc", 3, 241, false, false, "{UP}{PGDN}{WINDOW}~", true, "abc",
     key::Enter, 3},
    {"after EDIT toggles to READY the cursor keys beep", "abc", 3, 241, false, false, "{EDIT}{LEFT}x~", true,
     "abcx", key::Enter, 1},
    {"/ on an empty line is a command key", "", 0, 241, true, true, "/", true, "", '/', 0},
    {"GOTO on an empty line", "", 0, 241, true, true, "{GOTO}", true, "", key::Goto, 0},
    {"GRAPH, TABLE, QUERY on an empty line", "", 0, 241, true, true, "{QUERY}", true, "", key::Query, 0},
    {"/ is typed after text", "", 0, 241, true, true, "a/~", true, "a/", key::Enter, 0},
    {"GOTO after text beeps", "", 0, 241, true, true, "a{GOTO}{GRAPH}{TABLE}~", true, "a", key::Enter, 3},
    {"without the command-key flag / is typed", "", 0, 241, true, false, "/~", true, "/", key::Enter, 0},
    {"without the command-key flag GOTO beeps", "", 0, 241, true, false, "{GOTO}~", true, "", key::Enter, 1},
    {"CALC on an empty line ends the edit", "", 0, 241, true, true, "{CALC}", true, "", key::Calc, 0},
    {"CALC without its hook beeps", "", 0, 241, true, true, "1+2{CALC}~", true, "1+2", key::Enter, 1},
    {"CALC without the READY flag beeps", "", 0, 241, false, false, "{CALC}~", true, "", key::Enter, 1},
    {"EDIT without its hook beeps", "", 0, 241, true, true, "{EDIT}~", true, "", key::Enter, 1},
    {"other control keys beep", "", 0, 241, false, false, "{NAME}{ABS}~", true, "", key::Enter, 2},
    {"an operator before an arrow, no POINT hook: beep", "", 0, 241, true, true, "+{RIGHT}~", true, "+",
     key::Enter, 1},
    {"an operator not at the cursor: the arrow ends the edit", "1+2", 2, 241, true, true, "{UP}", true, "1+2",
     key::Up, 0},
    {"a label ending in an operator: the arrow ends it", "", 0, 241, true, true, "a+{RIGHT}", true, "a+",
     key::Right, 0},
};

TEST_F(LineEdit, KeyTable) {
    for (const KeyCase& c : kKeyCases) {
        SCOPED_TRACE(c.what);
        // Rows share one keyboard and one display, so keys left by a failed row and beeps already
        // counted must go before the next row.
        kb.keys.clear();
        d.beeps = 0;
        std::string keys_text = c.keys;
        // {TAB} is the raw Tab key, another big right
        if (auto p = keys_text.find("{TAB}"); p != std::string::npos) keys_text.replace(p, 5, "\t");
        script(keys_text);
        std::string text = c.start;
        LineEditResult r{};
        // Running out of keys means the row's last key did not end the edit. The whole table stops
        // there, since r would hold no result to compare.
        ASSERT_FALSE(waits([&] { r = edit(text, c.cursor, c.size, c.ready, c.command_keys); }));
        EXPECT_EQ(r.accepted, c.accepted);
        EXPECT_EQ(text, c.text);
        EXPECT_EQ(r.last_key, c.last_key);
        EXPECT_EQ(d.beeps, c.beeps);
        // An edit that ended too early shows up here, as keys nobody read.
        EXPECT_TRUE(kb.keys.empty());
    }
}

TEST_F(LineEdit, NoOperationWritesPastTheSize) {
    // A starting text longer than the size is cut; typing at every place beeps.
    std::string text(300, 'a');
    // The cursor given, 300, also lies past the cut text of 240 characters. The b at the start and
    // the c at the end each meet a full line and beep.
    script("{HOME}b{END}c~");
    edit(text, 300, 241, false, false);
    EXPECT_EQ(text, std::string(240, 'a'));
    EXPECT_EQ(d.beeps, 2);
}

struct ModeCase {
    bool ready;
    const char* keys;
    // The mode field is five characters wide, so "EDIT " carries a blank.
    const char* mode;
    int help;  // -1: left as it was
};

TEST_F(LineEdit, ModeFollowsTheTextAndEditIsSticky) {
    // "1{BS}" falls back to READY because the text is empty, but "1{EDIT}{BS}" stays in EDIT with
    // an equally empty text. Only a second EDIT lets the text choose the mode again.
    const ModeCase cases[] = {
        {true, "", "READY", kHelpReady},
        {true, "a", "LABEL", kHelpLabel},
        {true, " 4", "LABEL", kHelpLabel},
        {true, "1", "VALUE", kHelpValue},
        {true, "@", "VALUE", kHelpValue},
        {true, "1{BS}", "READY", kHelpReady},
        {true, "ab{ESC}", "READY", kHelpReady},
        {true, "1{EDIT}", "EDIT ", kHelpEdit},
        {true, "1{EDIT}{EDIT}", "VALUE", kHelpValue},
        {true, "a{EDIT}{EDIT}", "LABEL", kHelpLabel},
        {true, "1{EDIT}{BS}", "EDIT ", kHelpEdit},
        {true, "1{EDIT}{ESC}", "EDIT ", kHelpEdit},
        {false, "", "EDIT ", -1},
        {false, "{EDIT}", "READY", -1},
        {false, "{EDIT}{EDIT}", "EDIT ", -1},
    };
    for (const ModeCase& c : cases) {
        SCOPED_TRACE(c.keys);
        kb.keys.clear();
        // A known value to compare with: rows with help -1 must leave it alone, as a prompt keeps
        // its own help context.
        interaction.help_context = 7;
        script(c.keys);
        std::string text;
        // These scripts have no ending key, so the mode is read while the editor waits for more.
        ASSERT_TRUE(waits([&] { edit(text, 0, 241, c.ready, true); }));
        EXPECT_EQ(mode_shown(), c.mode);
        EXPECT_EQ(interaction.help_context, c.help < 0 ? 7 : c.help);
    }
}

TEST_F(LineEdit, StartsInEditWithTextAndTheReadyFlag) {
    std::string text = "456abc";
    ASSERT_TRUE(waits([&] { edit(text, 3, 241, true, true); }));
    // The text starts with a digit, yet the mode is not VALUE: a line that already has text is
    // being edited, not entered.
    EXPECT_EQ(mode_shown(), "EDIT ");
    EXPECT_EQ(d.cursor_col, 3);
    EXPECT_EQ(d.cursor_row, 1);
}

TEST_F(LineEdit, EditKeyLoadsTheCellIntoAnEmptyLine) {
    int calls = 0;
    interaction.edit_hooks.cell_contents = [&] {
        ++calls;
        return std::string("+A1*2");
    };
    // On an empty READY line HOME would end the edit. That it moves the cursor here shows that
    // EDIT changed the mode as well as loading the text.
    script("{EDIT}{HOME}{DEL}3~");
    std::string text;
    LineEditResult r = edit(text, 0, 241, true, true);
    EXPECT_TRUE(r.accepted);
    EXPECT_EQ(text, "3A1*2");  // EDIT mode: HOME and DEL edit the line
    EXPECT_EQ(calls, 1);
}

// A cell longer than 240 characters is loaded whole: the line grows to
// hold it, is full (a typed character beeps), and a character deleted makes
// room for one typed.
TEST_F(LineEdit, EditKeyLoadsALongCellWhole) {
    interaction.edit_hooks.cell_contents = [] { return std::string(400, 'q'); };
    script("{EDIT}z{BS}zy~");
    std::string text;
    const LineEditResult r = edit(text, 0, 241, true, true);
    // The size grows from 241 to 401, which 400 characters fill. The first z beeps, Backspace
    // leaves 399, the second z fits, and y beeps again.
    EXPECT_EQ(text, std::string(399, 'q') + "z");
    EXPECT_EQ(d.beeps, 2);
    EXPECT_EQ(r.size, 401u);
}

TEST_F(LineEdit, EditKeyBeepsWhenTheCellHasNoText) {
    // An empty optional means that there is nothing to load: the line keeps its size of 241 and
    // stays in READY.
    interaction.edit_hooks.cell_contents = [] { return std::optional<std::string>(); };
    script("{EDIT}~");
    std::string text;
    const LineEditResult r = edit(text, 0, 241, true, true);
    EXPECT_EQ(text, "");
    EXPECT_EQ(d.beeps, 1);
    EXPECT_EQ(r.size, 241u);
    EXPECT_EQ(mode_shown(), "READY");
}

TEST_F(LineEdit, EditKeyOnATextTogglesWithoutAskingForTheCell) {
    int calls = 0;
    interaction.edit_hooks.cell_contents = [&] {
        ++calls;
        return std::string("x");
    };
    // The first EDIT makes LEFT a cursor key instead of the end of the label, and the second
    // toggles back. The hook is asked only when the line is empty.
    script("ab{EDIT}{LEFT}{EDIT}~");
    std::string text;
    edit(text, 0, 241, true, true);
    EXPECT_EQ(calls, 0);
    EXPECT_EQ(text, "ab");
}

TEST_F(LineEdit, CalcReplacesAValueByItsResult) {
    std::string seen;
    interaction.edit_hooks.calc = [&](std::string_view t) -> std::optional<std::string> {
        seen = std::string(t);
        return std::string("7");
    };
    script("+3+4{CALC}");
    std::string text;
    // CALC ends the edit only on an empty line. Here the result replaces the text and the editor
    // waits on in EDIT, with the cursor behind the 7.
    ASSERT_TRUE(waits([&] { edit(text, 0, 241, true, true); }));
    EXPECT_EQ(seen, "3+4");  // the leading + is dropped
    EXPECT_EQ(line(1), "7");
    EXPECT_EQ(mode_shown(), "EDIT ");
    EXPECT_EQ(d.cursor_col, 1);
}

TEST_F(LineEdit, CalcOnAFailingFormulaOrALabelBeepsAndKeepsTheText) {
    int calls = 0;
    interaction.edit_hooks.calc = [&](std::string_view) -> std::optional<std::string> {
        ++calls;
        return std::nullopt;
    };
    script("1+{CALC}~");
    std::string text;
    edit(text, 0, 241, true, true);
    EXPECT_EQ(text, "1+");
    // The hook was asked once and gave no result, so the text stays and the key beeps.
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(d.beeps, 1);

    script("abc{CALC}~");
    // The text is edited in place, so the "1+" of the first half would otherwise be the second
    // edit's starting text and put it in EDIT mode.
    text.clear();
    edit(text, 0, 241, true, true);
    EXPECT_EQ(text, "abc");
    // Still 1: a label beeps without the hook being asked. The beeps below count both halves.
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(d.beeps, 2);
}

TEST_F(LineEdit, CalcResultIsCutToTheSize) {
    // Twenty digits come back for a line of size 10, so nine are kept.
    interaction.edit_hooks.calc = [](std::string_view) -> std::optional<std::string> { return std::string(20, '9'); };
    script("1{CALC}~");
    std::string text;
    edit(text, 0, 10, true, false);
    EXPECT_EQ(text, std::string(9, '9'));
}

// Installs a pointing hook that gives a prepared answer and records each call, so these tests
// check the editor's side of pointing without a worksheet.
struct PointFixture : LineEdit {
    std::vector<std::uint8_t> first_keys;
    std::vector<int> write_cols;
    // The address and the key that ended pointing; empty when pointing was left with Esc.
    std::optional<PointAnswer> answer;
    void SetUp() override {
        // The hook reads answer when it is called, so a test may set it after SetUp and change it
        // between edits.
        interaction.edit_hooks.point = [this](std::uint8_t k) {
            first_keys.push_back(k);
            write_cols.push_back(s.write_col());
            return answer;
        };
    }
};

TEST_F(PointFixture, AnOperatorBeforeAMovementKeyStartsPointing) {
    struct Case {
        const char* keys;
        std::optional<PointAnswer> answer;
        std::string text;
        std::uint8_t first_key;
        std::uint8_t last_key;
    };
    // Enter as the ending key adds the address and ends the edit, so the first script needs no ~
    // of its own. Any other ending key is typed behind the address and editing goes on: + and UP
    // with $B$4 and '*' give "+$B$4*", and the 2 follows.
    const Case cases[] = {
        {"+{RIGHT}", PointAnswer{"B1", key::Enter}, "+B1", key::Right, key::Enter},
        {"+{UP}2~", PointAnswer{"$B$4", '*'}, "+$B$4*2", key::Up, key::Enter},
        {"@SUM({DOWN}~", PointAnswer{"A2..A5", ')'}, "@SUM(A2..A5)", key::Down, key::Enter},
        {"1,{HOME}~", PointAnswer{"A1", ')'}, "1,A1)", key::Home, key::Enter},
        {"+{LEFT}5~", std::nullopt, "+5", key::Left, key::Enter},  // Esc: nothing appended
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.keys);
        first_keys.clear();
        write_cols.clear();
        answer = c.answer;
        script(c.keys);
        std::string text;
        LineEditResult r = edit(text, 0, 241, true, true);
        EXPECT_TRUE(r.accepted);
        EXPECT_EQ(text, c.text);
        EXPECT_EQ(r.last_key, c.last_key);
        // One call for each script: the characters typed after the address must not start pointing
        // again. The check also protects the index below.
        ASSERT_EQ(first_keys.size(), 1u);
        EXPECT_EQ(first_keys[0], c.first_key);
    }
}

TEST_F(PointFixture, PointingGetsTheCursorColumnAndTheModeComesBack) {
    answer = PointAnswer{"C3", '+'};
    script("+{RIGHT}");
    std::string text;
    s.set_write_position(10, 1);
    // Calls line_edit directly because edit() would move the line back to column 0. Starting at
    // column 10, the cursor stands at 11 after the '+', and the hook must find the write position
    // there.
    ASSERT_TRUE(waits([&] { line_edit(interaction, text, 0, 241, true, true); }));
    ASSERT_EQ(write_cols.size(), 1u);
    EXPECT_EQ(write_cols[0], 11);
    EXPECT_EQ(text, "+C3+");
    EXPECT_EQ(mode_shown(), "VALUE");
}

TEST_F(PointFixture, AnAddressThatDoesNotFitIsNotAppended) {
    answer = PointAnswer{"ABC12", key::Enter};
    script("1+{RIGHT}");
    std::string text;
    // Size 6 holds five characters, and "1+" with "ABC12" would need seven. The address is dropped
    // whole, not cut, but the Enter that ended pointing still ends the edit.
    LineEditResult r = edit(text, 0, 6, true, true);
    EXPECT_TRUE(r.accepted);
    EXPECT_EQ(text, "1+");
    EXPECT_EQ(d.beeps, 1);
}

TEST_F(PointFixture, NoPointingWithoutTheReadyFlag) {
    answer = PointAnswer{"B1", key::Enter};
    // The '+' stands before the cursor as in the tests above; without the READY flag the arrow
    // just beeps and the hook is not called.
    script("+{RIGHT}~");
    std::string text;
    edit(text, 0, 241, false, false);
    EXPECT_TRUE(first_keys.empty());
    EXPECT_EQ(text, "+");
    EXPECT_EQ(d.beeps, 1);
}

TEST_F(LineEdit, WindowScrollsToKeepTheCursorVisible) {
    // An answer of size 30 from column 60: the rest of the line, 20 characters, is visible.
    d.put_char(1 * 80 + 59, 'Z', 0);
    // The Z just left of the line shows that scrolling writes nothing before the starting column.
    // With 25 characters in 20 cells the first one visible is 25 - 19 = 6, and the cursor takes
    // the last cell.
    std::string typed = "abcdefghijklmnopqrstuvwxy";  // 25 characters
    script(typed);
    std::string text;
    s.set_write_position(60, 1);
    ASSERT_TRUE(waits([&] { line_edit(interaction, text, 0, 30, false, false); }));
    // cursor at the end: the last 19 characters and the cursor's cell
    EXPECT_EQ(line(1).substr(59), "Z" + typed.substr(6));
    EXPECT_EQ(d.cursor_col, 79);

    kb.keys.clear();
    script("{HOME}");
    text = typed;
    s.set_write_position(60, 1);
    // Starts with the cursor at the end, so the line is already scrolled when HOME comes and has
    // to scroll back to its first 20 characters.
    ASSERT_TRUE(waits([&] { line_edit(interaction, text, 25, 30, false, false); }));
    EXPECT_EQ(line(1).substr(59), "Z" + typed.substr(0, 20));
    EXPECT_EQ(d.cursor_col, 60);
}

TEST_F(LineEdit, LongEntryShowsItsTailOnAnEightyColumnLine) {
    std::string typed(100, 'a');
    // Neighbouring letters differ, so a tail that is off by one column cannot pass.
    for (int i = 0; i < 100; ++i) typed[i] = static_cast<char>('a' + i % 26);
    script(typed);
    std::string text;
    ASSERT_TRUE(waits([&] { edit(text, 0, 241, true, true); }));
    // The cursor needs one of the 80 columns, which leaves 79 characters: 100 - 79 = 21 is the
    // first one shown.
    EXPECT_EQ(line(1), typed.substr(21));
    EXPECT_EQ(d.cursor_col, 79);
}

// Ctrl-Break comes as Esc with the mode set to EDIT: the first Esc clears the
// text and the second, still pending, cancels the line, READY entry or not.
TEST_F(LineEdit, CtrlBreakCancelsTheLine) {
    for (bool ready : {true, false}) {
        // An empty text needs one Esc to cancel, a typed one needs two; a single Ctrl-Break has to
        // be enough for both.
        for (const char* typed : {"abc", ""}) {
            SCOPED_TRACE(std::string(ready ? "READY flag, " : "prompt, ") + "typed '" + typed + "'");
            kb.keys.clear();
            // Each round ends with the break still pending, so without this the next edit would be
            // cancelled before its first key.
            keys.clear_break_pending();
            script(std::string(typed) + "{BREAK}x~");
            std::string text;
            LineEditResult r = edit(text, 0, 241, ready, ready);
            EXPECT_FALSE(r.accepted);
            EXPECT_EQ(text, "");
            EXPECT_TRUE(keys.break_pending());
            EXPECT_EQ(kb.keys.size(), 2u);  // x and Enter were never read
        }
    }
}

TEST(ValueStart, Characters) {
    for (char c : std::string("+-@($#.0123456789")) EXPECT_TRUE(is_value_start(c)) << c;
    for (char c : std::string("aZ'\"^\\ /*&")) EXPECT_FALSE(is_value_start(c)) << c;
    // The two sets overlap but differ: '*' and '/' expect an operand without starting a value,
    // while '$' and '.' start a value without expecting an operand.
    for (char c : std::string("(+-*/^=><#,")) EXPECT_TRUE(expects_operand(c)) << c;
    for (char c : std::string("1A)$.&")) EXPECT_FALSE(expects_operand(c)) << c;
    // The loops above never reach a terminating zero. It needs its own check because a search such
    // as strchr finds '\0' at the end of its own list.
    EXPECT_FALSE(is_value_start('\0'));
    EXPECT_FALSE(expects_operand('\0'));
}

}  // namespace
}  // namespace zel
