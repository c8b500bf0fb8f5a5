/*
 * Checks the number, text and value prompts by feeding them scripted keys and comparing the
 * result, the beeps and the screen. waits() tells whether the prompt ran out of keys while still
 * wanting one: true lets a test look at the screen in the middle of a prompt, false means that the
 * prompt returned. The number prompt answers with an optional, while the other two return a bool
 * and write to the caller's variable on acceptance only. Value prompts depend on the evaluate and
 * format_general hooks, which the fixture sets up.
 */
#include "ui/prompts.h"

#include <gtest/gtest.h>

#include <map>

#include "base/restart.h"
#include "ui_fixture.h"

namespace zel {
namespace {

using testing::UiFixture;

struct Prompts : UiFixture {
    void SetUp() override {
        // A stand-in for compiling and evaluating a formula at A1.
        interaction.hooks.evaluate = [](std::string_view t) -> std::optional<double> {
            // std::less<> lets find() take the string_view directly, without building a
            // std::string.
            static const std::map<std::string, double, std::less<>> kValues = {
                {"7", 7}, {"2*3.5", 7}, {"@SQRT(4)", 2}, {"-1.5", -1.5}};
            auto it = kValues.find(t);
            // Any text outside the table counts as a formula that does not compile, which is how
            // the abc scripts get refused.
            if (it == kValues.end()) return std::nullopt;
            return it->second;
        };
        // Only 5, the number most value tests start from, has a proper form, so showing any other
        // value would put a ? on the screen.
        interaction.hooks.format_general = [](double v) { return v == 5 ? std::string("5") : std::string("?"); };
    }

