#pragma once
// How the screen attributes look on the terminal. The highlight (the cell
// pointer, the POINT range, the mode indicator and the other indicators
// when on, the borders, the menu pointer) is reverse video. Where the
// terminal has colours, unprotected cells and WAIT have colours of their
// own; without colours (a terminal without them, or NO_COLOR set in the
// environment to any value) unprotected cells are bold and WAIT blinks in
// reverse video.
#include <cstdint>

#include "platform/environment.h"

namespace zel {

// A colour pair the terminal defines when it has colours. Colours are
// numbered as the curses library numbers them (0 black, 3 yellow, 6 cyan);
// -1 is the terminal's own (its background when it has one, else black).
struct ColourPair {
    short pair, foreground, background;
};
inline constexpr short kColourBlack = 0, kColourRed = 1, kColourGreen = 2, kColourYellow = 3, kColourBlue = 4,
                       kColourMagenta = 5, kColourCyan = 6, kColourDefault = -1;
inline constexpr ColourPair kUnprotectedColours{1, kColourCyan, kColourDefault};
inline constexpr ColourPair kWaitColours{2, kColourBlack, kColourYellow};
// A graph's series colours 1..6 (drivers/graph_cells.h), on the terminal's
// background; cyan shares the unprotected cells' pair.
inline constexpr ColourPair kGraphBlue{10, kColourBlue, kColourDefault};
inline constexpr ColourPair kGraphRed{11, kColourRed, kColourDefault};
inline constexpr ColourPair kGraphGreen{12, kColourGreen, kColourDefault};
inline constexpr ColourPair kGraphMagenta{13, kColourMagenta, kColourDefault};
inline constexpr ColourPair kGraphYellow{14, kColourYellow, kColourDefault};
inline constexpr short kGraphPairs[6] = {kGraphBlue.pair, kGraphRed.pair, kGraphGreen.pair,
                                         kGraphMagenta.pair, kUnprotectedColours.pair, kGraphYellow.pair};
inline constexpr ColourPair kColourPairs[] = {kUnprotectedColours, kWaitColours, kGraphBlue, kGraphRed,
                                              kGraphGreen, kGraphMagenta, kGraphYellow};

struct TerminalLook {
    bool reverse = false, bold = false, blink = false;
    short pair = 0;  // 0: the terminal's own colours
    friend bool operator==(const TerminalLook&, const TerminalLook&) = default;
};

// The look of a screen attribute (0 normal, 1 highlighted, 2 unprotected,
// 9 WAIT, a graph cell in its series colour; any other is normal), with or
// without colours.
TerminalLook terminal_look(std::uint8_t attr, bool colours);

// Whether the terminal may use colours: not when NO_COLOR is set.
bool colours_allowed(const Environment& env);

}  // namespace zel
