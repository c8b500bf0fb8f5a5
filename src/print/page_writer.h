#pragma once
// Pages: the paper's state and the lines that lay a page out around what
// is printed. No form feed is ever sent; pages are filled with empty lines.
//
//   page top (formatted, before a line at the top of a page): the top
//     margin's empty lines, the header, two empty lines;
//   page end (when the lines of a page reach its usable lines): formatted,
//     two empty lines, the footer and the bottom margin's empty lines; then
//     the next page begins (its number one more) and the output may pause
//     for new paper.
#include <cstdint>
#include <string>
#include <string_view>

#include "print/page_format.h"
#include "print/print_output.h"

namespace zel {

// Where the paper stands: it outlives each print command. The page number
// starts at 1 with each /Print; the line count (0: the top of a page)
// follows the paper until Align says the paper is at a top again.
struct PaperState {
    std::uint16_t page = 1;
    int line = 0;
};

class PageWriter {
public:
    // `date`: what @ stands for in the header and footer.
    PageWriter(PrintOutput& output, PaperState& paper, PageFormat format, std::string date);

    // A line of what is printed: the page top first when the line count is
    // 0 and the output is formatted, then the line, then (formatted) the
    // page-end test.
    void print(std::string_view text);

    // Line: one empty line, then the page-end test.
    void advance_line();
    // Page: one empty line with the page-end test, then more until the
    // line count is 0 again; a whole empty page at the top of a page.
    void advance_page();
    // To the top of the next page without the first extra line when already
    // at a top (between the strips of a wide range).
    void to_next_page();

    bool at_top() const { return paper_.line == 0; }
    bool aborted() const { return output_.aborted(); }
    PrintOutput& output() { return output_; }
    const PageFormat& format() const { return format_; }

private:
    void send(std::string_view text);  // one counted line
    void page_top();
    void end_test();
    void page_end();

    PrintOutput& output_;
    PaperState& paper_;
    PageFormat format_;
    std::string date_;
};

}  // namespace zel
