#pragma once
// The page layout one print command works with: the margins, the page
// length, formatted or not, the header and the footer, taken from the
// worksheet's print settings with every number held to its limits (a
// worksheet file may carry any value).
#include <string>

#include "sheet/worksheet_settings.h"

namespace zel {

// The longest line printed: the output line holds 240 characters; what a
// line would hold beyond them is dropped, so every print file can be read
// back by /File Import.
inline constexpr int kPrintLineWidth = 240;

// Lines around the header and the footer: two empty lines between either
// and the range.
inline constexpr int kHeaderGap = 2;

// Limits of the settings.
inline constexpr int kMarginMax = 240;
inline constexpr int kTopBottomMax = 10;
inline constexpr int kPageLengthMin = 20;
inline constexpr int kPageLengthMax = 100;

struct PageFormat {
    int left = 4;     // first column of every line, 0..240
    int right = 76;   // a column that would end beyond it ends the line, 0..240
    int top = 2;      // empty lines above the header, 0..10
    int bottom = 2;   // empty lines below the footer, 0..10
    int length = 66;  // lines per page, 20..100
    bool formatted = true;
    std::string header, footer;

    static PageFormat from(const PrintSettings& settings);

    // The lines of a page that may be filled before the page ends: the page
    // less the footer's three lines and the bottom margin when formatted,
    // the whole page when not.
    int usable_lines() const { return formatted ? length - 1 - kHeaderGap - bottom : length; }
};

}  // namespace zel
