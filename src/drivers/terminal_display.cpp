#include "drivers/terminal_display.h"

#include <algorithm>

namespace zel {

TerminalDisplay::TerminalDisplay(std::shared_ptr<TerminalPort> port, int width, int height)
    : port_(std::move(port)), image_(width, height), shown_(width, height) {
    port_->on_lost_contents = [this] { repaint_shown(); };
}

TerminalDisplay::~TerminalDisplay() { shutdown(); }

bool TerminalDisplay::init() {
    if (!port_ || !port_->start()) return false;
    port_->clear();
    shown_valid_ = false;
    return true;
}

void TerminalDisplay::set_cursor(int col, int row) {
    cursor_row_ = row < 0 || row >= height() ? height() : row;
    cursor_col_ = std::clamp(col, 0, width() - 1);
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
    shown_ = image_;
    shown_valid_ = true;
    shown_col_ = cursor_col_;
    shown_row_ = cursor_row_;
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
