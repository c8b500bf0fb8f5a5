#pragma once
// Writing a help file (files/help_file.h has its form): every screen's text
// turned into symbols (a run for four or more equal characters in a row,
// 10 between lines), one prefix code built from the symbols' frequencies
// over all screens, the decoding tree, the index and the screens.
#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "files/help_file.h"

namespace zel {

inline constexpr std::size_t kHelpRunMin = 4;  // equal characters in a row that become a run

struct HelpScreenText {
    std::vector<HelpTopic> topics;   // at most 50
    std::vector<std::string> lines;  // no line holds a new-line character
};

// The screens by number, and numbers that show another number's screen.
// Index entries run from 0 to the highest number; a number with neither
// gets an empty screen.
struct HelpBook {
    std::map<std::uint16_t, HelpScreenText> screens;
    std::map<std::uint16_t, std::uint16_t> same_as;  // number -> a number in `screens`
};

// A screen's text as symbols.
std::vector<std::uint16_t> help_symbols(const std::vector<std::string>& lines);

// The whole file. The book must be sound (the compiler checks it): at most
// 50 topics and 65535 symbols a screen, every same_as naming a screen.
std::vector<std::uint8_t> encode_help_file(const HelpBook& book);

}  // namespace zel
