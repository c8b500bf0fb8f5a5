/*
 * Turns a script's text into a flat list of items and plays that list back as keyboard input. All
 * parsing happens up front in parse_script, so a loaded keyboard never looks at the text again.
 * Playback shares one cursor, next_: take and locks move it forward and carry out the items they
 * pass through apply, while peek only searches ahead of it and keeps its own remembered index.
 */
#include "drivers/script_keyboard.h"

#include <array>
#include <cstdio>
#include <cstdlib>
#include <optional>

#include "base/ascii.h"
#include "base/cp437.h"
#include "drivers/key_names.h"
#include "drivers/raw_keys.h"

namespace zel {

namespace {

using Kind = ScriptItem::Kind;

struct BraceName {
    std::string_view name;
    Kind kind;
    std::uint16_t code;
};

// The names a script has beyond the macro key names (drivers/key_names).
constexpr std::array<BraceName, 11> kBraceNames = {{
    {"HELP", Kind::Key, raw::Help},
    {"BREAK", Kind::Key, raw::CtrlBreak},
    {"BIGLEFT", Kind::Key, raw::BigLeft},
    {"BIGRIGHT", Kind::Key, raw::BigRight},
    {"STEP", Kind::Key, raw::Step},
    {"TILDE", Kind::Key, '~'},
    {"LBRACE", Kind::Key, '{'},
    {"RBRACE", Kind::Key, '}'},
    {"CAPSLOCK", Kind::CapsLock, 0},
    {"NUMLOCK", Kind::NumLock, 0},
    {"SCROLLLOCK", Kind::ScrollLock, 0},
}};
constexpr BraceName kSnap = {"SNAP", Kind::Snap, 0};

// The longest text a known brace name can have ("SCROLLLOCK", "RAW 255"
// with a few extra blanks or leading zeros).
constexpr std::size_t kMaxBraceText = 16;

// The item a brace text names (without the braces), if it names one.
std::optional<ScriptItem> brace_item(std::string_view t) {
    // Macro key names are tried first, so one of them would win over an equal name in the tables
    // below. An empty result makes parse_script treat the brace as ordinary text.
    if (auto code = macro_key_raw(t)) return ScriptItem{Kind::Key, *code};
    for (const auto& b : kBraceNames)
        if (ascii_equal_ignoring_case(t, b.name)) return ScriptItem{b.kind, b.code};
    if (ascii_equal_ignoring_case(t, kSnap.name)) return ScriptItem{Kind::Snap, 0};
    if (t.size() == 5 && ascii_equal_ignoring_case(t.substr(0, 4), "ALT-") &&
        is_ascii_letter(t[4])) {
        const int letter = ascii_letter_index(t[4]);
        return ScriptItem{Kind::Key, static_cast<std::uint16_t>(raw::AltA + letter)};
    }
    // The size test keeps t[3] in range, and the blank is required: "RAW65" and a bare "RAW" name
    // nothing.
    if (t.size() > 3 && ascii_equal_ignoring_case(t.substr(0, 3), "RAW") && t[3] == ' ') {
        std::size_t i = 3;
        while (i < t.size() && t[i] == ' ') ++i;
        if (i == t.size()) return std::nullopt;
        int n = 0;
        for (; i < t.size(); ++i) {
            if (!is_ascii_digit(t[i])) return std::nullopt;
            n = n * 10 + (t[i] - '0');
            // Testing after each digit keeps n small, so a long row of digits cannot overflow it.
            // "RAW 256" passes 2 and 25 and is refused at 256.
            if (n > 255) return std::nullopt;
        }
        return ScriptItem{Kind::Key, static_cast<std::uint16_t>(n)};
    }
    return std::nullopt;
}

ScriptItem key(std::uint16_t code) { return ScriptItem{Kind::Key, code}; }

}  // namespace

std::vector<ScriptItem> parse_script(std::string_view text) {
    std::vector<ScriptItem> items;
    // Each pass of the loop adds at most one item, and an item stands for at least one byte, so
    // the text size is an upper bound.
    items.reserve(text.size());
    std::size_t i = 0;
    while (i < text.size()) {
        // Unsigned, because a plain char may be signed and bytes from 0x80 up would then compare
        // as negative.
        const auto c = static_cast<unsigned char>(text[i]);
        if (c == '\n' || c == '\r') {
            ++i;
        } else if (c == '~') {
            items.push_back(key(raw::Enter));
            ++i;
        } else if (c == '{') {
            // For "{UP}" at i = 0 the closing brace is at 3, so the name has 3 - 0 - 1 = 2
            // characters and reading goes on at 4.
            const std::size_t close = text.find('}', i + 1);
            std::optional<ScriptItem> item;
            if (close != std::string_view::npos && close - i - 1 <= kMaxBraceText)
                item = brace_item(text.substr(i + 1, close - i - 1));
            if (item) {
                items.push_back(*item);
                i = close + 1;
            } else {
                items.push_back(key('{'));
                // Only the brace itself is consumed. "{FOO}" therefore gives five keys: the brace,
                // F, O, O and the closing brace.
                ++i;
            }
        } else if (c < 0x80) {
            items.push_back(key(c));
            ++i;
        } else {
            // This branch does not advance i itself and relies on decode_utf8 to move it past the
            // bytes it read.
            auto u = cp437::decode_utf8(text.data(), text.size(), i);
            std::optional<std::uint8_t> b = u ? cp437::from_unicode(*u) : std::nullopt;
            items.push_back(key(b ? static_cast<std::uint16_t>(raw::CharBase + *b) : raw::NotAKey));
        }
    }
    return items;
}

std::unique_ptr<ScriptKeyboard> ScriptKeyboard::load(const std::string& path) {
    std::FILE* f = std::fopen(path.c_str(), "rbe");
    if (!f) return nullptr;
    std::string text;
    char buf[65536];
    bool ok = true;
    for (;;) {
        const std::size_t n = std::fread(buf, 1, sizeof buf, f);
        text.append(buf, n);
        // Checked after each block, so a huge file is given up at most one buffer past the limit.
        // A script of exactly the limit is accepted.
        if (text.size() > kMaxScriptBytes) {
            ok = false;
            break;
        }
        // A short block means end of file or a read error, and ferror tells which. After an error
        // the part already read is dropped, not played.
        if (n < sizeof buf) {
            ok = !std::ferror(f);
            break;
        }
    }
    std::fclose(f);
    if (!ok) return nullptr;
    return std::make_unique<ScriptKeyboard>(parse_script(text));
}

ScriptKeyboard::ScriptKeyboard(std::vector<ScriptItem> items) : items_(std::move(items)) {}

void ScriptKeyboard::apply(const ScriptItem& item) {
    switch (item.kind) {
        case Kind::Key: break;
        case Kind::CapsLock: locks_.caps = !locks_.caps; break;
        case Kind::NumLock: locks_.num = !locks_.num; break;
        case Kind::ScrollLock: locks_.scroll = !locks_.scroll; break;
        case Kind::Snap:
            if (on_snapshot) on_snapshot();
            break;
    }
}

std::uint16_t ScriptKeyboard::take(int) {
    for (;;) {
        // Tested on every pass, so toggles and snapshots after the last key are still carried out
        // before the run ends.
        if (used_up()) {
            if (on_end) on_end();
            std::exit(0);
        }
        // The cursor moves on before apply runs, so on_snapshot already finds it past the {SNAP}.
        const ScriptItem item = items_[next_++];
        if (item.kind == Kind::Key) return item.code;
        apply(item);
    }
}

std::uint16_t ScriptKeyboard::peek(int) {
    // The program may peek many times between two keys (between printed
    // characters, for instance): the search from `next_` is remembered.
    if (peek_from_ != next_) {
        // The start value of peek_from_ equals no real index, which forces a search on the first
        // call. Later any move of next_ by take or locks does the same.
        peek_from_ = next_;
        peek_at_ = next_;
        while (peek_at_ < items_.size() && items_[peek_at_].kind != Kind::Key) ++peek_at_;
    }
    return peek_at_ < items_.size() ? items_[peek_at_].code : kRawNone;
}

LockStates ScriptKeyboard::locks() {
    // Toggles passed here are consumed, so take does not apply them a second time. With CAPSLOCK,
    // SNAP, NUMLOCK and a key ahead, only the first is applied and the snapshot stops the loop.
    while (!used_up()) {
        const Kind k = items_[next_].kind;
        if (k != Kind::CapsLock && k != Kind::NumLock && k != Kind::ScrollLock) break;
        apply(items_[next_++]);
    }
    return locks_;
}

}  // namespace zel