    // The result is empty when the prompt is cancelled. An answer of 4 means by default that the
    // old value was kept.
    std::optional<int> margin(const char* keys, int current = 4) {
        script(keys);
        return prompt_number(interaction, "Default left margin (0..240): ", current, 0, 240, "Illegal left margin");
    }
};

TEST_F(Prompts, NumberShowsThePromptAndTheCurrentValue) {
    ASSERT_TRUE(waits([&] { margin(""); }));
    EXPECT_EQ(line(1), "Default left margin (0..240): 4");
    // The prompt text is 30 characters long, so the cursor stands on the first digit of the value
    // shown, not behind it.
    EXPECT_EQ(d.cursor_col, 30);
    EXPECT_EQ(d.cursor_row, 1);
    EXPECT_EQ(mode_shown(), "EDIT ");
}

TEST_F(Prompts, NumberRefusesAValueOutOfBoundsAndAsksAgainShowingTheOldValue) {
    ASSERT_TRUE(waits([&] { margin("300~"); }));
    EXPECT_EQ(line(24), "Illegal left margin");
    EXPECT_EQ(d.beeps, 1);

    kb.keys.clear();
    d.beeps = 0;
    // The second Enter only ends the message; the prompt then starts over with 4, not with the
    // refused 300.
    ASSERT_TRUE(waits([&] { margin("300~x~"); }));
    EXPECT_EQ(d.beeps, 2);  // the refusal, then x while the message waits
    EXPECT_EQ(line(24), "");
    EXPECT_EQ(line(1), "Default left margin (0..240): 4");
}

TEST_F(Prompts, NumberAnswers) {
    struct Case {
        const char* keys;
        std::optional<int> result;
        int beeps;
    };
    // A refusal takes three Enters in all: one to give the answer, one to end the message and one
    // to keep the old value.
    const Case cases[] = {
        {"~", 4, 0},                    // Enter keeps the value
        {"{ESC}", std::nullopt, 0},     // Esc cancels
        {"12~", 12, 0},
        {"240~", 240, 0},
        {"0~", 0, 0},
        {"a-{UP}5~", 5, 3},             // only a digit starts an answer
        {"300~~~", 4, 1},               // refused, then Enter keeps the old value
        {"300~{ESC}12~", 12, 1},        // Esc also ends the message
        {"241~~~", 4, 1},
        {"99999~~~", 4, 1},             // more than 16 bits
        {"5x~~~", 4, 1},                // something after the number
        {"5{BS}~~~", 4, 1},             // an empty answer
        {"1234567890~~~", 4, 2},        // the 10th character beeps, then refused
        {"5{ESC}{ESC}~", 4, 0},         // Esc in the answer goes back to the value
        {"5{ESC}{ESC}{ESC}", std::nullopt, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.keys);
        kb.keys.clear();
        d.beeps = 0;
        std::optional<int> r;
        ASSERT_FALSE(waits([&] { r = margin(c.keys); }));
        EXPECT_EQ(r, c.result);
        EXPECT_EQ(d.beeps, c.beeps);
        EXPECT_EQ(line(1), "");  // the panel is cleared
        // Each script must be used up exactly. With 300~~~, a prompt that returned one Enter too
        // early would leave a key behind.
        EXPECT_TRUE(kb.keys.empty());
    }
}

TEST_F(Prompts, NumberWithNegativeBoundsTakesASign) {
    // An answer starts with a digit, so the sign is put in front afterwards: 5, HOME and - give
    // -5.
    script("5{HOME}-~");
    EXPECT_EQ(prompt_number(interaction, "Offset: ", 0, -10, 10, "Bad offset"), -5);
    // This makes --5, which is no number. It is refused, the next Enter ends the message and the
    // last one keeps -3.
    script("5{HOME}--~~~");
    EXPECT_EQ(prompt_number(interaction, "Offset: ", -3, -10, 10, "Bad offset"), -3);
}

TEST_F(Prompts, TextShowsTheCurrentTextAndReplacesItOnEnter) {
    std::string legend = "old";
    // prompt_text takes no position and starts at the current write position, so each text test
    // sets it first.
    s.set_write_position(0, 1);
    // The cursor starts behind the old text, so three BS are needed to remove it before typing.
    script("{BS}{BS}{BS}new~");
    EXPECT_TRUE(prompt_text(interaction, "Enter legend for A-range: ", legend, 20, true));
    EXPECT_EQ(legend, "new");
}

TEST_F(Prompts, TextCancelledKeepsTheBuffer) {
    std::string legend = "old";
    s.set_write_position(0, 1);
    script("{ESC}{ESC}");
    EXPECT_FALSE(prompt_text(interaction, "Enter legend for A-range: ", legend, 20, true));
    EXPECT_EQ(legend, "old");
}

TEST_F(Prompts, TextClearsTheRestOfTheLineAndStartsEmptyWithoutShowCurrent) {
    std::string setup = "\\027";
    d.put_text(1 * 80 + 50, reinterpret_cast<const std::uint8_t*>("junk"), 4, 0);
    s.set_write_position(0, 1);
    script("ab");
    ASSERT_TRUE(waits([&] { prompt_text(interaction, "Setup: ", setup, 5, false); }));
    EXPECT_EQ(line(1), "Setup: ab");
    EXPECT_EQ(mode_shown(), "EDIT ");
    // No Enter was given, so the caller's string is still untouched while the prompt waits.
    EXPECT_EQ(setup, "\\027");
}

TEST_F(Prompts, TextHoldsSizeLessOneAndMovementKeysBeep) {
    std::string setup;
    s.set_write_position(0, 1);
    script("abcdef{UP}~");
    EXPECT_TRUE(prompt_text(interaction, "Setup: ", setup, 5, false));
    // Size 5 counts a closing zero, which leaves room for four characters.
    EXPECT_EQ(setup, "abcd");
    EXPECT_EQ(d.beeps, 3);  // e, f and UP
}

TEST_F(Prompts, TextIntoAFixedField) {
    // The current text ends at the zero, so the letters behind it must not appear. BS leaves ab,
    // and five more characters fill the 7 places: 2, 3 and 4 no longer fit.
    char field[8] = {'a', 'b', 'c', '\0', 'g', 'a', 'r', 'b'};
    s.set_write_position(0, 1);
    script("{BS}xyzw1234~");
    EXPECT_TRUE(prompt_text(interaction, "Title: ", std::span<char>(field), true));
    EXPECT_EQ(std::string(field), "abxyzw1");
    EXPECT_EQ(field[7], '\0');

    // Without a closing zero the text is read only as far as the field can hold it, 3 characters,
    // and Enter writes the zero into the last place.
    char unterminated[4] = {'q', 'q', 'q', 'q'};
    s.set_write_position(0, 1);
    script("~");
    EXPECT_TRUE(prompt_text(interaction, "Title: ", std::span<char>(unterminated), true));
    EXPECT_EQ(std::string(unterminated, 3), "qqq");
    EXPECT_EQ(unterminated[3], '\0');
}

TEST_F(Prompts, ValueAnswers) {
    struct Case {
        bool show_current;
        const char* keys;
        bool accepted;
        double number;
        int beeps;
    };
    // Esc on an empty answer goes back to the number if one was shown, which takes a third Esc to
    // leave. With show_current false there is nothing to go back to, so 9 and two Escs already
    // cancel.
    const Case cases[] = {
        {true, "~", true, 5, 0},                   // Enter keeps the number
        {true, "{ESC}", false, 5, 0},
        {true, "{UP}{CALC}7~", true, 7, 2},         // control keys beep
        {true, "2*3.5~", true, 7, 0},
        {true, "@SQRT(4)~", true, 2, 0},
        {true, "1{ESC}{ESC}{ESC}", false, 5, 0},  // Esc in the answer: back to the number, then out
        {true, "1{ESC}{ESC}~", true, 5, 0},
        {false, "-1.5~", true, -1.5, 0},
        {false, "{ESC}", false, 5, 0},
        {false, "9{ESC}{ESC}", false, 5, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.keys);
        kb.keys.clear();
        d.beeps = 0;
        double n = 5;
        bool r = false;
        script(c.keys);
        ASSERT_FALSE(waits([&] { r = prompt_value(interaction, "Step: ", n, 20, 1, c.show_current, true); }));
        EXPECT_EQ(r, c.accepted);
        EXPECT_EQ(n, c.number);
        EXPECT_EQ(d.beeps, c.beeps);
    }
}

TEST_F(Prompts, ValueShowsTheNumberInGeneralAtItsPosition) {
    double n = 5;
    ASSERT_TRUE(waits([&] { prompt_value(interaction, "Step: ", n, 20, 1, true, true); }));
    EXPECT_EQ(line(1), std::string(20, ' ') + "Step: 5");
    // Column 20 plus the 6 characters of the prompt.
    EXPECT_EQ(d.cursor_col, 26);
    EXPECT_EQ(mode_shown(), "EDIT ");
}

TEST_F(Prompts, ValueThatDoesNotCompileWarnsAndAsksAgain) {
    double n = 5;
    // Sends help context changes made by the error display to the same field the prompt uses, so
    // the last check can tell that 108 is back once the message is over.
    errors.set_help_context = [&](int c) { interaction.help_context = c; };
    interaction.help_context = 108;
    script("abc~");
    ASSERT_TRUE(waits([&] { prompt_value(interaction, "Stop: ", n, 0, 1, false, true); }));
    EXPECT_EQ(line(24), "Illegal number input");
    EXPECT_EQ(mode_shown(), "ERROR");

    kb.keys.clear();
    interaction.help_context = 108;
    // The second Enter ends the message, then 7 answers the repeated prompt.
    script("abc~~7~");
    EXPECT_TRUE(prompt_value(interaction, "Stop: ", n, 0, 1, false, true));
    EXPECT_EQ(n, 7);
    EXPECT_EQ(interaction.help_context, 108);
    EXPECT_EQ(line(24), "");
}

TEST_F(Prompts, ValueThatDoesNotCompileAbandonsWithoutTheWarnFlag) {
    double n = 5;
    script("abc~");
    // With the last argument false there is no message and no second try: the refusal leaves as a
    // Restart, and n keeps its value.
    try {
        prompt_value(interaction, "Enter Lower Limit: ", n, 0, 1, false, false);
        FAIL() << "expected error 24";
    } catch (const Restart& r) {
        EXPECT_EQ(r.error, static_cast<int>(Error::IllegalNumberInput));
    }
    EXPECT_EQ(n, 5);
}

TEST_F(Prompts, ValueWithoutAnEvaluatorIsIllegalInput) {
    // Even a plain 7 goes through the evaluator, so without one no answer can be accepted.
    interaction.hooks.evaluate = nullptr;
    double n = 1;
    script("7~");
    EXPECT_THROW(prompt_value(interaction, "Start: ", n, 0, 1, false, false), Restart);
}

TEST_F(Prompts, ValueAnswerHoldsAtMost79Characters) {
    double n = 5;
    // The 80th digit is the one that beeps. The first Esc empties the answer and the second
    // cancels.
    std::string keys(80, '1');
    script(keys + "{ESC}{ESC}");
    EXPECT_FALSE(prompt_value(interaction, "Start: ", n, 0, 1, false, true));
    EXPECT_EQ(d.beeps, 1);
}

TEST_F(Prompts, PendingCtrlBreakCancelsAValuePromptAtOnce) {
    script("{BREAK}");
    s.set_mode(Mode::Menu);
    // Reading the break gives Esc and leaves it pending, which is the state the prompt below has
    // to notice.
    EXPECT_EQ(keys.get_key(), key::Esc);
    ASSERT_TRUE(keys.break_pending());
    script("7~");
    double n = 5;
    EXPECT_FALSE(prompt_value(interaction, "Start: ", n, 0, 1, false, true));
    // Both keys are still there, so the prompt gave up before reading any.
    EXPECT_EQ(kb.keys.size(), 2u);
}

}  // namespace
}  // namespace zel
