/*
 * Puts characters, text and blanks into the display driver's image at a tracked column and line,
 * cutting off what falls outside, or collects them in a string while redirection is on. Position
 * and attribute persist between calls. Indicators and whole-line clearing go straight to the
 * driver and leave that position alone. Width and height are copies of the driver's, taken again
 * only in follow_display_size.
 */
#include "screen/screen_writer.h"

#include <algorithm>
#include <cstring>
#include <vector>

namespace zel {

namespace {
constexpr const char* kModeWords[] = {"VALUE", "POINT", "EDIT ", "MENU ", "ERROR",
                                      "LABEL", "READY", "FIND ", "HELP "};
// put_char keeps at most 241 characters of a line; later ones are dropped until the buffer is
// emptied.
constexpr std::size_t kBufferSize = 242;
// Where the indicators start, counted from the right edge: line 0 (CMD/SST
// and the mode) and the status line (STEP to END).
constexpr int kPanelIndicators = 9;
// Equals the leftmost offset in show_indicators (STEP at w - 34), as the 9 above equals that of
// CMD; moving an indicator means changing both places.
constexpr int kStatusIndicators = 34;
}  // namespace

const char* mode_word(Mode m) {
    auto i = static_cast<unsigned>(m);
    return i < std::size(kModeWords) ? kModeWords[i] : "     ";
}

ScreenWriter::ScreenWriter(DisplayDriver& display)
    : display_(display), width_(display.width()), height_(display.height()) {}

bool ScreenWriter::follow_display_size() {
    const std::optional<ScreenSize> want = display_.size_wanted();
    if (!want) return false;
    struct Kept {
        std::uint8_t ch, attr;
    };
    // The image is copied before the resize because a position is line * width + column and names
    // another cell once the width changes.
    const int old_w = width_, old_h = height_;
    std::vector<Kept> old(static_cast<std::size_t>(old_w) * static_cast<std::size_t>(old_h));
    for (int p = 0; p < old_w * old_h; ++p) old[static_cast<std::size_t>(p)] = {display_.char_at(p), display_.attr_at(p)};
    display_.resize(*want);
    width_ = display_.width();
    height_ = display_.height();
    // Old line `from` onto new line `to`; from column `indicators` on, what
    // is drawn in an attribute of its own is an indicator and is left out.
    auto carry = [&](int from, int to, int indicators) {
        for (int c = 0; c < std::min(old_w, width_); ++c) {
            const Kept k = old[static_cast<std::size_t>(from) * static_cast<std::size_t>(old_w) + static_cast<std::size_t>(c)];
            if (k.ch == ' ' && k.attr == kAttrNormal) continue;
            if (c >= indicators && k.attr != kAttrNormal) continue;
            display_.put_char(to * width_ + c, k.ch, k.attr);
        }
    };
    for (int line = 0; line < old_h - 1 && line < height_ - 1; ++line)
        carry(line, line, line == 0 ? old_w - kPanelIndicators : old_w);
    carry(old_h - 1, height_ - 1, old_w - kStatusIndicators);
    return true;
}

void ScreenWriter::put_char(std::uint8_t ch) {
    if (redirect_) {
        if (ch == '\r') {
            while (!buffer_.empty() && buffer_.back() == ' ') buffer_.pop_back();
            if (line_consumer_) line_consumer_(buffer_);
            buffer_.clear();
        } else if (buffer_.size() < kBufferSize - 1) {
            buffer_.push_back(static_cast<char>(ch));
        }
        return;
    }
    if (col_ >= 0 && col_ < width_ && line_ >= 0 && line_ < height_)
        display_.put_char(line_ * width_ + col_, ch, attr_);
    // The column advances even for a clipped character, so text begun left of the screen comes
    // into view at column 0.
    ++col_;
}

void ScreenWriter::put_text(std::string_view s) {
    if (redirect_) {
        for (char c : s) put_char(static_cast<std::uint8_t>(c));
        return;
    }
    if (line_ < 0 || line_ >= height_) {
        col_ += static_cast<int>(s.size());
        return;
    }
    int start = col_;
    int skip = start < 0 ? -start : 0;
    int n = static_cast<int>(s.size()) - skip;
    // At width 80, ten characters from column -3 give skip 3 and n 7; from column 75 they give n
    // 5.
    if (start + skip + n > width_) n = width_ - (start + skip);
    if (n > 0)
        display_.put_text(line_ * width_ + start + skip,
                          reinterpret_cast<const std::uint8_t*>(s.data()) + skip, n, attr_);
    col_ += static_cast<int>(s.size());
}

void ScreenWriter::put_blanks(int count) {
    if (count <= 0) return;
    if (redirect_) {
        for (int i = 0; i < count; ++i) put_char(' ');
        return;
    }
    // The driver's put_blanks takes no attribute, so blanks in another one are written as
    // characters.
    if (attr_ != kAttrNormal) {
        for (int i = 0; i < count; ++i) put_char(' ');
        return;
    }
    int start = col_ < 0 ? 0 : col_;
    int end = col_ + count > width_ ? width_ : col_ + count;
    if (line_ >= 0 && line_ < height_ && end > start) display_.put_blanks(line_ * width_ + start, end - start);
    col_ += count;
}

void ScreenWriter::clear_to_end_of_line() {
    if (col_ < width_) {
        std::uint8_t saved = attr_;
        attr_ = kAttrNormal;
        int col = col_;
        put_blanks(width_ - col_);
        col_ = col;
        attr_ = saved;
    }
}

void ScreenWriter::clear_lines(int first, int count) {
    for (int l = first; l < first + count && l < height_; ++l)
        if (l >= 0) display_.put_blanks(l * width_, width_);
}

void ScreenWriter::clear_panel() {
    clear_lines(1, 2);
    // Only the left half, since the indicators sit at the right: with 80 columns this blanks 0 to
    // 39 and STEP starts at 46.
    display_.put_blanks((height_ - 1) * width_, width_ / 2);
}

void ScreenWriter::clear_screen() { clear_lines(0, height_); }

void ScreenWriter::cell_text_to_buffer(bool on) {
    redirect_ = on;
    // Emptied on switching off too, so the text must be read before that.
    buffer_.clear();
}

void ScreenWriter::put_indicator(bool on, int line, int col, const char* word, int len) {
    int pos = line * width_ + col;
    // On a narrow screen an indicator that would start left of column 0 is left out, such as STEP
    // at 20 columns (20 - 34).
    if (col < 0) return;
    if (on)
        display_.put_text(pos, reinterpret_cast<const std::uint8_t*>(word), len, kAttrHighlight);
    else
        display_.put_blanks(pos, len);
}

void ScreenWriter::show_indicators() {
    const int w = width_, last = height_ - 1;
    if (mask_ & shown::kMode) put_indicator(true, 0, w - 5, mode_word(ind_.mode), 5);
    if (mask_ & shown::kCmd)
        put_indicator(ind_.cmd != CmdIndicator::Off, 0, w - 9, ind_.cmd == CmdIndicator::Sst ? "SST " : "CMD ", 4);
    if (mask_ & shown::kEnd) put_indicator(ind_.end, last, w - 3, "END", 3);
    if (mask_ & shown::kScroll) put_indicator(ind_.locks.scroll, last, w - 10, "SCROLL", 6);
    if (mask_ & shown::kCaps) put_indicator(ind_.locks.caps, last, w - 15, "CAPS", 4);
    if (mask_ & shown::kNum) put_indicator(ind_.locks.num, last, w - 19, "NUM", 3);
    if (mask_ & shown::kCalc) put_indicator(ind_.recalc && ind_.recalc->calc, last, w - 24, "CALC", 4);
    if (mask_ & shown::kCirc) put_indicator(ind_.recalc && ind_.recalc->circ, last, w - 29, "CIRC", 4);
    if (mask_ & shown::kStep) put_indicator(ind_.step, last, w - 34, "STEP", 4);
}

void ScreenWriter::show_wait() {
    // The stored mode stays as it was, so the next show_indicators with kMode in the mask writes
    // over WAIT.
    display_.put_text(width_ - 5, reinterpret_cast<const std::uint8_t*>("WAIT "), 5, kAttrWait);
    display_.show();
}

}  // namespace zel
