// The /File commands as the user drives them: keys into the /File menu,
// files on a drive in a fresh directory, the screen on a fake display.
#include "commands/file_commands.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cerrno>
#include <filesystem>

#include "files/fixtures/sample_sheet.h"
#include "files/record_types.h"
#include "support/scratch_dir.h"
#include "ui/command_tree.h"
#include "ui/menu.h"
#include "ui/ui_fixture.h"

namespace zel {
namespace {

using namespace zel::testing;
using namespace zel::wks_test;

// Shares one int with the Error numbers returned by run_file_menu, so this value, kOutOfKeys and
// Restart::kNoError must differ from each other and from the errors the tests expect.
constexpr int kReturned = -2;
constexpr int kRestarted = Restart::kNoError;

// Column first, then row, both counted from zero: at(1, 0) is B1. The casts are needed because
// braces refuse to narrow an int to 16 bits.
constexpr CellAddr at(int c, int r) { return {static_cast<std::uint16_t>(c), static_cast<std::uint16_t>(r)}; }

// Built from the iterator range, so zero bytes inside a worksheet file do not cut the string
// short.
std::string as_text(const std::vector<std::uint8_t>& b) { return std::string(b.begin(), b.end()); }

// Write calls that fail with "no space" after a number of bytes.
std::size_t g_bytes_allowed = 0;
// Behaves like the system's write: it may write less than asked, and fails with errno set once
// nothing is left. With 1000 bytes allowed and requests of 600, the first writes 600, the second
// writes 400, and the third returns -1. The global must be set before each use, since the calls
// use it up.
ssize_t failing_write(int fd, const void* buf, size_t n) {
    if (g_bytes_allowed == 0) {
        errno = ENOSPC;
        return -1;
    }
    n = std::min(n, g_bytes_allowed);
    g_bytes_allowed -= n;
    return ::write(fd, buf, n);
}

// Joins the /File commands to a scripted keyboard, a fake display and a scratch directory. Drive A
// is the root of that directory and drive B its subdirectory b, which is also the current
// directory, so a name typed without a drive ends up in b. The macro hooks record calls instead of
// running anything. Each test gets a new fixture, but within a test the sheet, the files and the
// current directory carry over from one menu run to the next.
struct FileCommandsTest : UiFixture {
    FileCommandsTest() {
        tree.make_dir("b");
        tree.make_dir("b/sub");
        disk.change_directory("B:\\");
        // The menu reaches its commands through interaction.commands. A test that needs another
        // sheet or another file object registers a second FileCommands there, which takes over
        // from this one.
        files.register_commands(interaction.commands);
        // Letters are appended, so the string shows how often a macro was started as well as which
        // one.
        files.hooks.start_macro = [this](char letter) { macro_started += letter; };
        files.hooks.stop_macro = [this] { ++macro_stops; };
    }

    // Runs the /File menu with the keys; the error number raised, kRestarted
    // for a return to READY without one, kReturned when the menu ended, or
    // kOutOfKeys when it waited for another key.
    static constexpr int kOutOfKeys = -3;
    // Each call starts at the top of the /File menu with a new set of keys, so a test looks at
    // successive stages of one command by running it again with longer scripts. Running out of
    // keys is the normal way to stop at a prompt and read the screen. In the scripts ~ is Enter.
    int run_file_menu(std::string_view keys) {
        // Keys left from a run that ended early would otherwise be read by this one.
        kb.keys.clear();
        script(keys);
        try {
            menu_run(interaction, command_tree().file);
        } catch (const Restart& r) {
            return r.error;
        } catch (const OutOfKeys&) {
            return kOutOfKeys;
        }
        return kReturned;
    }

    std::string b_path(const std::string& name) const { return tree.path("b/" + name); }
    bool b_has(const std::string& name) const { return tree.exists("b/" + name); }
    void put_b(const std::string& name, const std::vector<std::uint8_t>& bytes) const {
        tree.write_file("b/" + name, as_text(bytes));
    }
    void put_b(const std::string& name, const std::string& text) const { tree.write_file("b/" + name, text); }

