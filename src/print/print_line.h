#pragma once
// The output line: 240 blank characters that texts are written into at
// their columns, sent without its trailing blanks.
#include <string>
#include <string_view>

#include "print/page_format.h"

namespace zel {

class PrintLine {
public:
    PrintLine() : text_(kPrintLineWidth, ' ') {}

    // Writes `text` from column `col`, stopping before column `limit` and
    // at the end of the line; a text starting at a negative column loses
    // what lies left of column 0.
    void put(int col, std::string_view text, int limit = kPrintLineWidth);

    // The line without its trailing blanks.
    std::string_view text() const;

private:
    std::string text_;
};

}  // namespace zel
