#pragma once
// The line editor every typed text goes through: cell entries, prompt
// answers and typed addresses. It edits one line in place on the screen,
// scrolling a window over the text so the cursor stays visible, and keeps
// the mode indicator (READY, VALUE, LABEL, EDIT) in step with the text.
#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "formula/typed_entry.h"

namespace zel {

struct Interaction;

// Buffer sizes callers use (the text holds at most size - 1 characters).
inline constexpr std::size_t kEntrySize = 241;        // cell entry: 240 characters
inline constexpr std::size_t kValueAnswerSize = 80;   // value prompt answer
inline constexpr std::size_t kRangeAnswerSize = 60;   // typed range answer

// ( + - * / ^ = > < # , : after one of them an operand is expected, so a
// movement key at the end of a value starts pointing.
bool expects_operand(char c);

// What pointing inside a formula gives back: the address or range text to
// append at the cursor and the key that ended pointing (Enter, NAME or a
// printable character), which the editor then handles as if typed.
struct PointAnswer {
    std::string text;
    std::uint8_t key = 0;
};

// The parts of editing that belong to other subsystems. A key whose hook
// is not set beeps.
struct LineEditHooks {
    // CALC: compile and evaluate a value text (a leading + already dropped);
    // the value in General format, or nullopt when the text does not compile.
    std::function<std::optional<std::string>(std::string_view value_text)> calc;
    // EDIT on an empty line: the current cell's contents as text (a label
    // with its prefix, a number, a formula as its text), or nullopt when
    // the cell has no text that Enter would store back as it is (the key
    // then beeps and the line stays empty).
    std::function<std::optional<std::string>()> cell_contents;
    // POINT mode started with `first_key`. The write position stands at
    // the cursor's screen column when it is called. nullopt: pointing ended
    // with Esc and nothing is appended.
    std::function<std::optional<PointAnswer>(std::uint8_t first_key)> point;
};

struct LineEditResult {
    bool accepted = false;      // false: cancelled by Esc on an empty text
    std::uint8_t last_key = 0;  // the key that ended the edit (Esc when cancelled)
    std::size_t size = 0;       // the buffer size at the end: EDIT may have grown it
};

// Edits `text` from the write position on the current screen line, the
// cursor starting at `cursor`. The text never holds more than size - 1
// characters (a longer starting text is cut), except that EDIT's copy of
// a cell is loaded whole: the size then grows to hold it, so a cell is
// never cut on its way through the line. With `ready_flag` the mode
// follows the text (READY, VALUE, LABEL; EDIT sticky) and movement keys end
// the edit; with `command_keys` the keys /, GOTO, GRAPH, TABLE and QUERY on
// an empty text end it too. The mode indicator is left at the editor's
// last mode.
LineEditResult line_edit(Interaction& interaction, std::string& text, std::size_t cursor, std::size_t size,
                         bool ready_flag, bool command_keys);

}  // namespace zel