    // The order of these members matters: disk takes its paths from tree, file takes disk, and
    // files takes the sheet, disk, file and defaults. They are built from top to bottom, so moving
    // one below its user would hand over an object that does not exist yet.
    CwdGuard cwd;
    ScratchDir tree;
    // Both drives lie in the same tree: B:\SAMPLE.WKS is b/SAMPLE.WKS, and a file at the root of
    // A: lies beside the directory b.
    Disk disk{fixed_environment({{"ZEL_DRIVE_A", tree.root()}, {"ZEL_DRIVE_B", tree.path("b")}})};
    OpenFile file{disk};
    Sheet sheet;
    DefaultSettings defaults;
    FileCommands files{interaction, sheet.ws, sheet.stack, disk, file, defaults};
    std::string macro_started;
    int macro_stops = 0;
};

// ---- Save -------------------------------------------------------------------

TEST_F(FileCommandsTest, SaveWritesTheWholeWorksheetUnderTheTypedName) {
    build_sample(sheet);
    // The s picks Save and the rest is the name. The file on disk is in capitals with .WKS added,
    // while the worksheet remembers the name as it was typed.
    EXPECT_EQ(run_file_menu("sSample~"), kReturned);
    EXPECT_EQ(read_bytes(b_path("SAMPLE.WKS")), fixture("sample.wks"));
    EXPECT_EQ(sheet.ws.file_name, "Sample");
    // Listing the whole directory also shows that saving leaves no temporary file behind.
    EXPECT_EQ(tree.names("b"), (std::vector<std::string>{"SAMPLE.WKS", "sub"}));
}

TEST_F(FileCommandsTest, SaveOffersTheCurrentNameAndAsksBeforeReplacing) {
    put_b("SALES.WKS", "old");
    sheet.ws.file_name = "SALES";
    sheet.cells().store_integer({0, 0}, 1);
    // The name is offered; Enter takes it; Cancel leaves the file.
    EXPECT_EQ(run_file_menu("s"), kOutOfKeys);
    EXPECT_EQ(line(1), "Enter save file name: SALES");
    EXPECT_EQ(mode_shown(), "EDIT ");
    EXPECT_EQ(run_file_menu("s~"), kOutOfKeys);
    EXPECT_EQ(line(1), "Cancel  Replace");
    EXPECT_EQ(line(2), "Cancel command -- Leave existing file intact");
    // Cancel abandons the command and returns to READY, unlike Esc, which goes back one step.
    EXPECT_EQ(run_file_menu("s~c"), kRestarted);
    EXPECT_EQ(tree.read_file("b/SALES.WKS"), "old");
    // Esc in the menu goes back to the name.
    EXPECT_EQ(run_file_menu("s~{ESC}"), kOutOfKeys);
    EXPECT_EQ(line(1), "Enter save file name: SALES");
    // Replace writes the new file.
    EXPECT_EQ(run_file_menu("s~r"), kReturned);
    EXPECT_EQ(read_bytes(b_path("SALES.WKS")), saved(sheet.ws));
}

TEST_F(FileCommandsTest, SaveKeepsTwentyCharactersOfTheName) {
    // The limit counts the drive as well: b: is 2 characters, abcdefgh 8 and the underscores 10,
    // which makes 20, so xyz is dropped. The file name is then cut again, to the 8 characters that
    // the disk allows.
    EXPECT_EQ(run_file_menu("sb:abcdefgh__________xyz~"), kReturned);
    EXPECT_TRUE(b_has("ABCDEFGH.WKS"));
    EXPECT_EQ(sheet.ws.file_name, "b:abcdefgh__________");
}

TEST_F(FileCommandsTest, DiskFullKeepsTheOldFileAndLeavesNoOtherFile) {
    // Just the write call is replaced; fsync stays the real one. The commands are built anew
    // around this file object, and registering them makes the menu use them in place of the
    // fixture's.
    OpenFile failing(disk, HostWriteCalls{&failing_write, &::fsync});
    FileCommands cmds(interaction, sheet.ws, sheet.stack, disk, failing, defaults);
    cmds.register_commands(interaction.commands);
    put_b("BIG.WKS", "the old contents");
    // The halves keep the values from being whole numbers. Two thousand doubles of 8 bytes are
    // 16000 bytes before any record headers, so the 1000 bytes allowed run out in the middle of
    // the cells.
    for (int r = 0; r < 2000; ++r) sheet.cells().store_double({0, static_cast<std::uint16_t>(r)}, r + 0.5);
    g_bytes_allowed = 1000;
    EXPECT_EQ(run_file_menu("sbig~r"), static_cast<int>(Error::DiskFull));
    // Replace was chosen, yet the old file is intact: it may give way only after the new contents
    // have been written in full.
    EXPECT_EQ(tree.read_file("b/BIG.WKS"), "the old contents");
    EXPECT_EQ(tree.names("b"), (std::vector<std::string>{"BIG.WKS", "sub"}));
    // The error leaves the command early, and the file must be closed on that path too, or the
    // next command would find it still open.
    EXPECT_FALSE(failing.is_open());
}

// ---- file names ------------------------------------------------------------

TEST_F(FileCommandsTest, TypedNamesFollowTheDiskNameRules) {
    struct Case {
        const char* keys;
        int result;
        const char* created;  // in B:, or in A: (the root) when it starts with "/"
    };
    // The first s of each script picks Save, so saverylongname types averylongname, which is cut
    // to 8 characters. The extension is added by the command, and a typed dot is refused. Drive q
    // is not set up, and a: leads to the root of the tree. The names differ from case to case, so
    // no run meets the Cancel/Replace menu.
    const Case cases[] = {
        {"sb:budget~", kReturned, "BUDGET.WKS"},
        {"sbudget.wks~", static_cast<int>(Error::IllegalFilenameChar), nullptr},
        {"saverylongname~", kReturned, "AVERYLON.WKS"},
        {"sq:x~", static_cast<int>(Error::IllegalDiskName), nullptr},
        {"sa:top~", kReturned, "/TOP.WKS"},
        {"sx*~", static_cast<int>(Error::CannotCreateFile), nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.keys);
        EXPECT_EQ(run_file_menu(c.keys), c.result);
        if (c.created && c.created[0] == '/') {
            EXPECT_TRUE(tree.exists(c.created + 1));
        } else if (c.created) {
            EXPECT_TRUE(b_has(c.created));
        }
    }
}

TEST_F(FileCommandsTest, FileNameMenuListsTheFilesOfTheKindAndMovesInItsGrid) {
    // The 19 names F00 to F18 fill rows of eight: F00 to F07, F08 to F15, then F16 to F18. Each
    // name takes 10 screen columns, so F18 starts at column 20.
    for (int i = 0; i < 19; ++i) put_b("F" + std::string(i < 10 ? "0" : "") + std::to_string(i) + ".WKS", "x");
    put_b("OTHER.PRN", "x");
    // A name of more than 8 characters is left out of the menu, as is the PRN file. Either would
    // sort after F18 and change where {LEFT} and {END} arrive below.
    put_b("TOOLONGNAME.WKS", "x");
    EXPECT_EQ(run_file_menu("r"), kOutOfKeys);
    EXPECT_EQ(line(1), "Enter name of file to retrieve:");
    EXPECT_EQ(line(2), "F00       F01       F02       F03       F04       F05       F06       F07");
    EXPECT_EQ(mode_shown(), "MENU ");
    // The pair is the first highlighted column and the one just past the last: F00 covers columns
    // 0 to 2.
    EXPECT_EQ(attr_run(2, kAttrHighlight), std::make_pair(0, 3));
    struct Case {
        const char* keys;
        const char* row;
        int column;
        int beeps;
    };
    // The screen shows the row that holds the highlight, so row names its first file. Five {RIGHT}
    // reach F05 and {DOWN} goes to F13; the next row has nothing below F13, so the highlight
    // settles on F18 at column 20. From F18, {UP} gives F10, in the row that starts with F08.
    // Moves up from the first row or down from the last beep and stay put.
    const Case cases[] = {
        {"{RIGHT}", "F00", 10, 0},
        {"{LEFT}", "F16", 20, 0},                      // wraps to the last name
        {"{END}{RIGHT}", "F00", 0, 0},
        {"{RIGHT}{RIGHT}{RIGHT}{RIGHT}{RIGHT}{RIGHT}{RIGHT}{RIGHT}", "F08", 0, 0},  // on to the next row
        {"{DOWN}", "F08", 0, 0},
        {"{DOWN}{DOWN}{DOWN}", "F16", 0, 1},           // no row below the last
        {"{RIGHT}{RIGHT}{RIGHT}{RIGHT}{RIGHT}{DOWN}{DOWN}", "F16", 20, 0},  // the last row holds three names
        {"{END}{UP}", "F08", 20, 0},
        {"{UP}", "F00", 0, 1},
        {"{END}{HOME}", "F00", 0, 0},
        {"{PGDN}", "F00", 0, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.keys);
        // The fake display keeps counting across runs, so each case starts from zero.
        d.beeps = 0;
        EXPECT_EQ(run_file_menu(std::string("r") + c.keys), kOutOfKeys);
        EXPECT_EQ(line(2).substr(0, 3), c.row);
        EXPECT_EQ(attr_run(2, kAttrHighlight).first, c.column);
        EXPECT_EQ(d.beeps, c.beeps);
    }
    // Enter takes the highlighted name.
    put_b("F09.WKS", as_text(saved(sheet.ws)));
    EXPECT_EQ(run_file_menu("r{DOWN}{RIGHT}~"), kReturned);
    EXPECT_EQ(sheet.ws.file_name, "F09");
    // A name character starts typing; Esc on an empty name shows the menu again.
    EXPECT_EQ(run_file_menu("rq"), kOutOfKeys);
    EXPECT_EQ(line(1), "Enter name of file to retrieve: q");
    EXPECT_EQ(line(2), "");
    // The first Esc clears the typed q, and the second finds the name empty.
    EXPECT_EQ(run_file_menu("rq{ESC}{ESC}"), kOutOfKeys);
    EXPECT_EQ(line(2).substr(0, 3), "F00");
    // Esc in the menu leaves the command for the /File menu.
    EXPECT_EQ(run_file_menu("r{ESC}"), kOutOfKeys);
    EXPECT_EQ(line(1).substr(0, 8), "Retrieve");
}

TEST_F(FileCommandsTest, FileNameMenuWithoutFilesOnlyBeeps) {
    d.beeps = 0;
    // Three keys give three beeps: with no file listed, Enter has nothing to take and the arrows
    // have nowhere to go. The prompt stays open, and Esc still leaves it.
    EXPECT_EQ(run_file_menu("r~{RIGHT}{DOWN}"), kOutOfKeys);
    EXPECT_EQ(d.beeps, 3);
    EXPECT_EQ(line(2), "");
    EXPECT_EQ(run_file_menu("r{ESC}"), kOutOfKeys);
    EXPECT_EQ(line(1).substr(0, 8), "Retrieve");
}

TEST_F(FileCommandsTest, OfferedNameCanBeReplacedByTypingOrTheMenu) {
    sheet.ws.file_name = "OLD";
    put_b("LISTED.WKS", "x");
    // The first typed character discards the offered OLD, so the result is new and not OLDnew.
    EXPECT_EQ(run_file_menu("snew~"), kReturned);
    EXPECT_TRUE(b_has("NEW.WKS"));
    EXPECT_EQ(sheet.ws.file_name, "new");
    // Esc drops the offered name and opens the file menu, where LISTED sorts ahead of the NEW.WKS
    // just saved.
    EXPECT_EQ(run_file_menu("s{ESC}"), kOutOfKeys);
    EXPECT_EQ(line(1), "Enter save file name:");
    EXPECT_EQ(line(2).substr(0, 3), "LIS");
    d.beeps = 0;
    // An offered name has no cursor to move, so an arrow key beeps.
    EXPECT_EQ(run_file_menu("s{LEFT}"), kOutOfKeys);
    EXPECT_EQ(d.beeps, 1);
}

// ---- Retrieve ------------------------------------------------------------

TEST_F(FileCommandsTest, RetrieveOfAMissingFileLeavesTheWorksheetAlone) {
    sheet.cells().store_integer({1, 1}, 7);
    sheet.ws.file_name = "KEEP";
    // The file has to be found before the worksheet is erased; the other order would lose the
    // user's cells to a mistyped name.
    EXPECT_EQ(run_file_menu("rnothere~"), static_cast<int>(Error::FileDoesNotExist));
    EXPECT_EQ(sheet.cells().lookup(at(1, 1)).integer(), 7);
    EXPECT_EQ(sheet.ws.file_name, "KEEP");
}

TEST_F(FileCommandsTest, RetrieveErasesReadsAndStartsTheAutomaticMacro) {
    Sheet other;
    build_sample(other);
    other.cells().store_label({0, 5}, "'{HOME}");
    // The C++ literal is a backslash and a zero, the range name that marks the automatic macro. It
    // points to A6, where the label was stored.
    other.name("\\0", {0, 5, 0, 5});
    put_b("AUTO.WKS", saved(other.ws));
    // This cell, the name and the print range below exist in the old worksheet, so that their
    // absence afterwards shows the erase took place. A retrieve that only added cells would leave
    // them.
    sheet.cells().store_integer({9, 9}, 1);
    sheet.name("GONE", {0, 0, 0, 0});
    sheet.ws.settings.print.range = {1, 1, 2, 2};
    EXPECT_EQ(run_file_menu("rauto~"), kReturned);
    EXPECT_TRUE(sheet.cells().lookup(at(9, 9)).empty());
    EXPECT_EQ(sheet.cells().lookup(at(0, 1)).integer(), 42);
    EXPECT_FALSE(sheet.ws.range_names.find("GONE"));
    EXPECT_TRUE(sheet.ws.range_names.find("TOTAL"));
    EXPECT_FALSE(sheet.ws.settings.print.range.is_set());
    EXPECT_EQ(sheet.ws.file_name, "auto");
    EXPECT_EQ(macro_stops, 1);
    EXPECT_EQ(macro_started, "0");
    EXPECT_FALSE(file.is_open());
    // Without \0 no macro starts.
    put_b("PLAIN.WKS", saved(Sheet().ws));
    EXPECT_EQ(run_file_menu("rplain~"), kReturned);
    // A second start would have made this 00.
    EXPECT_EQ(macro_started, "0");
}

TEST_F(FileCommandsTest, RetrieveOfADamagedFileKeepsWhatWasRead) {
    // The cells are read before the missing end is noticed. The error is raised after 5 and 6 are
    // in place, and the worksheet already has the new name.
    auto bytes = Stream().begin().integer(0, 0, 5).integer(1, 0, 6).bytes;  // no FILE_END
    put_b("CUT.WKS", bytes);
    EXPECT_EQ(run_file_menu("rcut~"), static_cast<int>(Error::PartOfFileMissing));
    EXPECT_EQ(sheet.cells().lookup(at(1, 0)).integer(), 6);
    EXPECT_EQ(sheet.ws.file_name, "cut");
    put_b("TEXT.WKS", "just some text\r\n");
    EXPECT_EQ(run_file_menu("rtext~"), static_cast<int>(Error::IllegalFileFormat));
}

TEST_F(FileCommandsTest, StartupWorksheetIsRetrievedWhenItExists) {
    // No startup file exists yet, and that is not an error: the running macro is stopped, none is
    // started, and no Restart is thrown.
    files.retrieve_startup_worksheet();
    EXPECT_EQ(macro_stops, 1);
    EXPECT_EQ(macro_started, "");
    // The automatic macro runs for a startup worksheet as it does for one retrieved from the menu.
    Sheet other;
    other.cells().store_label({0, 0}, "'/qy");
    other.name("\\0", {0, 0, 0, 0});
    put_b("autozel.wks", saved(other.ws));   // names are matched without regard to case
    files.retrieve_startup_worksheet();
    EXPECT_EQ(sheet.cells().lookup(at(0, 0)).label(), "'/qy");
    EXPECT_EQ(macro_started, "0");
    EXPECT_FALSE(disk.silent_not_ready());
}

// ---- Combine ---------------------------------------------------------------

TEST_F(FileCommandsTest, CombineAddAtThePointerOntoLabelsNumbersAndFormulas) {
    // Four fives in A1..D1 of the file. With the pointer in A2 they fall on A2..D2, which hold
    // nothing, a label, a number and a formula.
    put_b("ADDS.WKS", Stream().begin().integer(0, 0, 5).integer(1, 0, 5).integer(2, 0, 5).integer(3, 0, 5).end().bytes);
    sheet.cells().store_label({1, 1}, "'label");
    sheet.cells().store_integer({2, 1}, 10);
    sheet.formula({3, 1}, "1+2", 3);
    sheet.ws.settings.windows[0].cursor_row = 1;
    // The keys are Combine, Add, Entire File. Adding fills the empty cell with 5 and makes 10 into
    // 15, but leaves the label and the formula as they were.
    EXPECT_EQ(run_file_menu("caeadds~"), kReturned);
    EXPECT_EQ(sheet.cells().lookup(at(0, 1)).integer(), 5);
    EXPECT_EQ(sheet.cells().lookup(at(1, 1)).label(), "'label");
    EXPECT_EQ(sheet.cells().lookup(at(2, 1)).integer(), 15);
    EXPECT_EQ(sheet.formula_text(at(3, 1)), "1+2");
    EXPECT_TRUE(sheet.cells().recalc_flags().changed);
}

TEST_F(FileCommandsTest, CombineShowsTheWarningWhenCellsAreLost) {
    // With the pointer in row index 2045, the file's row 0 lands on 2045 and its row 5 would land
    // on 2050, past the last index, 2047.
    put_b("TALL.WKS", Stream().begin().integer(0, 0, 1).integer(0, 5, 2).end().bytes);
    sheet.ws.settings.windows[0].cursor_row = 2045;
    EXPECT_EQ(run_file_menu("cceTALL~"), kOutOfKeys);
    EXPECT_EQ(line(24), "Part of combine file lost");
    EXPECT_EQ(mode_shown(), "ERROR");
    // The second Enter dismisses the warning. The command then ends normally, because losing cells
    // is a warning here and not an error, and the cell that fitted is kept.
    EXPECT_EQ(run_file_menu("cceTALL~~"), kReturned);
    EXPECT_EQ(sheet.cells().lookup(at(0, 2045)).integer(), 1);
}

TEST_F(FileCommandsTest, CombineNamedRangeAsksForTheNameFirst) {
    Sheet other;
    other.cells().store_integer({3, 3}, 33);
    other.cells().store_integer({4, 4}, 44);
    other.name("PART", {3, 3, 3, 3});
    put_b("NAMED.WKS", saved(other.ws));
    EXPECT_EQ(run_file_menu("ccn"), kOutOfKeys);
    EXPECT_EQ(line(1), "Enter range name:");
    // Esc at the file name goes back to the Entire File/Named Range menu.
    EXPECT_EQ(run_file_menu("ccnpart~{ESC}"), kOutOfKeys);
    EXPECT_EQ(line(1), "Entire File  Named Range");
    EXPECT_EQ(run_file_menu("ccnpart~named~"), kReturned);
    // The range's top left corner, D4, is placed at the pointer in A1. E5 would have landed on B2,
    // but it lies outside PART and is left out.
    EXPECT_EQ(sheet.cells().lookup(at(0, 0)).integer(), 33);
    EXPECT_TRUE(sheet.cells().lookup(at(1, 1)).empty());
    EXPECT_EQ(run_file_menu("ccsnope~named~"), static_cast<int>(Error::NamedRangeNotInFile));
}

// ---- Xtract ---------------------------------------------------------------

TEST_F(FileCommandsTest, XtractValuesOfATypedRangeWithoutFormulas) {
    // The formula is in C5 with the value 2, and the number is in D6, so the range C5..D6 has a
    // cell of each sort at its corners.
    sheet.formula({2, 4}, "1+1", 2);
    sheet.cells().store_integer({3, 5}, 4);
    EXPECT_EQ(run_file_menu("xvpart"), kOutOfKeys);
    EXPECT_EQ(line(1), "Enter xtract file name: part");
    EXPECT_EQ(run_file_menu("xvpart~"), kOutOfKeys);
    // The range prompt shares the line with the file name and begins at column 40.
    EXPECT_EQ(line(1).substr(40), "Enter xtract range:");
    // Esc at the range goes back to the file name.
    EXPECT_EQ(run_file_menu("xvpart~{ESC}"), kOutOfKeys);
    EXPECT_EQ(line(1).substr(0, 23), "Enter xtract file name:");
    EXPECT_EQ(run_file_menu("xvpart~C5..D6~"), kReturned);
    const auto recs = records_of(read_bytes(b_path("PART.WKS")));
    // The second record carries the extracted range with zero-based corners: C5..D6 is columns 2
    // to 3 and rows 4 to 5.
    EXPECT_EQ(get_range(recs[1].data.data()), (Range{2, 4, 3, 5}));
    int cells = 0;
    for (const Rec& r : recs) {
        EXPECT_NE(r.type, rec::FORMULA_CELL);
        // The comparison gives 0 or 1, so this counts the cells with numbers. The total of 2 shows
        // that the formula was written as its value and not dropped.
        cells += r.type == rec::NUMBER_CELL || r.type == rec::INTEGER_CELL;
    }
    EXPECT_EQ(cells, 2);
    // Extracting does not give the current worksheet a new name, as saving would.
    EXPECT_EQ(sheet.ws.file_name, "");
    EXPECT_EQ(run_file_menu("xvpart~Z99999~"), static_cast<int>(Error::IllegalAddress));
}

TEST_F(FileCommandsTest, XtractFormulasThroughTheRangePromptHookAndReplace) {
    std::string asked;
    // When this hook is set it asks for the range in place of the typed prompt. It receives the
    // pointer's cell as the starting range, changes it through the reference, and returns true to
    // accept. No keys are spent on the range, so in the scripts below the key after the file name
    // already goes to the Cancel/Replace menu.
    files.hooks.range_prompt = [&](std::string_view prompt, Range& r) {
        asked = std::string(prompt) + " at " + std::to_string(s.write_col());
        EXPECT_EQ(r, (Range{1, 2, 1, 2}));   // the pointer's cell
        r = Range{0, 0, 1, 2};
        return true;
    };
    sheet.ws.settings.windows[0].cursor_column = 1;
    sheet.ws.settings.windows[0].cursor_row = 2;
    sheet.formula({0, 0}, "B3*2", 0);
    put_b("F.WKS", "old");
    EXPECT_EQ(run_file_menu("xff~{ESC}"), kOutOfKeys);   // Esc at Cancel/Replace: the Formulas/Values menu
    EXPECT_EQ(line(1), "Formulas  Values");
    EXPECT_EQ(asked, "Enter xtract range:  at 40");
    EXPECT_EQ(run_file_menu("xff~r"), kReturned);
    Sheet back;
    // A fatal check, since the formula means nothing if the file could not be read back.
    ASSERT_EQ(read_into(back, read_bytes(b_path("F.WKS"))), -1);
    // The formula text comes back with a leading plus when it starts with a cell reference; the
    // 1+2 in the Combine test has none.
    EXPECT_EQ(back.formula_text(at(0, 0)), "+B3*2");
}

// ---- Erase, List ---------------------------------------------------------------

TEST_F(FileCommandsTest, EraseAsksWhichFileAndThenYesOrNo) {
    // Two files with the same base name, so that erasing one shows that the chosen kind decides
    // the extension.
    put_b("GONE.PRN", "x");
    put_b("GONE.WKS", "x");
    EXPECT_EQ(run_file_menu("ep"), kOutOfKeys);
    EXPECT_EQ(line(1), "Enter name of file to erase:");
    EXPECT_EQ(line(2), "GONE");
    EXPECT_EQ(run_file_menu("ep~"), kOutOfKeys);
    EXPECT_EQ(line(1), "No  Yes");
    // No ends the whole command and returns to READY, whereas Esc goes back to the choice of kind.
    EXPECT_EQ(run_file_menu("ep~n"), kRestarted);
    EXPECT_TRUE(b_has("GONE.PRN"));
    EXPECT_EQ(run_file_menu("ep~{ESC}"), kOutOfKeys);   // back to the kind menu
    EXPECT_EQ(line(1), "Worksheet  Print  Graph");
    EXPECT_EQ(run_file_menu("ep~y"), kReturned);
    EXPECT_FALSE(b_has("GONE.PRN"));
    EXPECT_TRUE(b_has("GONE.WKS"));
    // The g picks Graph and nothere is typed. A missing file is not noticed at the name; the error
    // comes from the deletion, after Yes.
    EXPECT_EQ(run_file_menu("egnothere~y"), static_cast<int>(Error::CannotDeleteFile));
}

TEST_F(FileCommandsTest, ListShowsFreeSpaceAndSevenNamesALine) {
    EXPECT_EQ(run_file_menu("lw"), static_cast<int>(Error::NoFilesOfType));
    for (int i = 0; i < 9; ++i) put_b("N" + std::to_string(i) + ".WKS", "x");
    put_b("P.PRN", "x");
    // Clears what the earlier run left, so that the lines checked below come from this listing.
    s.clear_screen();
    EXPECT_EQ(run_file_menu("lw"), kOutOfKeys);
    EXPECT_EQ(line(1), "Available disk space (bytes): " + std::to_string(disk.disk_free_bytes()));
    EXPECT_EQ(line(3), "N0        N1        N2        N3        N4        N5        N6");
    EXPECT_EQ(line(4), "N7        N8");
    EXPECT_EQ(line(5), "");
    // With the last names on the screen, one more key ends the listing. It has overwritten the
    // worksheet, so a redraw must be requested.
    EXPECT_EQ(run_file_menu("lwx"), kReturned);
    EXPECT_TRUE(s.marked_for_redraw());
    EXPECT_EQ(run_file_menu("lp"), kOutOfKeys);
    EXPECT_EQ(line(3), "P");
}

TEST_F(FileCommandsTest, LongListIsShownAScreenfulAtATime) {
    for (int i = 0; i < 150; ++i) put_b("L" + std::to_string(1000 + i) + ".WKS", "x");
    EXPECT_EQ(run_file_menu("lw"), kOutOfKeys);
    EXPECT_EQ(line(23).substr(0, 5), "L1140");   // 21 lines of 7 names
    EXPECT_EQ(run_file_menu("lwx"), kOutOfKeys);
    EXPECT_EQ(line(3), "L1147     L1148     L1149");
    EXPECT_EQ(line(4), "");
    EXPECT_EQ(run_file_menu("lwxx"), kReturned);
}

TEST_F(FileCommandsTest, ListShowsEveryNameWhileTheNameMenuHoldsTheFirst256) {
    for (int i = 0; i < 300; ++i) put_b("L" + std::to_string(1000 + i) + ".WKS", "x");
    // 147 names a screenful: the third shows the last six.
    EXPECT_EQ(run_file_menu("lwxx"), kOutOfKeys);
    EXPECT_EQ(line(3), "L1294     L1295     L1296     L1297     L1298     L1299");
    EXPECT_EQ(line(4), "");
    EXPECT_EQ(run_file_menu("lwxxx"), kReturned);
    // END in the menu goes to its 256th name.
    EXPECT_EQ(run_file_menu("r{END}"), kOutOfKeys);
    // The menu's names run from L1000 to L1255. Rows of eight put number 248 first in the last
    // row, and the eighth name starts at column 70.
    EXPECT_EQ(line(2), "L1248     L1249     L1250     L1251     L1252     L1253     L1254     L1255");
    EXPECT_EQ(attr_run(2, kAttrHighlight), std::make_pair(70, 75));
}

// ---- Import --------------------------------------------------------------

TEST_F(FileCommandsTest, ImportTextOfDosUnixAndUnendedFiles) {
    const std::string texts[] = {
        "first line\r\n\r\nthird\r\n\x1a",   // DOS, with its end mark
        "first line\n\nthird\n",             // Unix
        "first line\n\nthird",               // no final line end
    };
    for (const std::string& text : texts) {
        SCOPED_TRACE(text);
        Sheet fresh;
        // Each text gets an empty sheet, so the commands must be rebuilt around it and registered
        // again; the previous ones are gone with the last pass of the loop.
        FileCommands cmds(interaction, fresh.ws, fresh.stack, disk, file, defaults);
        cmds.register_commands(interaction.commands);
        fresh.ws.settings.windows[0].cursor_column = 1;
        put_b("NOTES.PRN", text);
        EXPECT_EQ(run_file_menu("itnotes~"), kReturned);
        EXPECT_EQ(fresh.cells().lookup(at(1, 0)).label(), "'first line");
        // An empty line makes no cell but still uses up a row, which is why third is in the third
        // row.
        EXPECT_TRUE(fresh.cells().lookup(at(1, 1)).empty());
        EXPECT_EQ(fresh.cells().lookup(at(1, 2)).label(), "'third");
        EXPECT_TRUE(fresh.cells().lookup(at(1, 3)).empty());
        // Three rows for each form of the text: neither the final line end nor the end mark adds a
        // fourth.
        EXPECT_EQ(fresh.cells().rows(), 3);
        EXPECT_TRUE(fresh.cells().recalc_flags().changed);
        EXPECT_FALSE(file.is_open());
    }
}

TEST_F(FileCommandsTest, ImportNumbersTakesNumbersAndQuotedLabels) {
    // A comma ends a number, so 1,250 gives 1 and 250 in two columns. The word abc is skipped
    // without using a column, which puts 7% right after -350, as 0.07.
    put_b("NUMS.PRN", "\"Total\" 1,250 -3.5E2 abc 7%\r\n\"open   . + 12\n\x1a");
    EXPECT_EQ(run_file_menu("innums~"), kReturned);
    CellStore& c = sheet.cells();
    EXPECT_EQ(c.lookup(at(0, 0)).label(), "'Total");
    EXPECT_EQ(c.lookup(at(1, 0)).integer(), 1);
    EXPECT_EQ(c.lookup(at(2, 0)).integer(), 250);
    EXPECT_EQ(c.lookup(at(3, 0)).integer(), -350);
    EXPECT_DOUBLE_EQ(c.lookup(at(4, 0)).number(), 0.07);
    EXPECT_TRUE(c.lookup(at(5, 0)).empty());
    EXPECT_EQ(c.lookup(at(0, 1)).label(), "'open   . + 12");   // an unclosed quote runs to the line's end
    EXPECT_TRUE(c.lookup(at(1, 1)).empty());
}

TEST_F(FileCommandsTest, ImportEndsAtTheLastRowAndAtColumnIV) {
    std::string text;
    for (int i = 0; i < 5; ++i) text += "line " + std::to_string(i) + "\r\n";
    put_b("ROWS.PRN", text);
    sheet.ws.settings.windows[0].cursor_row = 2045;
    EXPECT_EQ(run_file_menu("itrows~"), kReturned);
    EXPECT_EQ(sheet.cells().lookup(at(0, 2047)).label(), "'line 2");
    EXPECT_FALSE(file.is_open());

    // Numbers past column IV are dropped; one in IV itself is kept.
    put_b("WIDE.PRN", "1 2 3 \"x\"\n");
    sheet.ws.settings.windows[0].cursor_row = 0;
    sheet.ws.settings.windows[0].cursor_column = 254;
    // From column 254 the 1 goes to IU and the 2 to IV. The 3 has no column, which raises the
    // error after the first two are stored.
    EXPECT_EQ(run_file_menu("inwide~"), static_cast<int>(Error::WorksheetFull));
    EXPECT_EQ(sheet.cells().lookup(at(254, 0)).integer(), 1);
    EXPECT_EQ(sheet.cells().lookup(at(255, 0)).integer(), 2);
}

TEST_F(FileCommandsTest, ImportStopsAtProtectedCellsAndOverlongLines) {
    // The first line is stored before the 241-character line is refused, so an import that fails
    // partway keeps what came before.
    put_b("LONG.PRN", "ok\r\n" + std::string(241, 'x') + "\r\n");
    EXPECT_EQ(run_file_menu("itlong~"), static_cast<int>(Error::InputLineTooLong));
    EXPECT_EQ(sheet.cells().lookup(at(0, 0)).label(), "'ok");
    sheet.cells().set_protection(true);
    // The pointer moves to an empty cell, A6. With protection on, even that cell counts as
    // protected, and the import fails on its first line before it reaches the long one.
    sheet.ws.settings.windows[0].cursor_row = 5;
    EXPECT_EQ(run_file_menu("itlong~"), static_cast<int>(Error::ProtectedCell));
}

// ---- Directory -------------------------------------------------------------

TEST_F(FileCommandsTest, DirectoryShowsKeepsAndChangesTheCurrentDirectory) {
    EXPECT_EQ(run_file_menu("d"), kOutOfKeys);
    EXPECT_EQ(line(1), "Enter current directory: B:\\");
    EXPECT_EQ(mode_shown(), "EDIT ");
    EXPECT_EQ(run_file_menu("d~"), kReturned);
    EXPECT_EQ(disk.current_directory_text(), "B:\\");
    d.beeps = 0;
    // One beep for the digit and none for Esc, so the offered directory is still there to be left.
    EXPECT_EQ(run_file_menu("d1{ESC}"), kOutOfKeys);   // a digit does not start a directory
    EXPECT_EQ(d.beeps, 1);
    // A name without a drive or backslash is taken from the current directory, B:\. The runs that
    // follow depend on where this one ends.
    EXPECT_EQ(run_file_menu("dsub~"), kReturned);
    EXPECT_EQ(disk.current_directory_text(), "B:\\sub");
    EXPECT_EQ(run_file_menu("d\\~"), kReturned);
    EXPECT_EQ(disk.current_directory_text(), "B:\\");
    EXPECT_EQ(run_file_menu("dnowhere~"), static_cast<int>(Error::DirectoryDoesNotExist));
    EXPECT_EQ(run_file_menu("dq:\\~"), static_cast<int>(Error::IllegalDiskName));
    // Neither failed change moves the current directory.
    EXPECT_EQ(disk.current_directory_text(), "B:\\");
    EXPECT_EQ(run_file_menu("da:~"), kReturned);
    EXPECT_EQ(disk.current_directory_text(), "A:\\");
}

}  // namespace
}  // namespace zel
