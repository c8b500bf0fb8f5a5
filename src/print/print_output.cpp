/*
 * Sends finished lines as bytes, one at a time to the printer driver or in two writes to the open
 * file. On the printer path Ctrl-Break sets a flag that drops later lines until it is cleared,
 * while a refused byte raises an error.
 */
#include "print/print_output.h"

#include "base/restart.h"

namespace zel {

namespace {

constexpr std::uint8_t kReturn = '\r';
constexpr std::uint8_t kLineFeed = '\n';

}  // namespace

bool PrinterOutput::put(std::uint8_t byte) {
    if (aborted_) return false;
    if (since_poll_ == 0 && hooks_.break_pressed && hooks_.break_pressed()) {
        aborted_ = true;
        return false;
    }
    // Back at 0, the counter makes the next character ask about Ctrl-Break first.
    if (++since_poll_ == kBreakPollCharacters) since_poll_ = 0;
    if (!printer_.print_char(byte)) raise_error(Error::PrinterError);
    return true;
}

bool PrinterOutput::send_line(std::string_view text) {
    since_poll_ = 0;
    for (char c : text)
        if (!put(static_cast<std::uint8_t>(c))) return false;
    if (!put(kReturn)) return false;
    return auto_line_feed_ || put(kLineFeed);
}

void PrinterOutput::send_setup(std::span<const std::uint8_t> bytes) {
    for (std::uint8_t b : bytes)
        if (!printer_.send_setup(b)) raise_error(Error::PrinterError);
}

void PrinterOutput::page_ended() {
    if (!wait_ || aborted_ || !hooks_.wait_for_paper) return;
    // A break during the pause stops the run just as one within a line does.
    if (!hooks_.wait_for_paper()) aborted_ = true;
}

bool FileOutput::send_line(std::string_view text) {
    static constexpr std::uint8_t kLineEnd[] = {kReturn, kLineFeed};
    file_.file_write_bytes(reinterpret_cast<const std::uint8_t*>(text.data()), text.size());
    file_.file_write_bytes(kLineEnd, sizeof kLineEnd);
    return true;
}

}  // namespace zel
