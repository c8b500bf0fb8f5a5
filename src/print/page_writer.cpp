/*
 * Counts lines on the paper and wraps what is printed in page tops and page ends. The count lives
 * in the shared PaperState, so a later PageWriter carries on where the last one stopped.
 */
#include "print/page_writer.h"

#include "print/header_line.h"

namespace zel {

PageWriter::PageWriter(PrintOutput& output, PaperState& paper, PageFormat format, std::string date)
    : output_(output), paper_(paper), format_(std::move(format)), date_(std::move(date)) {}

void PageWriter::send(std::string_view text) {
    // A line for which send_line returns false leaves the count unchanged.
    if (output_.send_line(text)) ++paper_.line;
}

void PageWriter::page_top() {
    const HeaderFields fields{paper_.page, date_, format_.left, format_.right};
    for (int i = 0; i < format_.top; ++i) send({});
    send(header_line(format_.header, fields));
    for (int i = 0; i < kHeaderGap; ++i) send({});
}

void PageWriter::page_end() {
    if (format_.formatted) {
        const HeaderFields fields{paper_.page, date_, format_.left, format_.right};
        for (int i = 0; i < kHeaderGap; ++i) send({});
        send(header_line(format_.footer, fields));
        for (int i = 0; i < format_.bottom; ++i) send({});
    }
    paper_.line = 0;
    ++paper_.page;
    output_.page_ended();
}

void PageWriter::end_test() {
    // With length 66 and bottom margin 2, the page ends at 61 lines; two blanks, the footer and
    // two more blanks make 66.
    if (paper_.line >= format_.usable_lines()) page_end();
}

void PageWriter::print(std::string_view text) {
    if (format_.formatted && at_top()) page_top();
    send(text);
    if (format_.formatted) end_test();
}

void PageWriter::advance_line() {
    send({});
    end_test();
}

void PageWriter::advance_page() {
    advance_line();
    to_next_page();
}

// The abort test is needed because lines that are not counted would never bring the count back to
// 0.
void PageWriter::to_next_page() {
    while (!at_top() && !aborted()) advance_line();
}

}  // namespace zel
