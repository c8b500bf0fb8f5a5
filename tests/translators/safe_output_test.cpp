// The translator programs never destroy a file before its replacement is
// complete: a damaged input, a full disk or a name the program made itself
// leave the file of the output's name as it was, and nothing beside it.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "translators/dbase_fixture.h"
#include "translators/program_dir.h"
#include "translators/worksheet_builder.h"

namespace zel::translators {
namespace {

namespace fs = std::filesystem;
using Names = std::vector<std::string>;

// The tests compare a whole file with this text, so a file cut short, emptied or written over
// shows up as a difference.
const std::string kOld = "the old file, which must survive";

// Adds to ProgramDir a run with a limit on file size and short ways to read and write files in the
// test's directory.
class SafeOutput : public ProgramDir {
protected:
    // The program run by a shell whose files may not grow past 512 bytes:
    // every write beyond that fails as on a full disk.
    ProgramRun run_on_small_disk(const std::string& program, const std::vector<std::string>& args) const {
        // An ignored XFSZ signal stays ignored across exec, so a write past the limit returns an
        // error to the program instead of killing it. With -c the shell takes the next argument as
        // $0 and the rest as "$@", which is why the program's path comes first and the arguments
        // follow it, quoted so that none is split.
        std::vector<std::string> sh = {"-c", "trap '' XFSZ; ulimit -f 1; exec \"$0\" \"$@\"",
                                       zel::testing::program_path(program)};
        sh.insert(sh.end(), args.begin(), args.end());
        return zel::testing::Session::run_program_apart("/bin/sh", sh, dir_.root());
    }
    std::string text(const std::string& rel) const { return dir_.read_file(rel); }
    void put(const std::string& rel, const std::vector<std::uint8_t>& bytes) const {
        // Built from both iterators, so zero bytes inside the data reach the file.
        write(rel, std::string(bytes.begin(), bytes.end()));
    }
};

// The bytes come by value, so the caller's copy stays whole. n must not exceed their number, since
// the unsigned subtraction would wrap.
std::vector<std::uint8_t> without_last(std::vector<std::uint8_t> bytes, std::size_t n) {
    bytes.resize(bytes.size() - n);
    return bytes;
}

// The first half of a file.
std::vector<std::uint8_t> half(std::vector<std::uint8_t> bytes) {
    // The division rounds down: 7 bytes leave 3.
    bytes.resize(bytes.size() / 2);
    return bytes;
}

// One vector and two tuples, both present and well formed; just the closing EOD pair is absent, so
// the missing end is the one thing to complain about.
std::string dif_without_end() {
    return "TABLE\n0,1\n\"\"\nVECTORS\n0,1\n\"\"\nTUPLES\n0,2\n\"\"\nDATA\n0,0\n\"\"\n-1,0\nBOT\n0,1\nV\n-1,0\nBOT\n0,2\n";
}

// The rows cover input that is cut off, a cell outside the stated range and a range name that an
// otherwise whole worksheet doesn't have. In each the old output must outlive the failed run.
TEST_F(SafeOutput, ADamagedInputLeavesTheOldFile) {
    struct Case {
        std::string program;
        std::string input;
        std::vector<std::uint8_t> bytes;
        std::vector<std::string> args;
        std::string output, message;
    } cases[] = {
        {"dorval", "cut.dif", {}, {"cut.dif", "old.WKS"}, "old.WKS", "no end of data mark\n"},
        {"sapnor", "cut.wks", half(fixture("a1b2.wks")), {"cut.wks", "old.dif"}, "old.dif",
         "Error reading worksheet file\n"},
        {"sapnor", "far.wks", testing::WorksheetBuilder().active({0, 0, 0, 0}).cell(testing::integer_cell(5, 5, 1)).bytes(),
         {"far.wks", "old.dif"}, "old.dif", "Illegal cell coordinates\n"},
        {"ketrin", "cut.wks", half(fixture("amounts.wks")), {"cut.wks", "old.dbf"}, "old.dbf",
         "error reading record"},
        {"ketrin", "amounts.wks", fixture("amounts.wks"), {"amounts.wks", "old.dbf", "nothere"}, "old.dbf",
         "range name \"NOTHERE\" not found\n"},
        {"lumbra", "cut.dbf", without_last(fixture("cust.dbf"), 5),
         {"cut.dbf", "old.wks"}, "old.wks",
         "error reading input\n"},
    };
    for (Case& c : cases) {
        SCOPED_TRACE(c.program + " " + c.input);
        // An empty byte list marks the row that takes the DIF text. It is filled in here, which is
        // why the loop variable isn't const.
        if (c.bytes.empty()) {
            const std::string dif = dif_without_end();
            c.bytes.assign(dif.begin(), dif.end());
        }
        // Each case starts in an empty directory, so the list of names at the end holds just what
        // this case put there.
        fs::remove_all(dir_.root());
        fs::create_directories(dir_.root());
        put(c.input, c.bytes);
        write(c.output, kOld);
        const ProgramRun r = run(c.program, c.args);
        EXPECT_EQ(r.status, 1);
        // The two streams are searched together, because the programs need not agree on which one
        // carries their messages.
        EXPECT_NE((r.out + r.err).find(c.message), std::string::npos) << r.out << r.err;
        EXPECT_EQ(text(c.output), kOld);
        EXPECT_EQ(dir_.names(), (Names{c.input, c.output}));   // no partial output, no temporary file
    }
}

// Three hundred rows make each output outgrow the 512 bytes of the small disk. The inputs
// themselves are written by the test process, which has no such limit.
TEST_F(SafeOutput, AFullDiskLeavesTheOldFile) {
    std::string vc, dif = "VECTORS\n0,1\n\"\"\nTUPLES\n0,300\n\"\"\nDATA\n0,0\n\"\"\n";
    testing::WorksheetBuilder wks;
    wks.cell(testing::label_cell(0, 0, "'NAME"));
    std::vector<std::string> records;
    // i counts from 1, and the worksheet's row 0 already holds the label NAME, so i serves as the
    // row of the next label there: "row 1" stands in row 1 counted from 0, and the sheet ends with
    // 301 rows.
    for (int i = 1; i <= 300; ++i) {
        vc += ">A" + std::to_string(i) + ":" + std::to_string(i) + "\r\n";
        dif += "-1,0\nBOT\n0," + std::to_string(i) + "\nV\n";
        wks.cell(testing::label_cell(0, i, "'row " + std::to_string(i)));
        records.push_back(" name " + std::to_string(i));
    }
    // With the end mark the DIF input is complete, so a failure of dorval below comes from writing
    // and not from reading.
    dif += "-1,0\nEOD\n";
    write("in.vc", vc);
    write("in.dif", dif);
    put("in.wks", wks.bytes());
    put("in.dbf", testing::dbf_file({{"NAME", 'C', 12}}, records));
    struct Case {
        std::string program;
        std::vector<std::string> args;
        std::string output, message;
    } cases[] = {
        {"brevin", {"in.vc", "old.wks"}, "old.wks", "Error writing worksheet file\n"},
        {"dorval", {"in.dif", "old.WKS", "-c"}, "old.WKS", "error writing output file\a\n"},
        {"sapnor", {"in.wks", "old.dif"}, "old.dif", "Error writing DIF file\n"},
        {"ketrin", {"in.wks", "old.dbf"}, "old.dbf", "error writing header\n"},
        {"lumbra", {"in.dbf", "old.wks"}, "old.wks", "error writing output file\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.program);
        write(c.output, kOld);
        const ProgramRun r = run_on_small_disk(c.program, c.args);
        EXPECT_EQ(r.status, 1);
        EXPECT_NE((r.out + r.err).find(c.message), std::string::npos) << r.out << r.err;
        EXPECT_EQ(text(c.output), kOld);
        // The output goes away after each case, but a temporary file would stay. One look at the
        // directory after the loop therefore covers all five programs.
        fs::remove(path(c.output));
    }
    // Nothing left behind.
    EXPECT_EQ(dir_.names(), (Names{"in.dbf", "in.dif", "in.vc", "in.wks"}));
    // The same conversions on a disk with room replace the files.
    for (const Case& c : cases) {
        // The old text is put back first, so a difference afterwards proves that the run replaced
        // it. This also shows that the failures above came from the size limit and not from the
        // inputs.
        write(c.output, kOld);
        EXPECT_EQ(run(c.program, c.args).status, 0) << c.program;
        EXPECT_NE(text(c.output), kOld) << c.program;
    }
}

// /dev/full accepts being opened but fails each write with "no space left", so the error must be
// noticed when the data goes out.
TEST_F(SafeOutput, WritingToAFullDeviceIsReported) {
    copy_fixture("a1b2.wks", "a1b2.wks");
    for (const char* program : {"sapnor", "brevin"}) {
        const ProgramRun r = run(program, {"a1b2.wks", "/dev/full"});
        EXPECT_EQ(r.status, 1) << program;
        EXPECT_NE(r.err.find("Error writing"), std::string::npos) << program << r.err;
    }
    // A finished file renamed over the device would have turned the name into a regular file.
    EXPECT_TRUE(fs::is_character_file("/dev/full"));
}

// Shortened arguments let the program complete the name: "copy" becomes copy.WKS, and dorval turns
// "sample.txt" into sample.WKS. If such a name is taken the run is refused, while the same name
// typed in full replaces the file.
TEST_F(SafeOutput, ANameTheProgramMadeNeverReplacesAFile) {
    copy_fixture("cust.dbf", "BUDGET.DBF");
    copy_fixture("amounts.wks", "amounts.WKS");
    copy_fixture("sample.dif", "sample.DIF");
    struct Case {
        std::string program;
        std::vector<std::string> made, typed;   // arguments naming the output as the program makes it, and in full
        std::string output, message;
    } cases[] = {
        {"lumbra", {"BUDGET"}, {"BUDGET", "BUDGET.WKS"}, "BUDGET.WKS",
         "output file: \"BUDGET.WKS\" exists; to replace it, give \"BUDGET.WKS\" as the output file\n"},
        {"lumbra", {"BUDGET", "copy"}, {"BUDGET", "copy.WKS"}, "copy.WKS",
         "output file: \"copy.WKS\" exists; to replace it, give \"copy.WKS\" as the output file\n"},
        {"ketrin", {"amounts"}, {"amounts", "amounts.DBF"}, "amounts.DBF",
         "output amounts.DBF exists; to replace it, give amounts.DBF as the output file\n"},
        {"ketrin", {"amounts", "table"}, {"amounts", "table.DBF"}, "table.DBF",
         "output table.DBF exists; to replace it, give table.DBF as the output file\n"},
        {"dorval", {"sample", "sample"}, {"sample", "sample.WKS"}, "sample.WKS",
         "output file = \"sample.WKS\" exists; to replace it, give \"sample.WKS\" as the output file\n"},
        {"dorval", {"sample", "sample.txt"}, {"sample", "sample.WKS"}, "sample.WKS",
         "output file = \"sample.WKS\" exists; to replace it, give \"sample.WKS\" as the output file\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.program + " " + c.output);
        write(c.output, kOld);
        // Listed once the old file is in place, so an equal list after the refused run means that
        // nothing was added or removed.
        const auto before = dir_.names();
        ProgramRun r = run(c.program, c.made);
        EXPECT_EQ(r.status, 1);
        EXPECT_EQ(r.out, c.message);
        EXPECT_EQ(text(c.output), kOld);
        EXPECT_EQ(dir_.names(), before);
        // Named in full, it is replaced.
        r = run(c.program, c.typed);
        EXPECT_EQ(r.status, 0) << r.out;
        EXPECT_NE(text(c.output), kOld);
        // Besides clearing up for the next row, this leaves BUDGET.WKS free for the run after the
        // loop.
        fs::remove(path(c.output));
    }
    // A made name that is free is written as before.
    EXPECT_EQ(run("lumbra", {"BUDGET"}).status, 0);
    EXPECT_TRUE(fs::exists(path("BUDGET.WKS")));
}

}  // namespace
}  // namespace zel::translators
