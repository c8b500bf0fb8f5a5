// The translator programs run as a user runs them: in a fresh directory,
// with their command lines, messages, exit statuses and files.
#include <gtest/gtest.h>

#include <ctime>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "files/record_types.h"
#include "formula/opcode_table.h"
#include "translators/program_dir.h"
#include "translators/worksheet_builder.h"

namespace zel::translators {
namespace {

namespace fs = std::filesystem;

// GoogleTest makes a new fixture object for each test, so tests don't see each other's files. Runs
// within one test share the directory, and later steps rely on files that earlier ones left there.
class Programs : public ProgramDir {};

TEST_F(Programs, DorvalExampleWithPathsAndExtensions) {
    // The file has its extension but the command line leaves it out, so ".DIF" must be added. The
    // dots in "in.d" and "out.d" check that a directory's dot isn't mistaken for an extension.
    copy_fixture("sample.dif", "in.d/sample.DIF");
    fs::create_directories(path("out.d"));
    const ProgramRun r = run("dorval", {"in.d/sample", "out.d/sample", "-c", "-p", "D", "1000"});
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(r.out, "26 lines read\n");
    EXPECT_EQ(r.err, "");
    const auto sheet = testing::parse_sheet(read_bytes(path("out.d/sample.WKS")));
    ASSERT_TRUE(sheet.ended);
    // Cell D1000 of the command line is column 3, row 999 here, as both count from 0.
    ASSERT_NE(sheet.at(3, 999), nullptr);
    EXPECT_EQ(sheet.at(3, 999)->value, 1);
    EXPECT_EQ(sheet.at(4, 999)->label, "\"x");
    EXPECT_EQ(sheet.at(4, 1000)->value, 4);
}

TEST_F(Programs, DorvalReadsADifFileOfAnotherSpreadsheet) {
    // Lines of CR LF, quoted topics, a string of 300 characters, doubled quotes.
    copy_fixture("peer.dif", "peer.dif");
    const ProgramRun r = run("dorval", {"peer.dif", "peer", "-c"});
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(r.out, "30 lines read\n");
    const auto sheet = testing::parse_sheet(read_bytes(path("peer.WKS")));
    ASSERT_TRUE(sheet.ended);
    ASSERT_EQ(sheet.cells.size(), 6u);
    std::string digits;
    // The string of 300 characters repeats the digits 0 to 9; 240 of them remain, and the label
    // prefix comes on top of these.
    for (int i = 0; i < 240; ++i) digits += static_cast<char>('0' + i % 10);
    EXPECT_EQ(sheet.at(0, 0)->label, "\"" + digits);   // cut to what a cell holds
    // The first quote of each label is the prefix and the rest is the text: here says "hi", and at
    // column 0 of the next row a single quote character.
    EXPECT_EQ(sheet.at(1, 0)->label, "\"says \"hi\"");
    EXPECT_EQ(sheet.at(2, 0)->value, 1500);
    EXPECT_EQ(sheet.at(0, 1)->label, "\"\"");
    EXPECT_EQ(sheet.at(1, 1)->value, -2);
    EXPECT_EQ(sheet.at(2, 1)->label, "\"a, \"b\", c");
    ASSERT_TRUE(sheet.active);
    EXPECT_EQ(sheet.active->c2, 2);
    EXPECT_EQ(sheet.active->r2, 1);
}

TEST_F(Programs, DorvalFailures) {
    // Status 2 stands for a wrong command line and status 1 for a failure with the files, in all
    // four programs.
    ProgramRun r = run("dorval", {"only"});
    EXPECT_EQ(r.status, 2);
    EXPECT_TRUE(r.out.starts_with("dorval <inputfile> <outputfile> <flags>\n"));
    EXPECT_EQ(r.err, "");

    r = run("dorval", {"a", "b", "-q"});
    EXPECT_EQ(r.status, 2);
    EXPECT_EQ(r.out, "invalid flag -q \n");

    r = run("dorval", {"missing", "out"});
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.out, "can't open input file = \"missing.DIF\"\n");
    // The missing input is found before any output is created, so the directory stays empty.
    EXPECT_EQ(files(), 0u);   // no output

