/*
 * Checks how a cell's attribute byte becomes a terminal look, with colours and without, and when
 * colours may be used at all. The first test compares terminal_look with a table of expected
 * looks, the second checks the colour pairs those looks refer to, and the third checks the
 * environment setting that turns colours off.
 */
#include <gtest/gtest.h>

// Both defines must come before curses.h. The first stops it from defining its functions as
// macros, which would clash with ordinary C++ names.
#define NCURSES_NOMACROS 1
#define NCURSES_WIDECHAR 1
#include <curses.h>

#include <set>

#include "drivers/terminal_look.h"
#include "drivers/graph_cells.h"
#include "screen/driver.h"

namespace zel {
namespace {

TEST(TerminalLook, EachAttributeLooksItsOwnWayWithAndWithoutColours) {
    struct Case {
        std::uint8_t attr;
        bool colours;
        // An empty look means the terminal's plain text. Without colours, bold or reverse with
        // blink take the place of a pair, while a graph's series colour simply falls back to
        // plain.
        TerminalLook look;
    } cases[] = {
        {kAttrNormal, true, {}},
        {kAttrNormal, false, {}},
        {kAttrHighlight, true, {.reverse = true}},  // the pointer, POINT range, mode, borders
        {kAttrHighlight, false, {.reverse = true}},
        {kAttrUnprotected, true, {.pair = kUnprotectedColours.pair}},
        {kAttrUnprotected, false, {.bold = true}},
        {kAttrWait, true, {.pair = kWaitColours.pair}},
        {kAttrWait, false, {.reverse = true, .blink = true}},
        {3, true, {}},  // no attribute of the screen's
        {255, true, {}},  // a graph cell of no series colour
        {graph_cells::dots_attr(1), true, {.pair = kGraphBlue.pair}},  // a graph's series colours
        {graph_cells::text_attr(2), true, {.pair = kGraphRed.pair}},
        {graph_cells::dots_attr(5), true, {.pair = kUnprotectedColours.pair}},
        {graph_cells::dots_attr(6), true, {.pair = kGraphYellow.pair}},
        {graph_cells::dots_attr(3), false, {}},
        {graph_cells::dots_attr(0), true, {}},
    };
    for (const Case& c : cases) {
        const TerminalLook got = terminal_look(c.attr, c.colours);
        // The cast makes the attribute print as a number; a uint8_t would print as a character.
        EXPECT_EQ(got, c.look) << "attribute " << int(c.attr) << (c.colours ? " in colour" : " without colours");
    }
}

TEST(TerminalLook, ThePairsAreTheLibrarysAndDistinct) {
    // Pair 0 is the terminal's own and cannot be defined; each pair is
    // defined once, in colours the library knows, no two alike.
    std::set<short> pairs;
    std::set<std::pair<short, short>> colours;
    for (const ColourPair& p : kColourPairs) {
        EXPECT_GT(p.pair, 0);
        // insert gives false in second when the value is already in the set, which is how a
        // duplicate is caught.
        EXPECT_TRUE(pairs.insert(p.pair).second) << p.pair;
        EXPECT_TRUE(colours.insert({p.foreground, p.background}).second) << p.pair;
        // -1 is the curses value for the terminal's default colour.
        for (short c : {p.foreground, p.background}) EXPECT_TRUE(c == -1 || (c >= COLOR_BLACK && c <= COLOR_WHITE));
        EXPECT_NE(p.foreground, p.background);
    }
    EXPECT_EQ(kUnprotectedColours.foreground, COLOR_CYAN);
    EXPECT_EQ(kWaitColours.background, COLOR_YELLOW);
}

TEST(TerminalLook, NoColorSetToAnyValueTurnsColoursOff) {
    // The environment is passed in, so a NO_COLOR set where the tests run cannot change the
    // result.
    EXPECT_TRUE(colours_allowed(fixed_environment({})));
    EXPECT_TRUE(colours_allowed(fixed_environment({{"TERM", "xterm-256color"}})));
    EXPECT_FALSE(colours_allowed(fixed_environment({{"NO_COLOR", "1"}})));
    // The variable being present is what counts, so an empty value turns colours off too.
    EXPECT_FALSE(colours_allowed(fixed_environment({{"NO_COLOR", ""}})));
}

}  // namespace
}  // namespace zel
