#pragma once
// The terminal display: keeps its own screen image and draws it on the
// terminal only at `show`, and then only the cells that changed since the
// last show. How each attribute looks is terminal_look.h's.
//
// A display of the terminal's size (width or height 0 in TD.DRV) follows
// the terminal: when it is resized the display draws what it showed again,
// clipped, and wants the new size, which the program takes at its next key
// wait (DisplayDriver::size_wanted). A terminal smaller than the smallest
// display (kMinDisplayWidth x kMinDisplayHeight) shows a one-line notice
// instead, the display keeps its size, and it is too_small until the
// terminal grows again. A display of a size of its own keeps it and is
// drawn clipped on a smaller terminal.
#include <memory>
#include <optional>
#include <string>

#include "drivers/image_display.h"
#include "drivers/terminal_port.h"

namespace zel {

// Which of its sizes a terminal display takes from the terminal.
struct FollowTerminal {
    bool width = false, height = false;
};

// The notice a terminal too small shows on its first line.
std::string too_small_notice();

class TerminalDisplay final : public ImageDisplay {
public:
    TerminalDisplay(std::shared_ptr<TerminalPort> port, int width, int height, FollowTerminal follow = {});
    ~TerminalDisplay() override;

    bool init() override;
    void show() override;
    void beep() override;
    void shutdown() override;
    std::optional<ScreenSize> size_wanted() const override { return wanted_; }
    void resize(ScreenSize size) override;
    bool too_small() const override { return too_small_; }

private:
    void terminal_resized(int cols, int rows);
    void repaint_shown();  // draws everything last shown again
    void show_notice();    // the terminal-too-small notice alone

    std::shared_ptr<TerminalPort> port_;
    FollowTerminal follow_;
    bool matches_ = false;     // the terminal holds shown_ (else it is drawn whole)
    bool shown_once_ = false;  // shown_ holds something shown
    bool notice_on_ = false;   // the terminal shows the notice
    bool too_small_ = false;
    std::optional<ScreenSize> wanted_;
};

}  // namespace zel
