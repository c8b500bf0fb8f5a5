#pragma once
// The help screens. The HELP key, pressed wherever the program waits for a
// key, shows the screen of the current help context from the help file in
// the help area (from the line below the control panel to the bottom) in
// HELP mode: its text, its topics marked and the current one highlighted.
// Enter follows the current topic, the arrows, HOME and END choose one, BS
// goes back through the last 16 screens, HELP shows the context's screen
// again, and Esc puts back the screen as it was (the mode, the write
// position and the cursor with it), so the interrupted input goes on as if
// the key had not been pressed. Nothing else changes.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "files/help_file.h"
#include "screen/screen_writer.h"
#include "ui/keys.h"

namespace zel {

inline constexpr int kHelpHistoryMax = 16;  // screens BS can go back through

class HelpViewer {
public:
    HelpViewer(ScreenWriter& screen, Keys& keys) : screen_(screen), keys_(keys) {}
    HelpViewer(const HelpViewer&) = delete;
    HelpViewer& operator=(const HelpViewer&) = delete;

    // At start-up: the help file at a host path, or the blocks of one. A
    // missing file, another version or a damaged tree leave help
    // unavailable, and the HELP key then does nothing.
    void open(const std::string& host_path) { file_.open(open_help_blocks(host_path)); }
    void open(std::unique_ptr<HelpBlocks> blocks) { file_.open(std::move(blocks)); }
    bool available() const { return file_.available(); }

    // The HELP key in a state with this help context; 0xFFFF (no help)
    // beeps. A read that fails: error "Cannot read help file", which ends
    // the interrupted command (the screen is put back first).
    void show(int context);

    // Hook: draw the windows again, after the screen took another size
    // while help showed.
    std::function<void()> redraw_windows;

private:
    class Overlay;

    void show_screen(std::uint16_t number);
    void mark_topic(std::size_t index, bool current);
    void choose(std::size_t index);
    // The topic after (+1) or before (-1) the current one by position key.
    std::size_t by_position(int direction) const;
    int position_key(std::size_t index) const;

    ScreenWriter& screen_;
    Keys& keys_;
    HelpFile file_;
    std::uint16_t context_ = 0;
    std::uint16_t number_ = 0;         // the screen shown
    std::vector<HelpTopic> topics_;
    std::size_t current_ = 0;
    std::vector<std::uint16_t> history_;
};

}  // namespace zel