    // The input has to exist now, or the run would stop at the input and not reach the output's
    // missing directory.
    copy_fixture("sample.dif", "sample.DIF");
    r = run("dorval", {"sample", "no/such/dir/out"});
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.out, "can't open output file = \"no/such/dir/out.WKS\"\n");
}

TEST_F(Programs, SapnorExampleAndFailures) {
    copy_fixture("a1b2.wks", "a1b2.wks");
    ProgramRun r = run("sapnor", {"a1b2.wks", "a1b2.dif"});
    EXPECT_EQ(r.status, 0);
    // Joining the two streams checks in one step that both are empty.
    EXPECT_EQ(r.out + r.err, "");
    EXPECT_EQ(read_bytes(path("a1b2.dif")), fixture("a1b2.dif"));

    r = run("sapnor", {"a1b2.wks"});
    EXPECT_EQ(r.status, 2);
    EXPECT_EQ(r.out, "");
    // This program reports on the error stream, while the other three use standard output.
    EXPECT_EQ(r.err, "Wrong number of arguments\nsapnor input output\n");

    r = run("sapnor", {"nope", "x.dif"});
    EXPECT_EQ(r.status, 1);
    // The name is used as typed: no extension is added to it.
    EXPECT_EQ(r.err, "Cannot find worksheet file: nope\n");

    r = run("sapnor", {"a1b2.wks", "no/dir/x.dif"});
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.err, "Cannot create DIF file: no/dir/x.dif\n");

    // On Linux /dev/full can be opened but refuses writes for lack of space, which reaches the
    // write error instead of the create error.
    r = run("sapnor", {"a1b2.wks", "/dev/full"});
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.err, "Error writing DIF file\n");

    // Naming the worksheet as the DIF file would destroy it.
    r = run("sapnor", {"a1b2.wks", "./a1b2.wks"});
    // The two names differ as text, so comparing the strings wouldn't reveal that they are one
    // file.
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.err, "Worksheet file and DIF file are the same file: ./a1b2.wks\n");
    EXPECT_EQ(read_bytes(path("a1b2.wks")), fixture("a1b2.wks"));
}

TEST_F(Programs, KetrinExampleAndFailures) {
    copy_fixture("amounts.wks", "tables/amounts.WKS");
    // The dBASE header holds a date. Fixing today's date makes the output the same on each run, so
    // it can be compared byte for byte with the fixture.
    ProgramRun r = run("ketrin", {"tables/amounts"}, {{"ZEL_TODAY", "1984-02-03"}});
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(r.out, "EOF\n");
    EXPECT_EQ(r.err, "");
    EXPECT_EQ(read_bytes(path("tables/amounts.DBF")), fixture("amounts.dbf"));

    r = run("ketrin", {});
    EXPECT_EQ(r.status, 2);
    EXPECT_EQ(r.out, "ketrin <inputfile> [<outputfile>] [<rangename>]\n");

    copy_fixture("named.wks", "tables/named.wks");
    // The third argument picks a named range, so an output name must be given before it.
    r = run("ketrin", {"tables/named.wks", "tables/stock.dbf", "table"}, {{"ZEL_TODAY", "1984-02-03"}});
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(r.out, "EOF\n");
    EXPECT_EQ(read_bytes(path("tables/stock.dbf")), fixture("named.dbf"));

    r = run("ketrin", {"tables/amounts", "tables/named", "nothere"});
    EXPECT_EQ(r.status, 1);
    // The range name was typed in lower case and is reported in upper case.
    EXPECT_EQ(r.out, "range name \"NOTHERE\" not found\n");

    r = run("ketrin", {"missing"});
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.out, "can't open input missing.WKS\n");

    r = run("ketrin", {"tables/amounts", "no/dir/x"});
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.out, "can't open output no/dir/x.DBF\n");
}

