// A graph viewed on a real terminal (tmux) with the terminal graphics
// driver: braille cells replace the worksheet, the key that ends the view
// is not typed anywhere, and the screen comes back as it was.
#include <gtest/gtest.h>

#include "support/session.h"
#include "support/tmux.h"

namespace zel::testing {
namespace {

bool has_braille(const std::string& screen) {
    for (std::size_t i = 0; i + 2 < screen.size(); ++i)
        if (static_cast<unsigned char>(screen[i]) == 0xE2 && (static_cast<unsigned char>(screen[i + 1]) & 0xFC) == 0xA0)
            return true;
    return false;
}

TEST(GraphTerminal, ViewShowsBrailleAndTheNextKeyRestoresTheScreen) {
    if (!have_tmux()) GTEST_SKIP() << "tmux is not installed";
    Session s;
    TmuxPane t(s.home());
    SessionResult setup = Session::run_program(program_path("zelsetup"), {"--graphics", "terminal", "--config"}, s.home());
    ASSERT_EQ(setup.exit_status, 0) << setup.output;
    const std::string h = "'" + s.home() + "'";
    s.write_file("run.sh", "cd " + h + "\nZEL_DRIVE_A=" + h + " ZEL_DRIVE_B='" + s.work() + "' '" +
                               program_path("zel") + "'\necho $? > " + h + "/STATUS\nsleep 30\n");
    t.start(s.home() + "/run.sh");
    ASSERT_TRUE(t.wait_for_text("(Press Any Key To Continue)")) << t.screen();
    t.keys("x");
    ASSERT_TRUE(t.wait_for_text("READY")) << t.screen();
    for (const char* v : {"10", "30", "20", "25"}) {
        t.keys(std::string("-l ") + v);
        t.keys("Down");
    }
    t.keys("Home");
    t.keys("-l /ga");
    t.keys("-l A1..A4");
    t.keys("Enter");
    ASSERT_TRUE(t.wait_for_text("Type  X  A  B")) << t.screen();
    // A first view leaves the menu with View highlighted: the screen the
    // second view must bring back.
    t.keys("v");
    ASSERT_TRUE(wait_for([&] { return has_braille(t.screen()); })) << t.screen();
    t.keys("Escape");
    ASSERT_TRUE(t.wait_for_text("View the current graph")) << t.screen();
    const std::string before = t.screen(true);
    t.keys("v");
    ASSERT_TRUE(wait_for([&] { return has_braille(t.screen()); })) << t.screen();
    EXPECT_EQ(t.screen().find("Type  X  A  B"), std::string::npos);
    t.keys("q");  // ends the view; a Quit that is acted upon would leave the menu
    ASSERT_TRUE(wait_for([&] { return t.screen(true) == before; })) << t.screen();
    EXPECT_FALSE(has_braille(t.screen()));
    t.keys("Escape");
    t.keys("Escape");
    ASSERT_TRUE(t.wait_for_text("READY")) << t.screen();
    t.keys("-l /qy");
    ASSERT_TRUE(wait_for([&] { return !s.read_file("STATUS").empty(); })) << t.screen();
    EXPECT_EQ(s.read_file("STATUS"), "0\n");
}

}  // namespace
}  // namespace zel::testing
