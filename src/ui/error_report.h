#pragma once
// Showing an error or a warning on the status line in ERROR mode.
#include <functional>

#include "base/error_table.h"
#include "screen/screen_writer.h"
#include "ui/keys.h"

namespace zel {

class ErrorReport {
public:
    ErrorReport(ScreenWriter& screen, Keys& keys) : screen_(screen), keys_(keys) {}

    // What the main loop runs after catching a Restart that carries an
    // error: the message waits in ERROR mode for Enter or Esc, then the
    // panel is cleared and the whole screen is marked for redrawing.
    void report(int error_number);

    // The same wait, for a condition that lets the command go on.
    void warning(Error e);

    // Hooks the owners of the open file and the macro state fill.
    std::function<void()> close_open_file;
    std::function<void()> stop_macro;
    std::function<void()> suspend_macro;   // save and clear, so the answer comes from the keyboard
    std::function<void()> resume_macro;
    std::function<void(int context)> set_help_context;

private:
    void show_and_wait(int error_number);

    ScreenWriter& screen_;
    Keys& keys_;
};

}  // namespace zel
