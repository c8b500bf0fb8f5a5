#include "drivers/terminal_keyboard.h"

#define NCURSES_NOMACROS 1
#define NCURSES_WIDECHAR 1
#include <curses.h>

#include <array>
#include <cstdlib>
#include <utility>

#include "base/ascii.h"
#include "drivers/cp437.h"
#include "drivers/raw_keys.h"

namespace zel {

namespace {

struct KeyMapping {
    int curses_key;
    std::uint16_t raw;
};

const std::array<KeyMapping, 31> kSpecialKeys = {{
    {KEY_F(1), raw::Help},       {KEY_F(2), raw::Edit},      {KEY_F(3), raw::Name},
    {KEY_F(4), raw::Abs},        {KEY_F(5), raw::Goto},      {KEY_F(6), raw::Window},
    {KEY_F(7), raw::Query},      {KEY_F(8), raw::Table},     {KEY_F(9), raw::Calc},
    {KEY_F(10), raw::Graph},     {KEY_F(11), raw::Step},     {KEY_UP, raw::Up},
    {KEY_DOWN, raw::Down},       {KEY_LEFT, raw::Left},      {KEY_RIGHT, raw::Right},
    {KEY_PPAGE, raw::PgUp},      {KEY_NPAGE, raw::PgDn},     {KEY_HOME, raw::Home},
    {KEY_END, raw::End},         {KEY_A1, raw::Home},        {KEY_C1, raw::End},
    {KEY_A3, raw::PgUp},         {KEY_C3, raw::PgDn},        {KEY_FIND, raw::Home},
    {KEY_SELECT, raw::End},      {KEY_DC, raw::Del},         {KEY_BACKSPACE, raw::Backspace},
    {KEY_ENTER, raw::Enter},     {KEY_BTAB, raw::BackTab},   {kTermKeyCtrlLeft, raw::BigLeft},
    {kTermKeyCtrlRight, raw::BigRight},
}};

constexpr int kCtrlC = 3;

}  // namespace

std::optional<std::uint16_t> raw_code_for(const TerminalInput& in,
                                          const std::function<std::optional<TerminalInput>()>& next,
                                          std::optional<TerminalInput>& pushed_back) {
    if (in.is_key) {
        for (const auto& m : kSpecialKeys)
            if (m.curses_key == in.code) return m.raw;
        return std::nullopt;
    }
    const int c = in.code;
    if (c == 27) {
        // Alt+letter arrives as Esc and the letter at once.
        std::optional<TerminalInput> after = next ? next() : std::nullopt;
        if (after && !after->is_key && is_ascii_letter(after->code)) {
            const int letter = ascii_letter_index(after->code);
            return static_cast<std::uint16_t>(raw::AltA + letter);
        }
        pushed_back = after;
        return raw::Esc;
    }
    switch (c) {
        case kCtrlC: return raw::CtrlBreak;
        case 8:
        case 127: return raw::Backspace;
        case 9: return raw::Tab;
        case 10:
        case 13: return raw::Enter;
        default: break;
    }
    if (c >= 32 && c <= 126) return static_cast<std::uint16_t>(c);
    if (c < 32) return std::nullopt;
    if (auto b = cp437::from_unicode(static_cast<char32_t>(c))) return static_cast<std::uint16_t>(raw::CharBase + *b);
    return std::nullopt;
}

TerminalKeyboard::TerminalKeyboard(std::shared_ptr<TerminalPort> port) : port_(std::move(port)) {}

TerminalKeyboard::~TerminalKeyboard() { shutdown(); }

std::optional<TerminalInput> TerminalKeyboard::read_input(int timeout_ms) {
    if (!unread_.empty()) {
        TerminalInput in = unread_.front();
        unread_.pop_front();
        return in;
    }
    if (!port_ || !port_->start()) return std::nullopt;
    return port_->read(timeout_ms);
}

std::optional<std::uint16_t> TerminalKeyboard::next_key(int timeout_ms) {
    for (;;) {
        std::optional<TerminalInput> in = read_input(timeout_ms);
        if (!in) return std::nullopt;
        std::optional<TerminalInput> pushed_back;
        // The terminal has already waited its escape delay after an Esc, so
        // whatever belongs to an Alt key is there now.
        auto raw = raw_code_for(*in, [this] { return read_input(0); }, pushed_back);
        if (pushed_back) unread_.push_front(*pushed_back);
        if (raw) return raw;
        port_->beep();
    }
}

std::uint16_t TerminalKeyboard::take(int) {
    if (peeked_) return std::exchange(peeked_, std::nullopt).value();
    if (auto k = next_key(-1)) return *k;
    // A wait without limit ends without a key only when the terminal is gone
    // (hung up or closed): nobody can type any more.
    std::exit(1);
}

std::uint16_t TerminalKeyboard::peek(int) {
    if (!peeked_) peeked_ = next_key(0);
    return peeked_ ? *peeked_ : kRawNone;
}

void TerminalKeyboard::shutdown() { port_.reset(); }

}  // namespace zel
