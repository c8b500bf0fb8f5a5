/*
 * Builds the ten-line block shown at start and draws it in the middle of the screen. Eight lines
 * are centred from plain text; the other two are stored XORed at compile time and decoded by the
 * same XOR whenever startup_block runs. Nothing is kept between calls.
 */
#include "app/startup_screen.h"

#include <cstdint>

namespace zel {

namespace {

// Two lines of the block are kept scrambled in the program and unscrambled
// into it when the screen is built; each byte is stored XOR kScrambleKey.
constexpr std::uint8_t kScrambleKey = 0x5A;

constexpr std::uint8_t scramble(char c) { return static_cast<std::uint8_t>(c) ^ kScrambleKey; }

template <std::size_t N>
constexpr std::array<std::uint8_t, N - 1> scrambled(const char (&s)[N]) {
    std::array<std::uint8_t, N - 1> out{};
    for (std::size_t i = 0; i + 1 < N; ++i) out[i] = scramble(s[i]);
    return out;
}

// Only the scrambled bytes end up in the program.
constexpr auto kOwnerLine1 = scrambled("  Licensed to the one user at   ");
constexpr auto kOwnerLine2 = scrambled("  this screen. Save your work!  ");

template <std::size_t N>
std::string unscramble(const std::array<std::uint8_t, N>& bytes) {
    std::string s;
    s.reserve(N);
    for (std::uint8_t b : bytes) s.push_back(static_cast<char>(b ^ kScrambleKey));
    return s;
}

std::string centred(const std::string& text) {
    // An odd remainder puts the extra blank on the right: 19 characters get 6 before and 7 after.
    // The text must not exceed 32 characters, since the subtraction is unsigned.
    std::string s((kStartupWidth - text.size()) / 2, ' ');
    s += text;
    s.resize(kStartupWidth, ' ');
    return s;
}

}  // namespace

std::array<std::string, kStartupLines> startup_block() {
    std::array<std::string, kStartupLines> lines = {
        centred("Zelkon"),
        centred(""),
        centred("Copyright (C) 2026 Zelkon"),
        centred("All rights reserved"),
        centred("Made by the Zelkon engineers"),
        centred("Release 1A"),
        unscramble(kOwnerLine1),
        unscramble(kOwnerLine2),
        centred(""),
        centred("(Press Any Key To Continue)"),
    };
    // The two unscrambled lines do not pass through centred, so their width is settled here.
    for (auto& l : lines) l.resize(kStartupWidth, ' ');
    return lines;
}

void draw_startup_screen(ScreenWriter& screen) {
    // On an 80 by 25 screen the block starts at column 24, row 8, and ends on row 17.
    const int top = screen.height() / 2 - 4;
    const int left = screen.width() / 2 - 16;
    screen.set_attribute(kAttrNormal);
    auto lines = startup_block();
    for (int i = 0; i < kStartupLines; ++i) {
        screen.set_write_position(left, top + i);
        screen.put_text(lines[i]);
    }
    screen.hide_cursor();
}

}  // namespace zel
