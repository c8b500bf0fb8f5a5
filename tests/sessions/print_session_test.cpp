// /Print in the running program, through each printer binding: the bytes
// a `file` printer receives (setup strings included), error 36 and Go
// without a range, Ctrl-Break during a long run, headers with a fixed
// date, printers that fail, and the PDF printer read back by an
// independent reader (poppler's pdfinfo and pdftotext).
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <sstream>

#include "files/fixtures/sample_sheet.h"
#include "support/session_test.h"

namespace zel::testing {
namespace {

namespace fs = std::filesystem;

constexpr const char* kPrintMenu = "Range  Line  Page  Options  Clear  Align  Go  Quit";

std::string lines(int n) {
    std::string s;
    for (int i = 0; i < n; ++i) s += "\r\n";
    return s;
}

// A program found on PATH, or "".
std::string on_path(const std::string& name) {
    const char* path = std::getenv("PATH");
    std::stringstream dirs(path ? path : "/usr/bin:/bin");
    std::string dir;
    while (std::getline(dirs, dir, ':'))
        if (!dir.empty() && ::access((dir + "/" + name).c_str(), X_OK) == 0) return dir + "/" + name;
    return {};
}

// A worksheet with numbers in A1..H2048 as AUTOZEL.WKS in B:, for long runs.
void put_big_sheet(const Session& s) {
    wks_test::Sheet sheet;
    for (int c = 0; c < 8; ++c)
        for (int r = 0; r < 2048; ++r)
            sheet.cells().store_integer({static_cast<std::uint16_t>(c), static_cast<std::uint16_t>(r)},
                                        static_cast<std::int16_t>(r));
    const std::vector<std::uint8_t> bytes = wks_test::saved(sheet.ws);
    std::ofstream(s.work() + "/AUTOZEL.WKS", std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

class PrintSession : public ::testing::Test {
protected:
    void setup_printer(const std::string& binding) { s.setup({"--printer", binding}); }
    SessionResult run(const std::string& script, const std::map<std::string, std::string>& env = {}) {
        SessionResult r = s.run("x" + script, env);
        EXPECT_EQ(r.exit_status, 0) << r.output;
        return r;
    }
    Session s;
};

TEST_F(PrintSession, SetupStringsReachTheFilePrinterBeforeTheRange) {
    setup_printer("file:OUT.PRN");
    run("'a~/ppra1..a1~os\\\\027E~qgq");
    EXPECT_EQ(s.read_file("OUT.PRN"), "\\027E" + lines(5) + "    a\r\n");
    fs::remove(s.home() + "/OUT.PRN");
    run("'a~/ppra1..a1~os\\027E~qgq");
    EXPECT_EQ(s.read_file("OUT.PRN"), "\x1b" "E" + lines(5) + "    a\r\n");
}

TEST_F(PrintSession, AnIllegalSetupCodeIsError36BeforeAnyCellIsPrinted) {
    setup_printer("file:OUT.PRN");
    const SessionResult r = run("'a~/ppra1..a1~os\\02X~qg{SNAP}~{SNAP}");
    ASSERT_EQ(r.snaps.size(), 3u);
    EXPECT_EQ(r.snaps[0].line(24), "Illegal \"\\nnn\" code in setup string") << r.snaps[0].dump();
    EXPECT_EQ(r.snaps[0].text(0, 75, 5), "ERROR");
    EXPECT_EQ(r.snaps[1].text(0, 75, 5), "READY") << r.snaps[1].dump();
    EXPECT_EQ(s.read_file("OUT.PRN"), "");
}

TEST_F(PrintSession, GoWithoutAPrintRangeBeepsAndStaysInTheMenu) {
    setup_printer("file:OUT.PRN");
    const SessionResult r = run("/pp{SNAP}g{SNAP}q");
    ASSERT_EQ(r.snaps.size(), 3u);
    EXPECT_EQ(r.snaps[1].beeps, 1);
    EXPECT_EQ(r.snaps[1].line(1), kPrintMenu);
    EXPECT_EQ(s.read_file("OUT.PRN"), "");
}

TEST_F(PrintSession, CtrlBreakDuringALongRunLeavesAShortOutputAndThePrintMenu) {
    setup_printer("file:OUT.PRN");
    put_big_sheet(s);
    // The setup string goes first; Ctrl-Break, waiting when the range
    // starts, drops the rest of the run. The next Go prints all of it.
    const SessionResult r = run("/ppra1..h2048~osSTART~qg{BREAK}{SNAP}ara1..h2~g{SNAP}q");
    ASSERT_EQ(r.snaps.size(), 3u);
    EXPECT_EQ(r.snaps[0].line(1), kPrintMenu) << r.snaps[0].dump();
    EXPECT_EQ(r.snaps[0].text(0, 75, 4), "MENU");
    const std::string printed = s.read_file("OUT.PRN");
    const std::string row1 = "           0        0        0        0        0        0        0        0\r\n";
    const std::string row2 = "           1        1        1        1        1        1        1        1\r\n";
    EXPECT_EQ(printed, "STARTSTART" + lines(5) + row1 + row2);
}

TEST_F(PrintSession, AHeaderShowsThePageNumberAndTheFixedDate) {
    std::string script;
    for (int r = 1; r <= 13; ++r) script += std::to_string(r) + "~{DOWN}";
    script += "/pfout~ra1..a13~ohleft|#|@~p20~qgq";
    s.setup();
    const SessionResult r = s.run("x" + script, {{"ZEL_TODAY", "1985-01-05"}});
    ASSERT_EQ(r.exit_status, 0) << r.output;
    std::ifstream in(s.work() + "/OUT.PRN", std::ios::binary);
    std::string all((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // Page 2 starts at line 21: two empty lines, then its header.
    std::vector<std::string> text;
    std::stringstream ss(all);
    for (std::string l; std::getline(ss, l, '\n');) text.push_back(l);
    ASSERT_GT(text.size(), 23u);
    EXPECT_EQ(text[22], std::string("    left") + std::string(31, ' ') + "2" + std::string(26, ' ') + "05-Jan-85\r");
    EXPECT_EQ(text[2], std::string("    left") + std::string(31, ' ') + "1" + std::string(26, ' ') + "05-Jan-85\r");
}

TEST_F(PrintSession, APipeToACommandThatExitsAtOnceIsAPrinterError) {
    // A command that fails: the job ends with error 20 at Quit.
    setup_printer("pipe:exit 3");
    SessionResult r = run("'a~/ppra1..a1~gq{SNAP}~{RIGHT}'b~/pfok~ra1..b1~gq{SNAP}");
    ASSERT_EQ(r.snaps.size(), 3u);
    EXPECT_EQ(r.snaps[0].line(24), "Printer error") << r.snaps[0].dump();
    EXPECT_EQ(r.snaps[1].text(0, 75, 5), "READY") << r.snaps[1].dump();
    EXPECT_TRUE(fs::exists(s.work() + "/OK.PRN"));
    // One that reads nothing: writing more than a pipe holds fails during Go.
    setup_printer("pipe:true");
    put_big_sheet(s);
    r = run("/ppra1..h2048~g{SNAP}~{SNAP}");
    ASSERT_EQ(r.snaps.size(), 3u);
    EXPECT_EQ(r.snaps[0].line(24), "Printer error") << r.snaps[0].dump();
    EXPECT_EQ(r.snaps[1].text(0, 75, 5), "READY");
}

TEST_F(PrintSession, AFilePrinterThatCannotWriteIsAPrinterError) {
    // The printer's file lies in a "directory" that is a regular file: no
    // one can write there.
    s.write_file("NOTADIR", "x");
    setup_printer("file:NOTADIR/OUT.PRN");
    const SessionResult r = run("'a~/ppra1..a1~g{SNAP}~42~{SNAP}");
    ASSERT_EQ(r.snaps.size(), 3u);
    EXPECT_EQ(r.snaps[0].line(24), "Printer error") << r.snaps[0].dump();
    EXPECT_EQ(r.snaps[1].line(0).substr(0, 6), "A1: 42") << r.snaps[1].dump();
}

TEST_F(PrintSession, ThePdfPrinterDrawsEachSessionAsOnePdfOfPageLengthPages) {
    const std::string pdfinfo = on_path("pdfinfo"), pdftotext = on_path("pdftotext");
    ASSERT_FALSE(pdfinfo.empty() || pdftotext.empty()) << "pdfinfo and pdftotext (poppler-utils) are needed";
    setup_printer("pdf:OUT.PDF");
    // 60 rows of a label and a number: 56 on the first page, 4 on the second.
    std::string script;
    for (int r = 1; r <= 60; ++r) script += "'row" + std::to_string(r) + "~{RIGHT}" + std::to_string(r * 10) + "~{DOWN}{LEFT}";
    script += "/ppra1..b60~oh|page #~q{SNAP}g{SNAP}q";
    const SessionResult r = run(script);
    ASSERT_EQ(r.snaps.size(), 3u);
    // The PDF is in place, and no temporary file is left beside it.
    const std::string pdf = s.home() + "/OUT.PDF";
    ASSERT_TRUE(fs::exists(pdf));
    for (const auto& e : fs::directory_iterator(s.home()))
        EXPECT_EQ(e.path().filename().string().rfind(".~", 0), std::string::npos) << e.path();

    const SessionResult info = Session::run_program(pdfinfo, {pdf}, s.home());
    ASSERT_EQ(info.exit_status, 0) << info.output;
    EXPECT_NE(info.output.find("Pages:           2\n"), std::string::npos) << info.output;
    EXPECT_NE(info.output.find("Page size:       612 x 792 pts"), std::string::npos) << info.output;  // 66 lines

    // Read back with the font's character width: the texts at their columns.
    const auto page_text = [&](int page) {
        const std::string p = std::to_string(page);
        const SessionResult t = Session::run_program(pdftotext, {"-fixed", "6.02", "-f", p, "-l", p, pdf, "-"}, s.home());
        EXPECT_EQ(t.exit_status, 0) << t.output;
        std::vector<std::string> out;
        std::stringstream ss(t.output);
        for (std::string l; std::getline(ss, l);)
            if (l.find_first_not_of(" \f") != std::string::npos) out.push_back(l);
        return out;
    };
    const std::vector<std::string> first = page_text(1), second = page_text(2);
    ASSERT_EQ(first.size(), 57u);  // the header and 56 rows
    ASSERT_EQ(second.size(), 5u);
    // Columns relative to the label's: the left margin is column 4.
    const std::size_t label = first[1].find("row1");
    ASSERT_NE(label, std::string::npos);
    const auto column = [&](const std::string& line, const std::string& word) {
        const std::size_t at = line.find(word);
        return at == std::string::npos ? -1 : static_cast<int>(at) - static_cast<int>(label) + 4;
    };
    EXPECT_EQ(column(first[0], "page 1"), 40 - 3);  // centred: (4 + 76) / 2 - 6 / 2
    EXPECT_EQ(column(first[1], "10"), 19);          // B is 13..21; General ends one short
    EXPECT_EQ(column(first[56], "row56"), 4);
    EXPECT_EQ(column(first[56], "560"), 18);
    EXPECT_EQ(column(second[0], "page 2"), 37);
    EXPECT_EQ(column(second[1], "row57"), 4);
    EXPECT_EQ(column(second[4], "600"), 18);

    // A session that prints nothing leaves the PDF as it was.
    const auto before = fs::last_write_time(pdf);
    const auto size = fs::file_size(pdf);
    run("/ppq");
    EXPECT_EQ(fs::file_size(pdf), size);
    EXPECT_EQ(fs::last_write_time(pdf), before);
}

TEST_F(PrintSession, ThePdfShowsBytesAbove127ThroughCodePage437) {
    const std::string pdftotext = on_path("pdftotext");
    ASSERT_FALSE(pdftotext.empty()) << "pdftotext (poppler-utils) is needed";
    wks_test::Sheet sheet;
    sheet.cells().store_label({0, 0}, "'caf\x82 \xc4\xc4 \xe1 \xb3");
    const std::vector<std::uint8_t> bytes = wks_test::saved(sheet.ws);
    std::ofstream(s.work() + "/AUTOZEL.WKS", std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    setup_printer("pdf:OUT.PDF");
    run("/ppra1..a1~gq");
    const SessionResult t = Session::run_program(pdftotext, {"-layout", s.home() + "/OUT.PDF", "-"}, s.home());
    ASSERT_EQ(t.exit_status, 0) << t.output;
    EXPECT_NE(t.output.find("caf\u00e9 \u2500\u2500 \u00df \u2502"), std::string::npos) << t.output;
}

}  // namespace
}  // namespace zel::testing
