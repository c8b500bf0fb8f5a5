// The brevin program run as a user runs it, in a fresh directory: command
// line, messages on their streams, exit status and the file it writes.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "files/record_types.h"
#include "translators/program_dir.h"
#include "translators/worksheet_builder.h"

namespace zel::translators {
namespace {

namespace fs = std::filesystem;

// Runs the brevin executable through ProgramDir and checks status, streams and files together.
// This run hides ProgramDir::run and fixes the program name, so each test passes only the command
// line arguments. Input and output names are relative to the test's directory, while path() gives
// the name the test itself opens.
class BrevinProgram : public ProgramDir {
protected:
    ProgramRun run(const std::vector<std::string>& args) const { return ProgramDir::run("brevin", args); }
};

TEST_F(BrevinProgram, SampleFileByteForByte) {
    copy_fixture("sample.vc", "sample.vc");
    const ProgramRun r = run({"sample.vc", "sample.wks"});
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(r.out, "");
    EXPECT_EQ(r.err, "");
    EXPECT_EQ(read_bytes(path("sample.wks")), read_bytes(fixture_path("sample_vc.wks")));
}

TEST_F(BrevinProgram, NamesAreUsedExactlyAsGiven) {
    // Long paths with periods in directory names; no extension is added.
    const std::string in = "home/user/data.d/2026/budget.visicalc.file";
    copy_fixture("sample.vc", in);
    fs::create_directories(path("out.d/2026"));
    const ProgramRun r = run({in, "out.d/2026/budget"});
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(read_bytes(path("out.d/2026/budget")), read_bytes(fixture_path("sample_vc.wks")));

    // An existing worksheet file is replaced.
    write("old.wks", std::string(5000, 'x'));
    // Equality of the whole file also shows that no tail of the 5000 old bytes is left behind the
    // new contents.
    EXPECT_EQ(run({in, "old.wks"}).status, 0);
    EXPECT_EQ(read_bytes(path("old.wks")), read_bytes(fixture_path("sample_vc.wks")));
}

TEST_F(BrevinProgram, ConversionReportsGoToStandardOutput) {
    // One line for each kind of complaint, then a good one: D1 must still be converted after the
    // three reports. C1 loses only its format and keeps the 7.
    write("in.vc", ">A1:@CHOOSE(1,2,3)\r\n>B1=2\r\n>C1:/FQ7\r\n>D1:5\r\n");
    const ProgramRun r = run({"in.vc", "out.wks"});
    // Status 1 does not mean that there is no worksheet: the file is complete, as the checks below
    // show.
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.out, "Formula error at A1\nUnrecognized input line\n  >B1=2\nUnrecognized format\n");
    EXPECT_EQ(r.err, "");
    const auto sheet = testing::parse_sheet(read_bytes(path("out.wks")));
    ASSERT_TRUE(sheet.ended);
    EXPECT_EQ(sheet.at(0, 0)->label, "'@CHOOSE(1,2,3)");
    EXPECT_EQ(sheet.at(2, 0)->value, 7);
    EXPECT_EQ(sheet.at(3, 0)->value, 5);
}

TEST_F(BrevinProgram, Failures) {
    const std::string usage = "Wrong number of arguments\nbrevin input output\n";
    for (const auto& args : {std::vector<std::string>{}, {"a"}, {"a", "b", "c"}}) {
        const ProgramRun r = run(args);
        EXPECT_EQ(r.status, 2);
        EXPECT_EQ(r.out, "");
        EXPECT_EQ(r.err, usage);
    }
    // The argument count is checked before any file is created.
    EXPECT_EQ(files(), 0u);

    ProgramRun r = run({"nope.vc", "out.wks"});
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.out, "");
    EXPECT_EQ(r.err, "Cannot find VisiCalc file: nope.vc\n");
    EXPECT_EQ(files(), 0u);   // no worksheet file begun

    // On Linux a directory can be opened for reading and fails only when read, so it needs a case
    // apart from the missing file.
    fs::create_directories(path("adir"));
    r = run({"adir", "out.wks"});
    EXPECT_EQ(r.err, "Cannot find VisiCalc file: adir\n");

    copy_fixture("sample.vc", "sample.vc");
    r = run({"sample.vc", "no/such/dir/out.wks"});
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.err, "Cannot create worksheet file: no/such/dir/out.wks\n");

    // Opening /dev/full succeeds and writing to it fails for lack of space, so this reaches the
    // write error, not the create error above.
    r = run({"sample.vc", "/dev/full"});
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.out, "");
    EXPECT_EQ(r.err, "Error writing worksheet file\n");

    // Naming the VisiCalc file as the worksheet file would destroy it.
    r = run({"sample.vc", "./sample.vc"});
    // The two arguments differ as text, so comparing the names alone would not find that they are
    // one file.
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.err, "VisiCalc file and worksheet file are the same file: ./sample.vc\n");
    EXPECT_EQ(read_bytes(path("sample.vc")), read_bytes(fixture_path("sample.vc")));
}

}  // namespace
}  // namespace zel::translators
