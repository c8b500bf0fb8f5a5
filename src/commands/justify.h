#pragma once
// /Range Justify: the labels of a column reflowed into left-aligned lines
// no wider than the range, the cells below following the paragraph's new
// length (moved with the move engine, so references follow them).
#include <string>
#include <string_view>
#include <vector>

#include "commands/sheet_edit.h"

namespace zel {

inline constexpr std::size_t kJustifyLineMax = 240;

// Lines a word at a time: a word is a run of non-blank characters with the
// blanks after it. A word goes on the current line unless the line is not
// empty and would grow past `width`; then the line is handed on first.
class LineFiller {
public:
    explicit LineFiller(int width) : width_(width) {}

    // Feeds text; `put_line` gets each finished line (trailing blank not
    // yet dropped). A line past 240 characters is error 39.
    template <class PutLine>
    void feed(std::string_view text, PutLine&& put_line);
    template <class PutLine>
    void finish(PutLine&& put_line);

    const std::string& line() const { return line_; }
    const std::string& word() const { return word_; }

private:
    template <class PutLine>
    void emit(PutLine&& put_line);

    int width_;
    std::string line_, word_;
};

// Reflows the range's first column; the line width is the total width of
// the range's columns in the current window. Errors: 39 "Justify range is
// full or line too long" (a line past 240 characters is found before any
// cell changes; when the area is full the text not yet written is appended
// to the last line written), 30 "Protected cell".
void range_justify(const SheetEdit& edit, Range range);

// --- template definitions --------------------------------------------------

[[noreturn]] void raise_justify_full();

template <class PutLine>
void LineFiller::emit(PutLine&& put_line) {
    if (word_.empty()) return;
    if (!line_.empty() && line_.size() + word_.size() > static_cast<std::size_t>(width_)) {
        put_line(line_);
        line_.clear();
    }
    line_ += word_;
    word_.clear();
    if (line_.size() > kJustifyLineMax) raise_justify_full();
}

template <class PutLine>
void LineFiller::feed(std::string_view text, PutLine&& put_line) {
    for (char ch : text) {
        if (ch != ' ' && !word_.empty() && word_.back() == ' ') emit(put_line);
        word_ += ch;
        if (word_.size() > kJustifyLineMax) raise_justify_full();
    }
}

template <class PutLine>
void LineFiller::finish(PutLine&& put_line) {
    emit(put_line);
    if (!line_.empty()) put_line(line_);
    line_.clear();
}

}  // namespace zel
