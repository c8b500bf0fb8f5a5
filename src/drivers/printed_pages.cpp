/*
 * Sorts printed bytes into lines and lines into pages. Characters gather in an open line until a
 * control byte or the end of the job moves it to the last page. Closing a page only sets a flag,
 * and the next line creates the new page, so a form feed after a full page adds no blank one.
 */
#include "drivers/printed_pages.h"

#include <algorithm>
#include <utility>

namespace zel {

namespace {

constexpr std::uint8_t kReturn = '\r';
constexpr std::uint8_t kLineFeed = '\n';
constexpr std::uint8_t kFormFeed = '\f';

}  // namespace

void PrintedPages::reset(int page_length) {
    *this = PrintedPages{};
    set_page_length(page_length);
}

void PrintedPages::set_page_length(int page_length) { page_length_ = std::max(1, page_length); }

void PrintedPages::put(std::uint8_t byte) {
    // The flag lasts for one byte: return, line feed, line feed gives two line ends, the second
    // one an empty line.
    const bool after_return = std::exchange(after_return_, false);
    switch (byte) {
    case kReturn:
        end_line();
        after_return_ = true;
        return;
    case kLineFeed:
        if (!after_return) end_line();
        return;
    case kFormFeed:
        if (line_open_) end_line();
        end_page();
        return;
    default:
        if (line_.size() < kLineMax) line_.push_back(static_cast<char>(byte));
        // Set even when the character is beyond the limit and dropped.
        line_open_ = true;
    }
}

void PrintedPages::finish() {
    if (line_open_) end_line();
    after_return_ = false;
}

void PrintedPages::end_line() {
    if (page_closed_ || pages_.empty()) {
        pages_.emplace_back();
        page_closed_ = false;
    }
    pages_.back().push_back(std::move(line_));
    line_.clear();
    line_open_ = false;
    // A length lowered in mid-page takes effect at the next line end.
    if (static_cast<int>(pages_.back().size()) >= page_length_) page_closed_ = true;
}

void PrintedPages::end_page() {
    // At the top of a page already: nothing to end.
    if (!pages_.empty() && !page_closed_) page_closed_ = true;
}

}  // namespace zel
