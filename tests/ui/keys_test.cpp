// Waiting for a key at the terminal: the lock indicators follow the lock
// keys while the program waits, before any key is read.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "screen/screen_writer.h"
#include "support/fake_devices.h"
#include "ui/keys.h"

namespace zel::testing {
namespace {

// A keyboard a person types at: nothing waits until `key_after` peeks; the
// lock states can change between peeks.
class WaitingKeyboard final : public KeyboardDriver {
public:
    bool init() override { return true; }
    std::uint16_t peek(int) override {
        ++peeks;
        if (on_peek) on_peek(peeks);
        return peeks >= key_after ? key : kRawNone;
    }
    std::uint16_t take(int) override { return key; }
    LockStates locks() override { return states; }
    void shutdown() override {}

    int peeks = 0, key_after = 1;
    std::uint16_t key = 'k';
    LockStates states;
    std::function<void(int)> on_peek;
};

std::string status_line(const FakeDisplay& d) {
    std::string s;
    for (int c = 0; c < d.width(); ++c) s += static_cast<char>(d.char_at(24 * d.width() + c));
    return s;
}

TEST(KeysWaiting, LockIndicatorsFollowTheLockKeysDuringTheWait) {
    FakeDisplay d(80, 25);
    ScreenWriter s(d);
    WaitingKeyboard kb;
    Keys keys(kb, s);
    kb.key_after = 6;
    std::string seen_before_key;
    int shows_before_key = 0;
    kb.on_peek = [&](int n) {
        if (n == 2) kb.states.caps = true;  // Caps Lock pressed while waiting
        if (n == 4) kb.states.num = true;
        if (n == 5) {
            seen_before_key = status_line(d);
            shows_before_key = d.shows;
        }
    };
    EXPECT_EQ(keys.read_key(), 'k');
    EXPECT_EQ(seen_before_key.substr(61, 3), "NUM");  // W-19
    EXPECT_EQ(seen_before_key.substr(65, 4), "CAPS");  // W-15
    EXPECT_EQ(shows_before_key, 3);  // once before the wait, once per change
    EXPECT_EQ(d.attr_at(24 * 80 + 65), kAttrHighlight);
}

TEST(KeysWaiting, IndicatorsAndTheImageAreShownBeforeEveryWait) {
    FakeDisplay d(80, 25);
    ScreenWriter s(d);
    WaitingKeyboard kb;
    Keys keys(kb, s);
    kb.states.scroll = true;
    s.set_mode(Mode::Point);
    bool shown_first = false;
    kb.on_peek = [&](int n) {
        if (n == 1) shown_first = d.shows == 1 && status_line(d).substr(70, 6) == "SCROLL";
    };
    keys.read_key();
    EXPECT_TRUE(shown_first);
    std::string mode;
    for (int c = 75; c < 80; ++c) mode += static_cast<char>(d.char_at(c));
    EXPECT_EQ(mode, "POINT");
}

}  // namespace
}  // namespace zel::testing
