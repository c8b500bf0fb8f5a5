#pragma once
// The terminal display: keeps its own screen image and draws it on the
// terminal only at `show`, and then only the cells that changed since the
// last show. Attribute 1 shows in reverse video, 2 in a colour of its own
// (bold without colours), 9 blinking in reverse video.
#include <memory>

#include "drivers/image_display.h"
#include "drivers/terminal_port.h"

namespace zel {

class TerminalDisplay final : public ImageDisplay {
public:
    TerminalDisplay(std::shared_ptr<TerminalPort> port, int width, int height);
    ~TerminalDisplay() override;

    bool init() override;
    void show() override;
    void beep() override;
    void shutdown() override;

private:
    void repaint_shown();  // draws everything last shown again

    std::shared_ptr<TerminalPort> port_;
    bool shown_valid_ = false; // false: the terminal holds something other than shown_
};

}  // namespace zel
