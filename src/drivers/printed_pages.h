#pragma once
// Printed bytes gathered into pages of lines, for a printer that lays out
// pages itself. A carriage return ends a line (a line feed right after it
// belongs to it); a line feed on its own ends a line too; a form feed ends
// the page; every other byte is a character of the line. A page holds the
// page length's lines; the next line begins a new page.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace zel {

class PrintedPages {
public:
    static constexpr int kDefaultPageLength = 66;
    static constexpr std::size_t kLineMax = 1024;  // characters kept of a longer line

    // Starts afresh with pages of `page_length` lines (at least 1).
    void reset(int page_length = kDefaultPageLength);
    void set_page_length(int page_length);

    void put(std::uint8_t byte);

    // Ends the line in progress, if any (at the end of a job).
    void finish();

    // True when nothing but form feeds was printed since the reset.
    bool empty() const { return pages_.empty() && !line_open_; }
    int page_length() const { return page_length_; }
    // The pages so far, each a list of lines (code page 437 bytes).
    const std::vector<std::vector<std::string>>& pages() const { return pages_; }

private:
    void end_line();
    void end_page();

    int page_length_ = kDefaultPageLength;
    std::vector<std::vector<std::string>> pages_;
    std::string line_;
    bool line_open_ = false;   // characters since the last line end
    bool after_return_ = false;
    bool page_closed_ = true;  // the next line begins a new page
};

}  // namespace zel
