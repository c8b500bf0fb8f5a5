/*
 * Checks how zelsetup's arguments become a plan: a list of named files with their bytes, plus an
 * error text and a help flag. find looks a file up by name, and parsed sends its bytes back
 * through the driver loader, so the binding checks see what the loader reads, not the raw layout.
 * A plan with an error or a help request must carry no files, so a caller can write out whatever
 * the list holds.
 */
#include <gtest/gtest.h>

#include "files/configuration.h"
#include "app/setup_files.h"
#include "drivers/driver_loader.h"

namespace zel {
namespace {

// The pointer leads into the plan's own list, so it is good only while that plan lives; null means
// the plan has no such file.
const SetupFile* find(const SetupPlan& p, const std::string& name) {
    for (const auto& f : p.files)
        if (f.name == name) return &f;
    return nullptr;
}

DriverFile parsed(const SetupPlan& p, const std::string& name, DriverKind kind) {
    const SetupFile* f = find(p, name);
    EXPECT_NE(f, nullptr) << name;
    // ASSERT cannot be used in a function that returns a value, so a missing file is recorded as a
    // failure and an empty DriverFile is returned instead of following a null pointer.
    if (!f) return {};
    auto d = parse_driver_file(f->bytes.data(), f->bytes.size(), kind);
    EXPECT_TRUE(d.has_value()) << name;
    return d.value_or(DriverFile{});
}

TEST(SetupFiles, DefaultsAreTerminalsAndAPrintFile) {
    SetupPlan p = plan_setup({});
    ASSERT_TRUE(p.error.empty());
    EXPECT_EQ(p.files.size(), 3u);
    DriverFile td = parsed(p, "TD.DRV", DriverKind::Display);
    EXPECT_EQ(td.name, "terminal");
    // The terminal binding carries no fixed width; a dump without --size gets 80 by 25.
    EXPECT_EQ(td.width, 0);
    EXPECT_EQ(parsed(p, "KB.DRV", DriverKind::Keyboard).name, "terminal");
    DriverFile pr = parsed(p, "PR.DRV", DriverKind::Printer);
    EXPECT_EQ(pr.name + " " + pr.argument, "file ZELPRINT.PRN");
    EXPECT_EQ(find(p, "GD.DRV"), nullptr);
    EXPECT_EQ(find(p, "ZEL.CNF"), nullptr);
}

TEST(SetupFiles, OptionsSelectBindingsSizeAndConfiguration) {
    SetupPlan p = plan_setup({"--display", "dump+attr:S.TXT", "--keyboard", "script:K.TXT", "--printer",
                              "pipe:lpr -P x", "--graphics", "svg:GRAPHS", "--config"});
    ASSERT_TRUE(p.error.empty()) << p.error;
    DriverFile td = parsed(p, "TD.DRV", DriverKind::Display);
    EXPECT_EQ(td.name + " " + td.argument, "dump+attr S.TXT");
    EXPECT_EQ(td.width, 80);
    EXPECT_EQ(td.height, 25);
    DriverFile kb = parsed(p, "KB.DRV", DriverKind::Keyboard);
    EXPECT_EQ(kb.name + " " + kb.argument, "script K.TXT");
    DriverFile pr = parsed(p, "PR.DRV", DriverKind::Printer);
    EXPECT_EQ(pr.name + " " + pr.argument, "pipe lpr -P x");
    DriverFile gd = parsed(p, "GD.DRV", DriverKind::Graphics);
    EXPECT_EQ(gd.name + " " + gd.argument, "svg GRAPHS");
    EXPECT_EQ(parsed(plan_setup({"--graphics", "terminal"}), "GD.DRV", DriverKind::Graphics).name, "terminal");
    const SetupFile* cnf = find(p, "ZEL.CNF");
    ASSERT_NE(cnf, nullptr);
    EXPECT_EQ(cnf->bytes, configuration_file_bytes(DefaultSettings{}));

    DriverFile pdf = parsed(plan_setup({"--printer", "pdf:OUT.PDF"}), "PR.DRV", DriverKind::Printer);
    EXPECT_EQ(pdf.name + " " + pdf.argument, "pdf OUT.PDF");

    SetupPlan sized = plan_setup({"--display", "dump:X", "--size", "100x40"});
    EXPECT_EQ(parsed(sized, "TD.DRV", DriverKind::Display).width, 100);
    EXPECT_EQ(parsed(sized, "TD.DRV", DriverKind::Display).height, 40);
}

TEST(SetupFiles, UsageErrorsWriteNothing) {
    // The sizes fail in different ways: 80 has no height, 80x25x has text after it, and 30x8 is
    // well formed but refused. --help is an error when it follows another option.
    for (const std::vector<std::string>& args : std::vector<std::vector<std::string>>{
             {"--display"}, {"--display", "dump"}, {"--display", "dump:"}, {"--display", "lcd:x"},
             {"--keyboard", "script"}, {"--printer", "terminal"}, {"--size", "30x8"}, {"--size", "80"},
             {"--size", "80x25x"}, {"--graphics", ":x"}, {"--graphics", "svg"}, {"--graphics", "plotter:x"}, {"--bogus"}, {"--config", "--help"}}) {
        SetupPlan p = plan_setup(args);
        EXPECT_FALSE(p.error.empty()) << args[0];
        EXPECT_TRUE(p.files.empty());
    }
}

TEST(SetupFiles, HelpWritesNothingAndNamesEveryOption) {
    SetupPlan p = plan_setup({"--help"});
    EXPECT_TRUE(p.help);
    EXPECT_TRUE(p.error.empty());
    EXPECT_TRUE(p.files.empty());
    const std::string help = kSetupHelp;
    // The newline and two blanks in front tie the match to the start of an option's line, so a
    // mention inside a sentence does not count.
    for (const char* option : {"--display terminal", "--display dump:FILE", "--display dump+attr:FILE", "--size",
                               "--keyboard terminal", "--keyboard script:FILE", "--printer file:PATH",
                               "--printer pipe:COMMAND", "--printer pdf:PATH", "--graphics terminal", "--graphics svg:DIR",
                               "--config", "--help"})
        EXPECT_NE(help.find(std::string("\n  ") + option), std::string::npos) << option;
}

}  // namespace
}  // namespace zel