TEST_F(Programs, DorvalAndKetrinRefuseToWriteOverTheirInput) {
    // The DIF text is stored under a worksheet name on purpose: the output "sample" becomes
    // "sample.WKS" and so meets the input only after its extension is added.
    copy_fixture("sample.dif", "sample.WKS");
    copy_fixture("amounts.wks", "amounts.wks");
    // The input member names the fixture the file was copied from, while args[0] is the copy in
    // the test directory; the two must still match after the refusal.
    const struct {
        std::string program;
        std::vector<std::string> args;
        std::string input, out;
    } cases[] = {
        {"dorval", {"sample.WKS", "sample"}, "sample.dif", "input and output are the same file = \"sample.WKS\"\n"},
        {"ketrin", {"amounts.wks", "./amounts.wks"}, "amounts.wks", "input and output are the same file ./amounts.wks\n"},
    };
    for (const auto& c : cases) {
        const ProgramRun r = run(c.program, c.args);
        EXPECT_EQ(r.status, 1) << c.program;
        EXPECT_EQ(r.out, c.out) << c.program;
        EXPECT_EQ(r.err, "") << c.program;
        EXPECT_EQ(read_bytes(path(c.args[0])), fixture(c.input)) << c.program;
    }
}

TEST_F(Programs, KetrinTakesTodayFromTheClock) {
    copy_fixture("amounts.wks", "amounts.WKS");
    const ProgramRun r = run("ketrin", {"amounts", "out"});  // ZEL_TODAY unset
    EXPECT_EQ(r.status, 0);
    const auto dbf = read_bytes(path("out.DBF"));
    // The size is asserted, not just expected, because the header bytes are indexed below.
    ASSERT_EQ(dbf.size(), 560u);
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    // Both sides count years from 1900, so 1984 would be 84 in each.
    EXPECT_EQ(dbf[5], local.tm_year);
    // Byte 3 is the month, checked only for its range.
    EXPECT_GE(dbf[3], 1);
    EXPECT_LE(dbf[3], 12);
}

TEST_F(Programs, LumbraExampleAndFailures) {
    copy_fixture("cust.dbf", "data/CUST.DBF");
    ProgramRun r = run("lumbra", {"data/CUST"});
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(r.out + r.err, "");
    const auto sheet = testing::parse_sheet(read_bytes(path("data/CUST.WKS")));
    ASSERT_TRUE(sheet.ended);
    EXPECT_EQ(sheet.at(0, 2)->label, "'Jones");
    EXPECT_EQ(sheet.at(2, 1)->code, (std::vector<std::uint8_t>{op::True, op::End}));

    r = run("lumbra", {});
    EXPECT_EQ(r.status, 2);
    EXPECT_TRUE(r.out.starts_with("lumbra <input> [<output>]\n"));

    r = run("lumbra", {"data/CUST", "data/CUST.XYZ"});
    EXPECT_EQ(r.status, 0);
    // An extension given on the command line is kept and not replaced by ".WKS".
    EXPECT_TRUE(fs::exists(path("data/CUST.XYZ")));

    r = run("lumbra", {"missing"});
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.out, "can't open input file: \"missing.DBF\"\n");

    r = run("lumbra", {"data/CUST", "no/dir/x"});
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.out, "can't open output file: \"no/dir/x.WKS\"\n");

    // Naming the input as the output would destroy it.
    r = run("lumbra", {"data/CUST.DBF", "./data/CUST.DBF"});
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.out, "input and output are the same file: \"./data/CUST.DBF\"\n");
    EXPECT_EQ(read_bytes(path("data/CUST.DBF")), fixture("cust.dbf"));

    // A text file under a ".DBF" name opens without trouble and is refused by its content.
    copy_fixture("sample.dif", "text.DBF");
    r = run("lumbra", {"text"});
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.out, "not a dBASE-II database file\n");
    // A refused header must leave no empty or partial worksheet behind.
    EXPECT_FALSE(fs::exists(path("text.WKS")));
}

}  // namespace
}  // namespace zel::translators
