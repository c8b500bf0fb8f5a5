#pragma once
// Where printed lines go: the printer (through the printer driver) or the
// open print file. A line is sent without its trailing blanks and ends with
// a carriage return and a line feed; a printer that adds the line feed
// itself (Auto-LF) gets only the carriage return.
#include <cstdint>
#include <functional>
#include <span>
#include <string_view>

#include "files/file_access.h"
#include "screen/driver.h"

namespace zel {

class PrintOutput {
public:
    virtual ~PrintOutput() = default;

    // One line and its line end. False when the output is aborted: the line
    // (or what is left of it) is dropped and must not be counted.
    virtual bool send_line(std::string_view text) = 0;
    // The setup string's bytes, before a range.
    virtual void send_setup(std::span<const std::uint8_t> bytes) = 0;
    // Called after each page end (the printer may wait for new paper).
    virtual void page_ended() {}
    // Whether Ctrl-Break stopped the output of this run.
    virtual bool aborted() const { return false; }
    // Before the next run: an aborted output takes lines again.
    virtual void resume() {}
};

// What the printer output asks of the keyboard and the screen.
struct PrinterOutputHooks {
    // True when Ctrl-Break was pressed (it is taken); asked before the
    // first character of every line and after every kBreakPollCharacters
    // characters of a line.
    std::function<bool()> break_pressed;
    // The pause for a paper change at the end of a page; false when it was
    // ended with Ctrl-Break.
    std::function<bool()> wait_for_paper;
};

// The printer. A character the driver refuses is error 20 "Printer error".
class PrinterOutput final : public PrintOutput {
public:
    // The keyboard is asked about Ctrl-Break this often within a line (each
    // question costs the terminal a system call).
    static constexpr int kBreakPollCharacters = 32;

    PrinterOutput(PrinterDriver& printer, bool auto_line_feed, bool wait_at_page_end, PrinterOutputHooks hooks)
        : printer_(printer), auto_line_feed_(auto_line_feed), wait_(wait_at_page_end), hooks_(std::move(hooks)) {}

    bool send_line(std::string_view text) override;
    void send_setup(std::span<const std::uint8_t> bytes) override;
    void page_ended() override;
    bool aborted() const override { return aborted_; }
    void resume() override { aborted_ = false; }

private:
    bool put(std::uint8_t byte);

    PrinterDriver& printer_;
    int since_poll_ = 0;  // characters sent since the keyboard was asked
    bool auto_line_feed_;
    bool wait_;
    PrinterOutputHooks hooks_;
    bool aborted_ = false;
};

// The print file being written through the open file (its errors are the
// file layer's: "Disk full" drops it and keeps any earlier file).
class FileOutput final : public PrintOutput {
public:
    explicit FileOutput(OpenFile& file) : file_(file) {}

    bool send_line(std::string_view text) override;
    // A print file gets no setup string.
    void send_setup(std::span<const std::uint8_t>) override {}

private:
    OpenFile& file_;
};

}  // namespace zel
