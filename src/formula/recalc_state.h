#pragma once
// What the recalculation shares with whoever shows it: the two states of the
// status line, and the hooks it calls while it works.
#include <functional>

namespace zel {

struct RecalcState {
    bool calc = false;  // manual mode: something changed since the last run
    bool circ = false;  // the last ordering pass found a circular reference
};

// WAIT before a run, and the mark that what is shown needs redrawing after
// values changed. The program points these at its screen; left empty,
// nothing is shown.
struct RecalcDisplay {
    std::function<void()> show_wait;
    std::function<void()> mark_redraw;
};

}  // namespace zel
