#include "drivers/terminal_keyboard.h"

#define NCURSES_NOMACROS 1
#define NCURSES_WIDECHAR 1
#include <curses.h>

#include <array>
#include <cstdlib>
#include <string>
#include <string_view>
#include <utility>

#include "base/ascii.h"
#include "base/cp437.h"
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

// Escape sequences and the keys they stand for, written without their Esc.
// The terminal description names most keys already (the port then gives a
// curses key code); these are the usual forms of the others.
struct SequenceKey {
    std::string_view sequence;
    std::uint16_t raw;
};

constexpr SequenceKey kSequenceKeys[] = {
    // Cursor keys, normal and application mode; Ctrl-Left / Ctrl-Right.
    {"[A", raw::Up}, {"[B", raw::Down}, {"[C", raw::Right}, {"[D", raw::Left},
    {"[H", raw::Home}, {"[F", raw::End},
    {"OA", raw::Up}, {"OB", raw::Down}, {"OC", raw::Right}, {"OD", raw::Left},
    {"OH", raw::Home}, {"OF", raw::End},
    {"[1;5C", raw::BigRight}, {"[1;5D", raw::BigLeft}, {"O5C", raw::BigRight}, {"O5D", raw::BigLeft},
    {"Oc", raw::BigRight}, {"Od", raw::BigLeft}, {"[Z", raw::BackTab},
    // The editing keys.
    {"[1~", raw::Home}, {"[7~", raw::Home}, {"[4~", raw::End}, {"[8~", raw::End},
    {"[3~", raw::Del}, {"[5~", raw::PgUp}, {"[6~", raw::PgDn},
    // Function keys.
    {"OP", raw::Help}, {"OQ", raw::Edit}, {"OR", raw::Name}, {"OS", raw::Abs},
    {"[11~", raw::Help}, {"[12~", raw::Edit}, {"[13~", raw::Name}, {"[14~", raw::Abs}, {"[15~", raw::Goto},
    {"[17~", raw::Window}, {"[18~", raw::Query}, {"[19~", raw::Table}, {"[20~", raw::Calc},
    {"[21~", raw::Graph}, {"[23~", raw::Step},
    {"[[A", raw::Help}, {"[[B", raw::Edit}, {"[[C", raw::Name}, {"[[D", raw::Abs}, {"[[E", raw::Goto},
    // The keypad in application mode.
    {"OM", raw::Enter}, {"OI", raw::Tab}, {"O ", ' '}, {"OX", '='},
    {"Oj", '*'}, {"Ok", '+'}, {"Ol", ','}, {"Om", '-'}, {"On", '.'}, {"Oo", '/'},
    {"Op", '0'}, {"Oq", '1'}, {"Or", '2'}, {"Os", '3'}, {"Ot", '4'},
    {"Ou", '5'}, {"Ov", '6'}, {"Ow", '7'}, {"Ox", '8'}, {"Oy", '9'},
};

constexpr int kEsc = 27;
constexpr int kCtrlC = 3;
// Longer sequences are read to their end but known to be none of the above.
constexpr std::size_t kLongestSequence = 8;

bool is_char(const std::optional<TerminalInput>& in, int c) { return in && !in->is_key && in->code == c; }

// A byte that can be part of an escape sequence (printable ASCII).
bool is_sequence_byte(const std::optional<TerminalInput>& in) {
    return in && !in->is_key && in->code >= 0x20 && in->code <= 0x7E;
}

// Whether byte b ends the sequence read so far: a CSI ends at its final
// byte (0x40..0x7E; "[[" takes one byte more), an SS3 at any byte that is
// no parameter (0x30..0x3F).
bool ends_sequence(const std::string& so_far, int b) {
    if (so_far[0] == 'O') return b < 0x30 || b > 0x3F;
    if (so_far == "[[") return true;
    if (so_far == "[" && b == '[') return false;
    return b >= 0x40;
}

std::optional<std::uint16_t> sequence_key(const std::string& sequence) {
    for (const auto& k : kSequenceKeys)
        if (k.sequence == sequence) return k.raw;
    return std::nullopt;
}

// An Esc: an Alt key, a whole escape sequence, or Esc itself.
std::optional<std::uint16_t> after_esc(const TerminalInputSource& next, std::vector<TerminalInput>& unread) {
    // The terminal has already waited the Alt wait after the Esc, so the
    // byte that makes it an Alt key or a sequence is there now.
    std::optional<TerminalInput> first = next(0);
    const bool introducer = is_char(first, '[') || is_char(first, 'O');
    if (!introducer) {
        if (first && !first->is_key && is_ascii_letter(first->code))
            return static_cast<std::uint16_t>(raw::AltA + ((first->code | 0x20) - 'a'));
        if (first) unread.push_back(*first);
        return raw::Esc;
    }
    std::string sequence(1, static_cast<char>(first->code));
    bool too_long = false;
    for (;;) {
        std::optional<TerminalInput> b = next(kTermKeyWaitMs);
        if (!is_sequence_byte(b)) {
            if (sequence.size() > 1) {
                if (b) unread.push_back(*b);
                return std::nullopt;  // cut short: dropped
            }
            // Nothing more at once: Esc O is Alt-O, Esc [ is Esc and "[".
            if (sequence[0] == '[') unread.push_back(*first);
            if (b) unread.push_back(*b);
            if (sequence[0] == 'O') return static_cast<std::uint16_t>(raw::AltA + ('o' - 'a'));
            return raw::Esc;
        }
        const bool last = ends_sequence(sequence, b->code);
        if (sequence.size() < kLongestSequence)
            sequence += static_cast<char>(b->code);
        else
            too_long = true;
        if (last) break;
    }
    if (too_long) return std::nullopt;
    return sequence_key(sequence);
}

}  // namespace

std::optional<std::uint16_t> raw_code_for(const TerminalInput& in, const TerminalInputSource& next,
                                          std::vector<TerminalInput>& unread) {
    if (in.is_key) {
        for (const auto& m : kSpecialKeys)
            if (m.curses_key == in.code) return m.raw;
        return std::nullopt;
    }
    const int c = in.code;
    if (c == kEsc) return after_esc(next, unread);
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
        std::vector<TerminalInput> unread;
        auto raw = raw_code_for(*in, [this](int timeout_ms) { return read_input(timeout_ms); }, unread);
        unread_.insert(unread_.begin(), unread.begin(), unread.end());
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
