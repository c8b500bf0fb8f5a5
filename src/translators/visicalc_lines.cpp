#include "translators/visicalc_lines.h"

namespace zel::translators {

namespace {
constexpr int kLineFeed = '\n';
constexpr int kReturn = '\r';
}  // namespace

void VisicalcLineReader::take_line_end() {
    const int c = in_.peek();
    if (c == kLineFeed) {
        in_.get();
    } else if (c == kReturn) {
        in_.get();
        if (in_.peek() == kLineFeed) in_.get();
    }
}

bool VisicalcLineReader::next(std::string& line) {
    line.clear();
    for (;;) {
        const int c = in_.get();
        if (c < 0) return !line.empty();
        if (c == kLineFeed) return true;
        if (c == kReturn) {
            if (in_.peek() == kLineFeed) in_.get();
            return true;
        }
        line.push_back(static_cast<char>(c));
        if (line.size() == kLineMax) {
            // A full line: an end right behind it belongs to it, anything
            // else starts the remainder.
            take_line_end();
            return true;
        }
    }
}

}  // namespace zel::translators
