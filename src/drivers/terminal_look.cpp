/*
 * Chooses the display style of a screen attribute, falling back on bold, reverse and blink where
 * colours are off.
 */
#include "drivers/terminal_look.h"

#include "drivers/graph_cells.h"
#include "screen/driver.h"

namespace zel {

TerminalLook terminal_look(std::uint8_t attr, bool colours) {
    TerminalLook look;
    switch (attr) {
        case kAttrHighlight: look.reverse = true; break;
        case kAttrUnprotected:
            if (colours)
                look.pair = kUnprotectedColours.pair;
            else
                look.bold = true;
            break;
        case kAttrWait:
            if (colours)
                look.pair = kWaitColours.pair;
            else
                look.reverse = look.blink = true;
            break;
        default:
            // Series colours count from 1 and the table from 0: series 5 takes entry 4, pair 1.
            // Others keep pair 0.
            if (const int c = graph_cells::colour(attr); colours && c >= 1 && c <= 6) look.pair = kGraphPairs[c - 1];
            break;
    }
    return look;
}

bool colours_allowed(const Environment& env) { return !env("NO_COLOR").has_value(); }

}  // namespace zel
