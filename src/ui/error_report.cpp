/*
 * Shows an error message on the bottom screen line and blocks until Enter or Esc, beeping at other
 * keys. An error stops the macro first; a warning only suspends it and then restores the mode.
 */
#include "ui/error_report.h"

#include "ui/help_contexts.h"

namespace zel {

void ErrorReport::show_and_wait(int error_number) {
    screen_.set_attribute(kAttrNormal);
    screen_.set_write_position(0, screen_.height() - 1);
    screen_.put_text(error_message(error_number));
    // Keys typed before the message appeared must not dismiss it unread.
    keys_.discard_typeahead();
    screen_.beep();
    screen_.set_mode(Mode::Error);
    if (set_help_context) set_help_context(kHelpErrorScreen);
    for (;;) {
        std::uint8_t k = keys_.get_key();
        if (k == key::Enter || k == key::Esc) break;
        screen_.beep();
    }
}

void ErrorReport::report(int error_number) {
    screen_.cell_text_to_buffer(false);
    if (close_open_file) close_open_file();
    if (stop_macro) stop_macro();
    show_and_wait(error_number);
    if (close_open_file) close_open_file();
    screen_.shown_mask() = shown::kAll;
    screen_.clear_panel();
    screen_.mark_for_redraw();
}

void ErrorReport::warning(Error e) {
    if (suspend_macro) suspend_macro();
    // Taken before the wait, because show_and_wait leaves the screen in ERROR mode.
    Mode saved = screen_.mode();
    show_and_wait(static_cast<int>(e));
    if (resume_macro) resume_macro();
    screen_.set_mode(saved);
    screen_.clear_panel();
}

}  // namespace zel
