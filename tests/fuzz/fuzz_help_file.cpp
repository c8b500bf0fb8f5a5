// Arbitrary bytes as the help file ZEL.HLP: opened, then the first screens
// read and shown by the viewer with keys that move through the topics,
// follow them and go back. Whatever the bytes, a screen's text must stay
// inside its area, its topic table hold at most 50 topics, the viewer
// write nothing outside the screen and put the screen back afterwards;
// a damaged file may only be refused or end in "Cannot read help file".
#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>
#include <vector>

#include "base/restart.h"
#include "files/help_file.h"
#include "screen/screen_writer.h"
#include "ui/help_viewer.h"
#include "ui/keys.h"

namespace {

void check(bool ok) {
    if (!ok) __builtin_trap();
}

// A small screen whose every write must lie inside it.
class CheckedDisplay final : public zel::DisplayDriver {
public:
    static constexpr int kW = 40, kH = 12;
    int width() const override { return kW; }
    int height() const override { return kH; }
    bool init() override { return true; }
    void put_char(int pos, std::uint8_t ch, std::uint8_t a) override { *at(pos, 1) = {ch, a}; }
    void put_text(int pos, const std::uint8_t* t, int n, std::uint8_t a) override {
        for (int i = 0; i < n; ++i) at(pos, n)[i] = {t[i], a};
    }
    void put_blanks(int pos, int n) override {
        for (int i = 0; i < n; ++i) at(pos, n)[i] = {' ', 0};
    }
    void show() override {}
    void set_cursor(int, int) override {}
    void add_highlight(int pos, int n) override {
        for (int i = 0; i < n; ++i) at(pos, n)[i].attr = 1;
    }
    void remove_highlight(int pos, int n) override {
        for (int i = 0; i < n; ++i)
            if (at(pos, n)[i].attr == 1) at(pos, n)[i].attr = 0;
    }
    void set_unprotected(int pos, int n) override {
        for (int i = 0; i < n; ++i) at(pos, n)[i].attr = 2;
    }
    void scroll_down(int, int, int, int) override {}
    void scroll_up(int, int, int, int) override {}
    void beep() override {}
    void shutdown() override {}
    std::uint8_t char_at(int pos) const override { return cells_[static_cast<std::size_t>(pos)].ch; }
    std::uint8_t attr_at(int pos) const override { return cells_[static_cast<std::size_t>(pos)].attr; }

    struct Cell {
        std::uint8_t ch = ' ', attr = 0;
        bool operator==(const Cell&) const = default;
    };
    std::vector<Cell> cells_ = std::vector<Cell>(kW * kH);

private:
    Cell* at(int pos, int n) {
        check(n >= 0 && pos >= 0 && pos + n <= kW * kH);
        return &cells_[static_cast<std::size_t>(pos)];
    }
};

// Keys from a fixed list, then Esc for ever.
class ListKeyboard final : public zel::KeyboardDriver {
public:
    bool init() override { return true; }
    std::uint16_t take(int) override { return next_ < kKeys.size() ? kKeys[next_++] : 27; }
    std::uint16_t peek(int) override { return next_ < kKeys.size() ? kKeys[next_] : 27; }
    zel::LockStates locks() override { return {}; }
    void shutdown() override {}
    bool is_scripted() const override { return true; }
    void restart() { next_ = 0; }

private:
    // RIGHT, DOWN, UP, END, Enter, LEFT, Enter, BS, HOME, HELP, Enter, BS, BS, x, Esc
    static constexpr std::uint16_t kList[] = {131, 129, 128, 137, 13, 130, 13, 8, 136, 142, 13, 8, 8, 'x', 27};
    static constexpr std::span<const std::uint16_t> kKeys{kList};
    std::size_t next_ = 0;
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::vector<std::uint8_t> bytes(data, data + size);
    zel::HelpFile file;
    if (!file.open(std::make_unique<zel::MemoryHelpBlocks>(bytes))) return 0;
    for (std::uint16_t k = 0; k < 4; ++k) {
        try {
            const zel::HelpScreen s = file.screen(k, 80, 22);
            check(s.topics.size() <= 50 && s.lines.size() <= 22);
            for (const auto& l : s.lines) check(l.size() <= 80);
        } catch (const zel::Restart& r) {
            check(r.error == static_cast<int>(zel::Error::CannotReadHelpFile));
        }
    }

    CheckedDisplay display;
    ListKeyboard keyboard;
    zel::ScreenWriter screen(display);
    zel::Keys keys(keyboard, screen);
    zel::HelpViewer viewer(screen, keys);
    viewer.open(std::make_unique<zel::MemoryHelpBlocks>(bytes));
    for (int context : {0, 1}) {
        keyboard.restart();
        screen.set_mode(zel::Mode::Ready);
        const std::vector<CheckedDisplay::Cell> before = display.cells_;
        try {
            viewer.show(context);
        } catch (const zel::Restart& r) {
            check(r.error == static_cast<int>(zel::Error::CannotReadHelpFile));
        }
        check(screen.mode() == zel::Mode::Ready && screen.shown_mask() == zel::shown::kAll);
        // The help area comes back as it was (the control panel is left alone).
        for (int p = 3 * CheckedDisplay::kW; p < CheckedDisplay::kW * CheckedDisplay::kH; ++p)
            check(display.cells_[static_cast<std::size_t>(p)] == before[static_cast<std::size_t>(p)]);
    }
    return 0;
}
