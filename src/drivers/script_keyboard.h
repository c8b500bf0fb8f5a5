#pragma once
// The script keyboard: keys come from a text file instead of a person.
//
// Every character of the script is the key it names, with these exceptions:
//   ~              Enter
//   {NAME}         one key, the name matched without regard to case: the
//                  macro key names of drivers/key_names.h (UP DOWN LEFT
//                  RIGHT HOME END PGUP PGDN ESC DEL BS EDIT NAME ABS GOTO
//                  WINDOW QUERY TABLE CALC GRAPH), and HELP BREAK BIGLEFT
//                  BIGRIGHT STEP ALT-A..ALT-Z TILDE LBRACE RBRACE, and RAW n
//                  (raw key code n, 0..255, decimal)
//   {CAPSLOCK} {NUMLOCK} {SCROLLLOCK}   toggle the lock state reported
//   {SNAP}         a snapshot of the screen as last shown (dump display)
//   line ends      ignored
// A brace that is not closed, or whose name is none of these, is an
// ordinary "{" key and the text after it is read as usual. UTF-8 characters
// give their code page byte (raw CharBase + byte); one without a byte, or a
// malformed sequence, gives a raw code that is no key.
//
// The program shows its screen before it asks for a key, so the items before
// a key are carried out when that key is taken: a {SNAP} captures the screen
// the program showed while waiting for the key after it. Lock toggles that
// stand directly before the next key (no {SNAP} between) are already
// reported when the program reads the lock states before that wait. A peek
// shows the next key without taking it or carrying out anything. Taking a
// key when the script is used up calls `on_end`, which ends the run.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "screen/driver.h"

namespace zel {

struct ScriptItem {
    enum class Kind : std::uint8_t { Key, CapsLock, NumLock, ScrollLock, Snap };
    Kind kind = Kind::Key;
    std::uint16_t code = 0;  // raw key code of a Key
    friend bool operator==(const ScriptItem&, const ScriptItem&) = default;
};

std::vector<ScriptItem> parse_script(std::string_view text);

class ScriptKeyboard final : public KeyboardDriver {
public:
    // Scripts larger than this are refused.
    static constexpr std::size_t kMaxScriptBytes = 16 * 1024 * 1024;

    // Reads and parses the script file; nullptr when it cannot be read.
    static std::unique_ptr<ScriptKeyboard> load(const std::string& path);
    explicit ScriptKeyboard(std::vector<ScriptItem> items);

    bool init() override { return true; }
    std::uint16_t take(int mode) override;
    std::uint16_t peek(int mode) override;
    LockStates locks() override;
    void shutdown() override {}
    bool is_scripted() const override { return true; }

    bool used_up() const { return next_ >= items_.size(); }

    // Called for each {SNAP}; unset: nothing happens.
    std::function<void()> on_snapshot;
    // Called when a key is taken after the last one. It ends the run and
    // must not return; unset (or if it returns) the process exits with 0.
    std::function<void()> on_end;

private:
    void apply(const ScriptItem& item);

    std::vector<ScriptItem> items_;
    std::size_t next_ = 0;
    std::size_t peek_from_ = static_cast<std::size_t>(-1);  // next_ when peek_at_ was found
    std::size_t peek_at_ = 0;                                // index of the next key item
    LockStates locks_;
};

}  // namespace zel
