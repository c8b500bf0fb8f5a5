/*
 * Later texts overwrite earlier ones in one fixed buffer, which is trimmed as a view without
 * copying.
 */
#include "print/print_line.h"

#include <algorithm>

namespace zel {

void PrintLine::put(int col, std::string_view text, int limit) {
    const int end = std::min({limit, kPrintLineWidth, col + static_cast<int>(text.size())});
    // With col = -2 this starts at c = 0, reading text[2].
    for (int c = std::max(col, 0); c < end; ++c) text_[static_cast<std::size_t>(c)] = text[static_cast<std::size_t>(c - col)];
}

std::string_view PrintLine::text() const {
    const std::size_t end = text_.find_last_not_of(' ');
    return std::string_view(text_).substr(0, end == std::string::npos ? 0 : end + 1);
}

}  // namespace zel
