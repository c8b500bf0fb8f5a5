#include "commands/justify.h"

#include <algorithm>

#include "base/restart.h"
#include "commands/copy_move.h"
#include "sheet/range_ops.h"

namespace zel {

void raise_justify_full() { raise_error(Error::JustifyFull); }

namespace {

std::string_view label_text(const CellView& v) {
    std::string_view t = v.label();
    if (!t.empty() && is_label_prefix(t[0])) t.remove_prefix(1);
    return t;
}

class Justifier {
public:
    Justifier(const SheetEdit& edit, Range range) : edit_(edit), cells_(edit.cells()), col_(range.c1) {
        const WindowBlock& w = edit.settings().window();
        for (int c = range.c1; c <= range.c2; ++c) width_ += w.width_of(c);
        row_ = range.r1;
        if (range.r2 > range.r1) {
            end_ = limit_ = range.r2;
        } else {
            end_ = cells_.rows() - 1;
            limit_ = kRows - 1;
        }
        while (end_ > row_ && cell(end_).kind() == CellKind::Blank) --end_;
    }

    // The lines the labels make, without changing anything: a line past
    // 240 characters shows here, before any cell moves.
    void check_lengths() const {
        LineFiller filler(width_);
        const auto ignore = [](const std::string&) {};
        for (int r = row_; r <= end_; ++r) {
            const CellView v = cell(r);
            if (v.kind() != CellKind::Label) break;
            if (r > row_) filler.feed(" ", ignore);
            filler.feed(label_text(v), ignore);
        }
        filler.finish(ignore);
    }

    void run() {
        LineFiller filler(width_);
        const auto put_line = [&](const std::string& line) { write_line(filler, line); };
        bool first = true;
        while (row_ <= end_ && cell(row_).kind() == CellKind::Label) {
            text_ = std::string(label_text(cell(row_)));
            read_ = 0;
            take_label();
            if (!first) filler.feed(" ", put_line);
            first = false;
            // Fed a character at a time so that the unread rest is known
            // when the area turns out to be full.
            while (read_ < text_.size()) {
                const char ch = text_[read_++];
                filler.feed(std::string_view(&ch, 1), put_line);
            }
        }
        filler.finish(put_line);
    }

private:
    CellView cell(int row) const { return cells_.lookup(addr(row)); }
    CellAddr addr(int row) const { return CellAddr{col_, static_cast<std::uint16_t>(row)}; }
    Range column(int first, int last) const {
        return Range{col_, static_cast<std::uint16_t>(first), col_, static_cast<std::uint16_t>(last)};
    }

    // The label at the write row leaves the column; the cells below it in
    // the area move up one row.
    void take_label() {
        if (row_ + 1 <= end_)
            move_block(edit_, column(row_ + 1, end_), addr(row_), true);
        else
            cells_.clear(addr(row_));
        --end_;
    }

    void write_line(const LineFiller& filler, std::string line) {
        if (!line.empty() && line.back() == ' ') line.pop_back();
        if (end_ >= limit_) overflow(filler, line);
        if (row_ <= end_) move_block(edit_, column(row_, end_), addr(row_ + 1), true);
        ++end_;
        store(row_, line);
        last_written_ = row_;
        ++row_;
    }

    // The area is full: what is left of the text goes onto the last line
    // written, and the command ends.
    [[noreturn]] void overflow(const LineFiller& filler, const std::string& line) {
        if (last_written_ >= 0) {
            std::string text(label_text(cell(last_written_)));
            for (const std::string& part : {line + filler.word(), text_.substr(std::min(read_, text_.size()))}) {
                std::string_view p = part;
                while (!p.empty() && p.back() == ' ') p.remove_suffix(1);
                if (!p.empty()) text += ' ' + std::string(p);
            }
            store(last_written_, text);
        }
        raise_justify_full();
    }

    void store(int row, std::string_view text) {
        text = text.substr(0, kJustifyLineMax);
        cells_.store_label(addr(row), "'" + std::string(text));
        edit_.recalc.mark_changed();
    }

    const SheetEdit& edit_;
    CellStore& cells_;
    std::uint16_t col_;
    int width_ = 0;
    int row_ = 0, end_ = 0, limit_ = 0;
    int last_written_ = -1;
    std::string text_;  // the label being read
    std::size_t read_ = 0;
};

}  // namespace

void range_justify(const SheetEdit& edit, Range range) {
    range = ordered(range);
    edit.show_wait();
    Justifier j(edit, range);
    j.check_lengths();
    edit.mark_redraw();
    j.run();
}

}  // namespace zel
