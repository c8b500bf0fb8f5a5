#include "drivers/terminal_display.h"

#include <utility>

namespace zel {

TerminalDisplay::TerminalDisplay(std::shared_ptr<TerminalPort> port, int width, int height)
    : ImageDisplay(width, height), port_(std::move(port)) {
    port_->on_lost_contents = [this] { repaint_shown(); };
}

TerminalDisplay::~TerminalDisplay() { shutdown(); }

bool TerminalDisplay::init() {
    if (!port_ || !port_->start()) return false;
    port_->clear();
    shown_valid_ = false;
    return true;
}

void TerminalDisplay::show() {
    if (!port_ || !port_->start()) return;
    const int w = width();
    const int n = image_.size();
    for (int p = 0; p < n; ++p) {
        const Cell& c = image_.at(p);
        if (shown_valid_ && c == shown_.at(p)) continue;
        port_->draw(p / w, p % w, c.ch, c.attr);
    }
    remember_shown();
    shown_valid_ = true;
    port_->place_cursor(shown_row_, shown_col_, shown_row_ < height());
    port_->flush();
}

void TerminalDisplay::repaint_shown() {
    if (!port_ || !shown_valid_) return;
    const int w = width();
    port_->clear();
    for (int p = 0; p < shown_.size(); ++p) port_->draw(p / w, p % w, shown_.at(p).ch, shown_.at(p).attr);
    port_->place_cursor(shown_row_, shown_col_, shown_row_ < height());
    port_->flush();
}

void TerminalDisplay::beep() {
    if (port_ && port_->start()) port_->beep();
}

void TerminalDisplay::shutdown() {
    if (!port_) return;
    port_->on_lost_contents = nullptr;
    port_.reset();  // the terminal is given back when its last user lets go
}

}  // namespace zel
