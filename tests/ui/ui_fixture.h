#pragma once
// A screen, a keyboard and an Interaction over the fake devices, and a
// small key script: characters are themselves, ~ is Enter, {NAME} a key.
#include <gtest/gtest.h>

#include <cctype>
#include <map>
#include <string>
#include <string_view>

#include "ui/error_report.h"
#include "screen/screen_writer.h"
#include "support/fake_devices.h"
#include "ui/interaction.h"
#include "ui/keys.h"

namespace zel::testing {

inline std::uint16_t raw_key(std::string_view name) {
    static const std::map<std::string, std::uint16_t, std::less<>> kRaw = {
        {"UP", 128},     {"DOWN", 129},    {"LEFT", 130},    {"RIGHT", 131},  {"NAME", 144},
        {"END", 137},    {"BREAK", 138},   {"GOTO", 146},    {"ABS", 145},    {"HELP", 142},
        {"ESC", 27},     {"BS", 8},        {"GRAPH", 151},   {"DEL", 141},    {"HOME", 136},
        {"CALC", 150},   {"WINDOW", 147},  {"BIGRIGHT", 135}, {"BIGLEFT", 134}, {"PGUP", 132},
        {"PGDN", 133},   {"EDIT", 143},    {"TABLE", 149},   {"QUERY", 148},
    };
    auto it = kRaw.find(name);
    if (it == kRaw.end()) ADD_FAILURE() << "unknown key name " << name;
    return it == kRaw.end() ? 0 : it->second;
}

struct UiFixture : ::testing::Test {
    FakeDisplay d{80, 25};
    FakeKeyboard kb;
    ScreenWriter s{d};
    Keys keys{kb, s};
    ErrorReport errors{s, keys};
    Interaction interaction{s, keys, errors};

    // Queues the keys of a script.
    void script(std::string_view text) {
        for (std::size_t i = 0; i < text.size(); ++i) {
            char c = text[i];
            if (c == '~') {
                kb.keys.push_back(13);
            } else if (c == '{') {
                std::size_t close = text.find('}', i);
                kb.keys.push_back(raw_key(text.substr(i + 1, close - i - 1)));
                i = close;
            } else {
                kb.keys.push_back(static_cast<unsigned char>(c));
            }
        }
    }

    // Runs f; true when it stopped waiting for a key that was not there.
    template <class F>
    bool waits(F&& f) {
        try {
            f();
        } catch (const OutOfKeys&) {
            return true;
        }
        return false;
    }

    std::string line(int row) const { return d.line(row); }

    // Columns of screen line `row` with attribute `attr`, as a [first, last) pair
    // of the first run; {-1, -1} when none.
    std::pair<int, int> attr_run(int row, std::uint8_t attr) const {
        int first = -1, last = -1;
        for (int c = 0; c < d.width(); ++c) {
            bool on = d.attr_at(row * d.width() + c) == attr;
            if (on && first < 0) first = c;
            if (!on && first >= 0 && last < 0) last = c;
        }
        if (first >= 0 && last < 0) last = d.width();
        return {first, last};
    }

    int count_attr(int row, std::uint8_t attr) const {
        int n = 0;
        for (int c = 0; c < d.width(); ++c) n += d.attr_at(row * d.width() + c) == attr;
        return n;
    }

    std::string mode_shown() const {
        std::string m;
        for (int c = d.width() - 5; c < d.width(); ++c) m += static_cast<char>(d.char_at(c));
        return m;
    }
};

}  // namespace zel::testing
