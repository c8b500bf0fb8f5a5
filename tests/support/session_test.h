#pragma once
// The fixture of the scripted-session tests: a session set up with the dump
// display, the script keyboard and ZEL.CNF.
#include <gtest/gtest.h>

#include <string>

#include "support/session.h"

namespace zel::testing {

class SessionTest : public ::testing::Test {
protected:
    void SetUp() override { s.setup(); }

    // Runs the script after the key that leaves the start-up screen; the
    // program is expected to end normally.
    SessionResult run(const std::string& script) {
        SessionResult r = s.run("x" + script);
        EXPECT_EQ(r.exit_status, 0) << r.output;
        return r;
    }

    Session s;
};

}  // namespace zel::testing
