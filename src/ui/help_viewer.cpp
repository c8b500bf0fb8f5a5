#include "ui/help_viewer.h"

#include <algorithm>
#include <exception>

#include "sheet/window_view.h"
#include "ui/help_contexts.h"

namespace zel {

namespace {

// The help area starts on the line below the control panel.
constexpr int kHelpFirstLine = kPanelLines;

}  // namespace

// While help shows: HELP mode, only the mode and CMD indicators drawn, the
// cursor hidden. Afterwards, also when an error leaves help, the help area
// gets back what it showed (what still fits when the screen took another
// size meanwhile: the window lines at their places, the status line at the
// bottom, and then the windows drawn again), and the mode, the shown
// parts, the write position, the attribute and the cursor are put back.
class HelpViewer::Overlay {
public:
    explicit Overlay(HelpViewer& viewer)
        : viewer_(viewer),
          s_(viewer.screen_),
          width_(s_.width()),
          height_(s_.height()),
          mode_(s_.mode()),
          mask_(s_.shown_mask()),
          col_(s_.write_col()),
          line_(s_.write_line()),
          attr_(s_.attribute()),
          cursor_(s_.display().cursor()),
          exceptions_(std::uncaught_exceptions()) {
        DisplayDriver& d = s_.display();
        for (int p = kHelpFirstLine * width_; p < width_ * height_; ++p) cells_.push_back({d.char_at(p), d.attr_at(p)});
        s_.set_mode(Mode::Help);
        s_.shown_mask() = shown::kHelp;
        s_.hide_cursor();
    }

    ~Overlay() {
        s_.set_mode(mode_);
        s_.shown_mask() = mask_;
        const bool same_size = s_.width() == width_ && s_.height() == height_;
        if (!same_size) s_.clear_lines(kHelpFirstLine, std::max(s_.height() - kHelpFirstLine, 0));
        for (int line = kHelpFirstLine; line < height_; ++line) {
            int to = line;
            if (!same_size) to = line == height_ - 1 ? s_.height() - 1 : (line < s_.height() - 1 ? line : -1);
            if (to < kHelpFirstLine) continue;
            for (int c = 0; c < std::min(width_, s_.width()); ++c) {
                const Kept& k = cells_[static_cast<std::size_t>((line - kHelpFirstLine) * width_ + c)];
                s_.display().put_char(to * s_.width() + c, k.ch, k.attr);
            }
        }
        s_.mark_for_redraw();
        // After an error the main loop draws everything again anyway.
        if (!same_size && std::uncaught_exceptions() == exceptions_ && viewer_.redraw_windows && s_.shows_windows())
            viewer_.redraw_windows();
        s_.set_write_position(col_, line_);
        s_.set_attribute(attr_);
        s_.display().set_cursor(cursor_.col, cursor_.row);
    }

    Overlay(const Overlay&) = delete;
    Overlay& operator=(const Overlay&) = delete;

private:
    struct Kept {
        std::uint8_t ch, attr;
    };
    HelpViewer& viewer_;
    ScreenWriter& s_;
    int width_, height_;
    Mode mode_;
    std::uint16_t mask_;
    int col_, line_;
    std::uint8_t attr_;
    CursorPlace cursor_;
    int exceptions_;
    std::vector<Kept> cells_;  // the help area's lines as they were
};

void HelpViewer::show(int context) {
    if (!available()) return;
    if (context < 0 || context >= kNoHelpContext) {
        screen_.beep();
        return;
    }
    context_ = static_cast<std::uint16_t>(context);
    Overlay overlay(*this);
    history_.clear();
    show_screen(context_);
    for (;;) {
        const int width = screen_.width(), height = screen_.height();
        const std::uint8_t k = keys_.read_key();
        // The screen took another size while waiting: lay the screen out again.
        if (screen_.width() != width || screen_.height() != height) {
            const std::size_t current = current_;
            show_screen(number_);
            if (current < topics_.size()) choose(current);
        }
        const std::size_t n = topics_.size();
        switch (k) {
        case key::Help: show_screen(context_); break;
        case key::Enter:
            if (n == 0) {
                screen_.beep();
                break;
            }
            history_.push_back(number_);
            if (history_.size() > static_cast<std::size_t>(kHelpHistoryMax)) history_.erase(history_.begin());
            show_screen(topics_[current_].target);
            break;
        case key::Right:
            if (n > 0) choose((current_ + 1) % n);
            break;
        case key::Left:
            if (n > 0) choose((current_ + n - 1) % n);
            break;
        case key::Down:
            if (n > 0) choose(by_position(+1));
            break;
        case key::Up:
            if (n > 0) choose(by_position(-1));
            break;
        case key::Home:
            if (n > 0) choose(0);
            break;
        case key::End:
            if (n > 0) choose(n - 1);
            break;
        case key::Backspace:
            if (history_.empty()) {
                screen_.beep();
                break;
            }
            {
                const std::uint16_t back = history_.back();
                history_.pop_back();
                show_screen(back);
            }
            break;
        case key::Esc: return;
        default: screen_.beep(); break;
        }
    }
}

void HelpViewer::show_screen(std::uint16_t number) {
    const int width = screen_.width(), height = screen_.height();
    const HelpScreen help = file_.screen(number, width, std::max(height - kHelpFirstLine, 0));
    number_ = number;
    topics_ = help.topics;
    current_ = 0;
    screen_.clear_lines(kHelpFirstLine, std::max(height - kHelpFirstLine, 0));
    screen_.set_attribute(kAttrNormal);
    for (std::size_t i = 0; i < help.lines.size(); ++i) {
        screen_.set_write_position(0, kHelpFirstLine + static_cast<int>(i));
        screen_.put_text(help.lines[i]);
    }
    for (std::size_t i = 0; i < topics_.size(); ++i) mark_topic(i, false);
    if (!topics_.empty()) mark_topic(0, true);
}

// A topic's cells, as far as they lie in the help area.
void HelpViewer::mark_topic(std::size_t index, bool current) {
    const HelpTopic& t = topics_[index];
    const int width = screen_.width();
    const int line = kHelpFirstLine + t.line;
    if (line >= screen_.height() || t.column >= width) return;
    const int n = std::min<int>(t.width, width - t.column);
    if (n <= 0) return;
    const int pos = line * width + t.column;
    if (current)
        screen_.display().add_highlight(pos, n);
    else
        screen_.display().set_unprotected(pos, n);
}

void HelpViewer::choose(std::size_t index) {
    mark_topic(current_, false);
    current_ = index;
    mark_topic(current_, true);
}

int HelpViewer::position_key(std::size_t index) const {
    return topics_[index].column * screen_.height() + topics_[index].line;
}

std::size_t HelpViewer::by_position(int direction) const {
    const int here = position_key(current_);
    std::size_t best = topics_.size(), wrap = topics_.size();
    for (std::size_t i = 0; i < topics_.size(); ++i) {
        const int k = position_key(i);
        const bool beyond = direction > 0 ? k > here : k < here;
        auto better = [&](std::size_t than) {
            if (than == topics_.size()) return true;
            const int other = position_key(than);
            return direction > 0 ? k < other : k > other;
        };
        // The nearest key beyond the current one; else the wrap: the
        // smallest key going down, the largest going up.
        if (beyond && better(best)) best = i;
        const int w = wrap == topics_.size() ? 0 : position_key(wrap);
        if (wrap == topics_.size() || (direction > 0 ? k < w : k > w)) wrap = i;
    }
    return best < topics_.size() ? best : wrap;
}

}  // namespace zel
