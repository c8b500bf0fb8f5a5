// The /File commands in the running program: scripted keys, files in the
// startup directory (drive B:), the screen as the program showed it and the
// files it left. Worksheets are checked through the files Save writes.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "files/fixtures/sample_sheet.h"
#include "support/session_test.h"

namespace zel::testing {
namespace {

namespace fs = std::filesystem;
using namespace zel::wks_test;

// Binary mode keeps carriage returns, line feeds and the 0x1A end mark exactly as given, which the
// import test depends on.
void put_work(const Session& s, const std::string& name, const std::vector<std::uint8_t>& bytes) {
    std::ofstream out(s.work() + "/" + name, std::ios::binary);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}
void put_work(const Session& s, const std::string& name, const std::string& text) {
    put_work(s, name, std::vector<std::uint8_t>(text.begin(), text.end()));
}
std::vector<std::uint8_t> work_file(const Session& s, const std::string& name) {
    return read_bytes(s.work() + "/" + name);
}

// The cells of a saved file, read back.
struct Saved {
    // Loaded from the bytes by the constructor. The tests check that error is -1, the value for a
    // good read, before they look at any cell.
    Sheet sheet;
    int error = 0;
    explicit Saved(const std::vector<std::uint8_t>& bytes) { error = read_into(sheet, bytes); }
    // Column first, then row, both counted from 0: at(0, 1) is A2 and at(1, 0) is B1.
    CellView at(int c, int r) const {
        return sheet.ws.cells.lookup({static_cast<std::uint16_t>(c), static_cast<std::uint16_t>(r)});
    }
};

class FileSession : public SessionTest {};

// The tests below rely on these cells: A1 holds the label Sales, A2 holds 42, B2 holds 1234.5 and
// C2 holds +A2*2. The range name TOTAL is defined too.
std::vector<std::uint8_t> sample_file() {
    Sheet sample;
    build_sample(sample);
    return saved(sample.ws);
}

TEST_F(FileSession, SaveAsksBeforeReplacingAndCancelKeepsTheFile) {
    put_work(s, "SAMPLE.WKS", sample_file());
    // Plain text, not a worksheet, so a clean read of OUT.WKS at the end shows that the second
    // Save, answered with r, really replaced it.
    put_work(s, "OUT.WKS", "old contents");
    const SessionResult r = s.run("x/frsample~/fsout~{SNAP}c/fsout~r{SNAP}");
    ASSERT_EQ(r.exit_status, 0) << r.output;
    // Two {SNAP} keys but three snapshots: the run adds one of its own at the end, which is why
    // last() works for scripts without {SNAP}.
    ASSERT_EQ(r.snaps.size(), 3u);
    EXPECT_EQ(r.snaps[0].line(1), "Cancel  Replace") << r.snaps[0].dump();
    EXPECT_EQ(r.snaps[0].line(2), "Cancel command -- Leave existing file intact");
    EXPECT_EQ(r.snaps[1].text(0, 75, 5), "READY") << r.snaps[1].dump();
    const Saved out(work_file(s, "OUT.WKS"));
    ASSERT_EQ(out.error, -1);
    EXPECT_EQ(out.at(0, 0).label(), "'Sales");
    EXPECT_EQ(out.at(0, 1).integer(), 42);
    EXPECT_EQ(out.sheet.formula_text({2, 1}), "+A2*2");
}

TEST_F(FileSession, SaveCancelLeavesTheOldFile) {
    put_work(s, "OUT.WKS", "old contents");
    const SessionResult r = s.run("x/fsout~c{SNAP}");
    ASSERT_EQ(r.exit_status, 0) << r.output;
    EXPECT_EQ(r.snaps[0].text(0, 75, 5), "READY") << r.snaps[0].dump();
    const auto bytes = work_file(s, "OUT.WKS");
    EXPECT_EQ(std::string(bytes.begin(), bytes.end()), "old contents");
}

TEST_F(FileSession, RetrieveOfAMissingFileLeavesTheWorksheetUntouched) {
    put_work(s, "SAMPLE.WKS", sample_file());
    // Esc clears the error before the worksheet is saved under a new name. KEPT.WKS then shows
    // whether the failed Retrieve disturbed the cells or the range names.
    const SessionResult r = s.run("x/frsample~/frnothere~{SNAP}{ESC}/fskept~");
    ASSERT_EQ(r.exit_status, 0) << r.output;
    EXPECT_EQ(r.snaps[0].text(24, 0, 20), "File does not exist ") << r.snaps[0].dump();
    EXPECT_EQ(r.snaps[0].text(0, 75, 5), "ERROR");
    const Saved kept(work_file(s, "KEPT.WKS"));
    ASSERT_EQ(kept.error, -1);
    EXPECT_EQ(kept.at(1, 1).number(), 1234.5);
    EXPECT_TRUE(kept.sheet.ws.range_names.find("TOTAL"));
}

TEST_F(FileSession, RetrieveShowsTheWorksheetItRead) {
    put_work(s, "SAMPLE.WKS", sample_file());
    const SessionResult r = s.run("x/frsample~{SNAP}");
    ASSERT_EQ(r.exit_status, 0) << r.output;
    const Snapshot& shot = r.snaps[0];
    EXPECT_EQ(shot.text(0, 0, 11), "A1: 'Sales ") << shot.dump();
    EXPECT_EQ(shot.text(4, 4, 5), "Sales");
    // With A 9 wide from screen column 4, B covers 13 to 24 and C starts at 25, so the letters
    // stand 5 and 4 columns into their cells.
    EXPECT_EQ(shot.line(3).find('B'), 18u);   // B is 12 wide: C's letter comes 12 later
    EXPECT_EQ(shot.line(3).find('C'), 29u);
    EXPECT_NE(shot.line(5).find("1234.5"), std::string::npos);
    EXPECT_NE(shot.line(5).find("84"), std::string::npos);
}

TEST_F(FileSession, XtractOfAPointedRange) {
    Sheet sheet;
    // Each value tells where it came from: 10 times the row plus the column, so B2 holds 10 * 1 +
    // 1 = 11.
    for (int c = 0; c < 4; ++c)
        for (int row = 0; row < 4; ++row)
            sheet.cells().store_integer({static_cast<std::uint16_t>(c), static_cast<std::uint16_t>(row)},
                                        static_cast<std::int16_t>(10 * row + c));
    put_work(s, "GRID.WKS", saved(sheet.ws));
    const SessionResult r = s.run("x/frgrid~/fxvpart~{RIGHT}{DOWN}{SNAP}~");
    ASSERT_EQ(r.exit_status, 0) << r.output;
    // The 25 characters compared stop before the row number of the second corner. That the range
    // ended at B2 is shown by the file: B2 is there, C1 and A3 are empty.
    EXPECT_EQ(r.snaps[0].text(1, 40, 25), "Enter xtract range: A1..B") << r.snaps[0].dump();
    const Saved part(work_file(s, "PART.WKS"));
    ASSERT_EQ(part.error, -1);
    EXPECT_EQ(part.at(1, 1).integer(), 11);
    EXPECT_TRUE(part.at(2, 0).empty());
    EXPECT_TRUE(part.at(0, 2).empty());
}

TEST_F(FileSession, CombineAddOntoLabelsNumbersAndFormulas) {
    Sheet base;
    base.cells().store_label({0, 0}, "'label");
    base.cells().store_integer({1, 0}, 10);
    base.formula({2, 0}, "1+2", 3);
    put_work(s, "BASE.WKS", saved(base.ws));
    Sheet adds;
    // The four fives in A1..D1 meet a label, a number, a formula and an empty cell. The label and
    // the formula stay as they were, 10 becomes 15, and the empty D1 takes the 5.
    for (int c = 0; c < 4; ++c) adds.cells().store_integer({static_cast<std::uint16_t>(c), 0}, 5);
    put_work(s, "ADDS.WKS", saved(adds.ws));
    const SessionResult r = s.run("x/frbase~/fcaeadds~/fsafter~");
    ASSERT_EQ(r.exit_status, 0) << r.output;
    const Saved after(work_file(s, "AFTER.WKS"));
    ASSERT_EQ(after.error, -1);
    EXPECT_EQ(after.at(0, 0).label(), "'label");
    EXPECT_EQ(after.at(1, 0).integer(), 15);
    EXPECT_EQ(after.sheet.formula_text({2, 0}), "1+2");
    EXPECT_EQ(after.at(3, 0).integer(), 5);
}

TEST_F(FileSession, ImportOfDosUnixAndUnendedTextFiles) {
    // The same two lines with three endings: CR LF with a closing 0x1A, LF alone, and no line end
    // after the last line. Each must give exactly two labels, so A3 stays empty and the 0x1A makes
    // no row.
    for (const std::string& text : {std::string("one\r\ntwo 2\r\n\x1a"), std::string("one\ntwo 2\n"),
                                    std::string("one\ntwo 2")}) {
        SCOPED_TRACE(text);
        // A session for each text: if OUT.WKS were left over from the previous one, Save would
        // stop at the Cancel/Replace menu and the script has no key to answer it.
        Session t;
        t.setup();
        put_work(t, "TEXT.PRN", text);
        const SessionResult r = t.run("x/fittext~/fsout~");
        ASSERT_EQ(r.exit_status, 0) << r.output;
        EXPECT_EQ(r.last().line(24), "") << r.last().dump();
        const Saved out(work_file(t, "OUT.WKS"));
        ASSERT_EQ(out.error, -1);
        EXPECT_EQ(out.at(0, 0).label(), "'one");
        EXPECT_EQ(out.at(0, 1).label(), "'two 2");
        EXPECT_TRUE(out.at(0, 2).empty());
    }
}

TEST_F(FileSession, ListOfAnEmptyDirectoryIsAnError) {
    // Nothing is put in the startup directory first, so there is no worksheet to list.
    const SessionResult r = s.run("x/flw{SNAP}");
    ASSERT_EQ(r.exit_status, 0) << r.output;
    EXPECT_EQ(r.snaps[0].line(24), "No files of specified type on disk") << r.snaps[0].dump();
}

// b: saves in the startup directory and a: in the home directory. The typed period and the drive
// q: are each refused, and Esc clears the error before the next command. HOME.WKS lies on the
// other drive, so it is no candidate for the * in Retrieve.
TEST_F(FileSession, FileNamesWithADriveLetterAStarAndAPeriod) {
    const SessionResult r =
        s.run("x/fsb:budget~/fsbudget.wks~{SNAP}{ESC}/fsa:home~/fsq:x~{SNAP}{ESC}/fr*~/fsagain~");
    ASSERT_EQ(r.exit_status, 0) << r.output;
    EXPECT_TRUE(fs::exists(s.work() + "/BUDGET.WKS"));
    EXPECT_TRUE(fs::exists(s.home() + "/HOME.WKS"));
    EXPECT_EQ(r.snaps[0].line(24), "Illegal character in filename") << r.snaps[0].dump();
    EXPECT_EQ(r.snaps[1].line(24), "Illegal disk name") << r.snaps[1].dump();
    EXPECT_TRUE(fs::exists(s.work() + "/AGAIN.WKS"));   // * found BUDGET.WKS, the only one there
}

TEST_F(FileSession, StartupWorksheetIsLoadedFromTheStartupDirectory) {
    put_work(s, "AUTOZEL.WKS", sample_file());
    // No Retrieve is typed: the name that Save proposes is the evidence that the file was loaded
    // at startup. The Escs then back out without saving.
    const SessionResult r = s.run("x/fs{SNAP}{ESC}{ESC}{ESC}");
    ASSERT_EQ(r.exit_status, 0) << r.output;
    EXPECT_EQ(r.snaps[0].line(1), "Enter save file name: AUTOZEL") << r.snaps[0].dump();
}

}  // namespace
}  // namespace zel::testing
