#pragma once
// The /X commands a running macro reaches from any menu: the letter after
// /X is the macro's next keystroke, taken without regard to case.
//
//   /XG location~           go on at the location's first cell
//   /XC location~           call it (at most 16 calls open: error 42)
//   /XR                     return after the last /XC (none open: error 43)
//   /XQ                     end the macro
//   /XI condition~          go on in this cell when the condition is not
//                           zero, else in the cell below (a condition that
//                           does not compile: error 24)
//   /XL message~location~   the user types a label into the location
//   /XN message~location~   the user types a number (a bad one: a warning
//                           and the question again)
//   /XM location~           a menu from the cells at the location; the
//                           macro goes on two rows below the chosen name
//
// Locations are typed as an address or a range name and ended by ~ (their
// first cell counts); Esc in place of one ends the command without effect.
// Another letter is error 41. Esc in an /XL or /XN answer, and a Ctrl-Break
// pending after it, end the macro and return to READY.
#include "ui/interaction.h"
#include "ui/macro_runner.h"

namespace zel {

// Reads the letter and runs its command; the menus that led to it close.
MenuResult macro_x_command(MacroRunner& runner);

}  // namespace zel
