/*
 * Keeps drawing in a list, the last cursor position in fields and other calls as counts, all
 * public for a test to inspect. The type_ methods queue input and read() takes it from the front.
 * Drawing and reading work whether or not the terminal is started.
 */
#pragma once
// A terminal port that records what is drawn and serves queued input. An
// input may come after a quiet time: a read waiting less than that gets
// nothing, and the time it waited has passed.
#include <deque>
#include <optional>
#include <string_view>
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

    // Starting twice counts once, and refuse has no effect on a terminal already started.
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
        Pending& next = input.front();
        // For input due after 500 ms, read(200) returns nothing and leaves 300, and read(300) then
        // gets it. A negative timeout takes the input at once, whatever its delay.
        if (timeout_ms >= 0 && timeout_ms < next.after_ms) {
            next.after_ms -= timeout_ms;
            return std::nullopt;
        }
        TerminalInput in = next.in;
        input.pop_front();
        return in;
    }

    void type_char(int c, int after_ms = 0) { input.push_back({{false, c}, after_ms}); }
    void type_key(int k, int after_ms = 0) { input.push_back({{true, k}, after_ms}); }
    void type_text(std::string_view bytes) {
        // Unsigned, so bytes from 0x80 up stay positive.
        for (unsigned char c : bytes) type_char(c);
    }

    bool refuse = false;
    bool started = false;
    int starts = 0, stops = 0, clears = 0, flushes = 0, beeps = 0;
    int cursor_row = -1, cursor_col = -1;
    bool cursor_visible = false;
    std::vector<Draw> draws;
    struct Pending {
        TerminalInput in;
        int after_ms = 0;
    };
    std::deque<Pending> input;
    std::vector<int> reads;
};

}  // namespace zel::testing
