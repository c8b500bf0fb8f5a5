/*
 * Copies the screen image to a terminal port, sending only changed cells when it knows what the
 * terminal holds. That knowledge is matches_: whatever clears or overwrites the terminal resets
 * it, and a complete draw sets it. Size changes arrive through the port's callback, which repaints
 * or shows the notice at once but only records the new size in wanted_, until resize takes it
 * over.
 */
#include "drivers/terminal_display.h"

#include <algorithm>
#include <utility>

#include "drivers/driver_loader.h"

namespace zel {

std::string too_small_notice() {
    return "Terminal too small (" + std::to_string(kMinDisplayWidth) + " x " + std::to_string(kMinDisplayHeight) +
           " at least)";
}

TerminalDisplay::TerminalDisplay(std::shared_ptr<TerminalPort> port, int width, int height, FollowTerminal follow)
    : ImageDisplay(width, height), port_(std::move(port)), follow_(follow) {
    // The callback holds a bare pointer to this display while the port is shared and may live
    // longer, so shutdown has to unset it.
    port_->on_resize = [this](int cols, int rows) { terminal_resized(cols, rows); };
}

TerminalDisplay::~TerminalDisplay() { shutdown(); }

bool TerminalDisplay::init() {
    if (!port_ || !port_->start()) return false;
    port_->clear();
    matches_ = false;
    notice_on_ = false;
    return true;
}

void TerminalDisplay::show() {
    if (!port_ || !port_->start()) return;
    // The image is still remembered, so that repaint_shown can draw the latest one when the
    // terminal grows again.
    if (too_small_) {
        remember_shown();
        shown_once_ = true;
        show_notice();
        return;
    }
    const int w = width();
    const int n = image_.size();
    for (int p = 0; p < n; ++p) {
        const Cell& c = image_.at(p);
        if (matches_ && c == shown_.at(p)) continue;
        port_->draw(p / w, p % w, c.ch, c.attr);
    }
    // Only after the loop, which compares against the previous shown_, but before the cursor is
    // placed from the remembered position.
    remember_shown();
    matches_ = shown_once_ = true;
    notice_on_ = false;
    port_->place_cursor(shown_row_, shown_col_, shown_row_ < height());
    port_->flush();
}

void TerminalDisplay::resize(ScreenSize size) {
    ImageDisplay::resize(size);
    wanted_.reset();
    matches_ = false;
    if (port_ && port_->start()) port_->clear();
}

void TerminalDisplay::terminal_resized(int cols, int rows) {
    // Only a followed dimension counts; a fixed one is simply clipped.
    too_small_ = (follow_.width && cols < kMinDisplayWidth) || (follow_.height && rows < kMinDisplayHeight);
    if (!too_small_) {
        const ScreenSize want{follow_.width ? std::min(cols, kMaxDisplayWidth) : width(),
                              follow_.height ? std::min(rows, kMaxDisplayHeight) : height()};
        if (want == ScreenSize{width(), height()})
            wanted_.reset();
        else
            wanted_ = want;
    }
    if (too_small_) {
        // Without this reset show_notice would return early and leave the resized terminal as it
        // is.
        notice_on_ = false;
        show_notice();
    } else {
        repaint_shown();
    }
}

void TerminalDisplay::repaint_shown() {
    if (!port_) return;
    port_->clear();
    matches_ = notice_on_ = false;
    // Before the first show there is nothing to repeat. Otherwise shown_ is drawn, not image_,
    // which may hold changes not yet meant to be seen.
    if (!shown_once_) return;
    const int w = width();
    for (int p = 0; p < shown_.size(); ++p) port_->draw(p / w, p % w, shown_.at(p).ch, shown_.at(p).attr);
    matches_ = true;
    port_->place_cursor(shown_row_, shown_col_, shown_row_ < height());
    port_->flush();
}

void TerminalDisplay::show_notice() {
    if (!port_ || notice_on_) return;
    port_->clear();
    const std::string notice = too_small_notice();
    for (std::size_t i = 0; i < notice.size(); ++i)
        port_->draw(0, static_cast<int>(i), static_cast<std::uint8_t>(notice[i]), kAttrNormal);
    port_->place_cursor(0, 0, false);
    port_->flush();
    // The notice has overwritten the cells, so the next ordinary draw must be a full one.
    matches_ = false;
    notice_on_ = true;
}

void TerminalDisplay::beep() {
    if (port_ && port_->start()) port_->beep();
}

void TerminalDisplay::shutdown() {
    if (!port_) return;
    port_->on_resize = nullptr;
    port_.reset();  // the terminal is given back when its last user lets go
}

}  // namespace zel
