/*
 * Keeps what is drawn in two parallel arrays, characters and attributes, which a test reads back
 * through char_at, attr_at and line; keys come from a queue the test fills beforehand. Positions
 * are linear: row times width plus column. Writes land in the arrays at once, so they can be read
 * without a show, which is merely counted. Scrolling leaves the image as it was.
 */
#pragma once
// In-memory display and keyboard for tests of the screen and key layers.
#include <deque>
#include <string>
#include <vector>

#include "screen/driver.h"

namespace zel::testing {

class FakeDisplay final : public DisplayDriver {
public:
    FakeDisplay(int w = 80, int h = 25) : w_(w), h_(h), ch_(w * h, ' '), at_(w * h, 0) {}
    int width() const override { return w_; }
    int height() const override { return h_; }
    bool init() override { return true; }
    void put_char(int pos, std::uint8_t c, std::uint8_t a) override { set(pos, c, a); }
    void put_text(int pos, const std::uint8_t* t, int n, std::uint8_t a) override {
        for (int i = 0; i < n; ++i) set(pos + i, t[i], a);
    }
    void put_blanks(int pos, int n) override {
        for (int i = 0; i < n; ++i) set(pos + i, ' ', 0);
    }
    void show() override { ++shows; }
    void set_cursor(int c, int r) override { cursor_col = c; cursor_row = r; }
    void add_highlight(int pos, int n) override {
        for (int i = 0; i < n; ++i) if (ok(pos + i)) at_[pos + i] = 1;
    }
    void remove_highlight(int pos, int n) override {
        // Only cells at 1 go back to 0, so a cell that set_unprotected marked with 2 keeps its
        // mark.
        for (int i = 0; i < n; ++i) if (ok(pos + i) && at_[pos + i] == 1) at_[pos + i] = 0;
    }
    void set_unprotected(int pos, int n) override {
        for (int i = 0; i < n; ++i) if (ok(pos + i)) at_[pos + i] = 2;
    }
    void scroll_down(int, int, int, int) override {}
    void scroll_up(int, int, int, int) override {}
    void beep() override { ++beeps; }
    void shutdown() override {}
    std::uint8_t char_at(int pos) const override { return ok(pos) ? ch_[pos] : 0; }
    std::uint8_t attr_at(int pos) const override { return ok(pos) ? at_[pos] : 0; }

    // Line `row` of the image with trailing blanks removed.
    std::string line(int row) const {
        // The row is not checked here and must lie in 0 to h_ - 1; row 2 of an 80-column image
        // starts at cell 160.
        std::string s(reinterpret_cast<const char*>(ch_.data()) + row * w_, w_);
        while (!s.empty() && s.back() == ' ') s.pop_back();
        return s;
    }
    int beeps = 0, shows = 0, cursor_col = 0, cursor_row = 0;

private:
    bool ok(int pos) const { return pos >= 0 && pos < w_ * h_; }
    void set(int pos, std::uint8_t c, std::uint8_t a) {
        // Cells are checked one by one, so a run crossing the end keeps its inner part: on 80 by
        // 25, five characters at 1998 fill 1998 and 1999.
        if (ok(pos)) { ch_[pos] = c; at_[pos] = a; }
    }
    int w_, h_;
    std::vector<std::uint8_t> ch_, at_;
};

// Keys queued as raw codes; running out of keys throws OutOfKeys so a test
// sees where the program would wait.
struct OutOfKeys {};

class FakeKeyboard final : public KeyboardDriver {
public:
    bool init() override { return true; }
    std::uint16_t take(int mode) override {
        // Recorded before the empty check, so the mode of a take that throws is listed too.
        modes.push_back(mode);
        if (keys.empty()) throw OutOfKeys{};
        auto k = keys.front();
        keys.pop_front();
        return k;
    }
    std::uint16_t peek(int) override {
        if (keys.empty()) {
            // With scripted set, an empty queue reads as no key waiting and polling code carries
            // on; otherwise a peek throws as take does.
            if (scripted) return kRawNone;
            throw OutOfKeys{};
        }
        return keys.front();
    }
    LockStates locks() override { return lock_states; }
    void shutdown() override {}
    bool is_scripted() const override { return scripted; }

    void type(const std::string& s) {
        // Unsigned, so that bytes above 127 become codes 128 to 255 and are not sign-extended.
        for (unsigned char c : s) keys.push_back(c);
    }
    std::deque<std::uint16_t> keys;
    std::vector<int> modes;
    LockStates lock_states;
    bool scripted = true;
};

}  // namespace zel::testing
