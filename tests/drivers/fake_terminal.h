#pragma once
// A terminal port that records what is drawn and serves queued input.
#include <deque>
#include <optional>
#include <vector>

#include "drivers/terminal_port.h"

namespace zel::testing {

class FakeTerminal final : public TerminalPort {
public:
    struct Draw {
        int row, col;
        std::uint8_t ch, attr;
        friend bool operator==(const Draw&, const Draw&) = default;
    };

    bool start() override {
        if (!started && !refuse) ++starts;
        started = started || !refuse;
        return started;
    }
    void stop() override {
        if (started) ++stops;
        started = false;
    }
    void draw(int row, int col, std::uint8_t ch, std::uint8_t attr) override {
        draws.push_back({row, col, ch, attr});
    }
    void place_cursor(int row, int col, bool visible) override {
        cursor_row = row, cursor_col = col, cursor_visible = visible;
    }
    void clear() override { ++clears; }
    void flush() override { ++flushes; }
    void beep() override { ++beeps; }
    std::optional<TerminalInput> read(int timeout_ms) override {
        reads.push_back(timeout_ms);
        if (input.empty()) return std::nullopt;
        TerminalInput in = input.front();
        input.pop_front();
        return in;
    }

    void type_char(int c) { input.push_back({false, c}); }
    void type_key(int k) { input.push_back({true, k}); }

    bool refuse = false;
    bool started = false;
    int starts = 0, stops = 0, clears = 0, flushes = 0, beeps = 0;
    int cursor_row = -1, cursor_col = -1;
    bool cursor_visible = false;
    std::vector<Draw> draws;
    std::deque<TerminalInput> input;
    std::vector<int> reads;
};

}  // namespace zel::testing
