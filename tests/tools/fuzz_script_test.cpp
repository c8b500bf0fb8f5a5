// ./fuzz checks the target names it is given before it installs or builds
// anything: a wrong name is a usage error (status 2) that names it and lists
// the targets there are.
#include <filesystem>
#include <string>

#include <gtest/gtest.h>

#include "support/scratch_dir.h"
#include "support/session.h"

namespace zel::testing {
namespace {

namespace fs = std::filesystem;

TEST(FuzzScript, AWrongTargetNameIsAUsageErrorBeforeAnyBuild) {
    // The script in a tree of its own that holds only target sources: no
    // CMakeLists.txt and no scripts/ensure_deps.sh, so a step past the name
    // check would fail in another way.
    ScratchDir tree;
    fs::copy_file(std::string(ZEL_SOURCE_DIR) + "/fuzz", tree.path("fuzz"));
    fs::permissions(tree.path("fuzz"), fs::perms::owner_all);
    tree.make_dir("tests/fuzz");
    tree.write_file("tests/fuzz/fuzz_read_worksheet.cpp", "");
    tree.write_file("tests/fuzz/fuzz_dif_reader.cpp", "");

    struct Case {
        std::vector<std::string> args;
        const char* message;
    };
    const Case cases[] = {
        {{"nosuchtarget"}, "fuzz: no such target nosuchtarget\n"},
        {{"5", "dif_reader", "nosuchtarget"}, "fuzz: no such target nosuchtarget\n"},
        {{"0", "dif_reader"}, "fuzz: SECONDS must be at least 1\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.args.back());
        const SessionResult r = Session::run_program(tree.path("fuzz"), c.args, tree.root());
        EXPECT_EQ(r.exit_status, 2) << r.output;
        EXPECT_EQ(r.output.rfind(c.message, 0), 0u) << r.output;
        EXPECT_NE(r.output.find("targets: dif_reader read_worksheet\n"), std::string::npos) << r.output;
    }
    EXPECT_FALSE(tree.exists("build-fuzz"));

    const SessionResult help = Session::run_program(tree.path("fuzz"), {"--help"}, tree.root());
    EXPECT_EQ(help.exit_status, 0) << help.output;
    EXPECT_EQ(help.output.rfind("usage: ./fuzz [SECONDS] [TARGET...]", 0), 0u) << help.output;
}

}  // namespace
}  // namespace zel::testing
