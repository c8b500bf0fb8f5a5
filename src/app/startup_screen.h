#pragma once
// The block of ten 32-character lines shown while the program starts.
#include <array>
#include <string>

#include "screen/screen_writer.h"

namespace zel {

inline constexpr int kStartupLines = 10;
inline constexpr int kStartupWidth = 32;

std::array<std::string, kStartupLines> startup_block();

// Writes the block centred on the screen (row H/2 - 4, column W/2 - 16) in
// the normal attribute and hides the cursor.
void draw_startup_screen(ScreenWriter& screen);

}  // namespace zel
