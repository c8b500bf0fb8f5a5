// Printing to the printer through the menus: the printer's job from /Print
// Printer to Quit, the setup string before each range, Auto-LF, the pause
// for new paper, Ctrl-Break and printer failures.
#include <gtest/gtest.h>

#include "base/error_table.h"
#include "print/print_commands.h"
#include "print/print_session.h"

namespace zel::testing {
namespace {

using namespace printed;

class PrintToPrinter : public PrintSession {
protected:
    void fill_a(int rows) {
        for (int r = 0; r < rows; ++r) put_number(0, r, r + 1);
    }
};

TEST_F(PrintToPrinter, ASessionIsOneJobPreparedWithTheDefaultInterfaceAndTheSheetsPageLength) {
    fill_a(2);
    defaults.printer_interface = 1;
    defaults.baud_index = 7;
    print_settings().page_length = 30;
    run("/ppra1..a2~g{SNAP}gq{SNAP}");
    ASSERT_EQ(last_error, -1);
    EXPECT_EQ(printer.prepares, 1);
    EXPECT_EQ(printer.last_interface, 1);
    EXPECT_EQ(printer.last_baud, 7);
    EXPECT_EQ(printer.page_length, 30);
    EXPECT_EQ(printer.jobs_ended, 1);
    EXPECT_EQ(snaps[0].line(1), "Range  Line  Page  Options  Clear  Align  Go  Quit");
    EXPECT_EQ(snaps[1].mode(), "READY");
    EXPECT_EQ(printer.printed, lines(5) + numbers_in_a(1, 2) + numbers_in_a(1, 2));
}

TEST_F(PrintToPrinter, TheSetupStringGoesBeforeEveryRangeAndNeverIntoAPrintFile) {
    struct Case {
        const char* typed;  // as typed into the setup prompt
        std::string sent;
    };
    const Case cases[] = {
        {"\\\\027E", "\\027E"},            // two backslashes: one backslash, then the text
        {"\\027E", "\x1b" "E"},            // \027: the byte 27
        {"a\\300\\000b", std::string("a,\0b", 4)},  // 300 modulo 256; byte 0
        {"", ""},
    };
    for (const Case& c : cases) {
        printer = RecordingPrinter{};
        objects.commands.erase_all();
        fill_a(1);
        run(std::string("/ppara1..a1~os") + c.typed + "~qgq");
        ASSERT_EQ(last_error, -1) << c.typed;
        EXPECT_EQ(printer.setup, c.sent) << c.typed;
        EXPECT_EQ(printer.everything, c.sent + lines(5) + numbers_in_a(1, 1)) << c.typed;
    }
    printer = RecordingPrinter{};
    run("/pfout~agq");
    EXPECT_EQ(printer.everything, "");
    EXPECT_EQ(work_file("OUT.PRN"), finished(lines(5) + numbers_in_a(1, 1)));
}

TEST_F(PrintToPrinter, AnIllegalCodeInTheSetupStringIsError36BeforeAnyCellIsPrinted) {
    fill_a(1);
    for (const char* setup : {"\\02X", "ab\\1", "\\"}) {
        printer = RecordingPrinter{};
        last_error = -1;
        run(std::string("/ppra1..a1~os") + setup + "~qg{SNAP}");
        EXPECT_EQ(last_error, static_cast<int>(Error::IllegalSetupCode)) << setup;
        EXPECT_EQ(printer.everything, "") << setup;
        EXPECT_EQ(printer.jobs_ended, 1) << setup;  // the job ends with the session
        EXPECT_EQ(snaps[0].line(24).substr(0, 39), "Illegal \"\\nnn\" code in setup string") << snaps[0].dump();
    }
}

TEST_F(PrintToPrinter, GoWithoutAPrintRangeOnlyBeeps) {
    run("/pp{SNAP}g{SNAP}q");
    ASSERT_EQ(last_error, -1);
    EXPECT_EQ(snaps[1].beeps - snaps[0].beeps, 1);
    EXPECT_EQ(snaps[1].line(1), "Range  Line  Page  Options  Clear  Align  Go  Quit");
    EXPECT_EQ(printer.everything, "");
}

TEST_F(PrintToPrinter, WithAutoLineFeedALineEndsWithACarriageReturnOnly) {
    fill_a(1);
    defaults.auto_line_feed = 0xFF;
    print_settings().formatted = false;
    run("/ppra1..a1~glq");
    EXPECT_EQ(printer.printed, number_in_a(1) + "\r\r");
}

TEST_F(PrintToPrinter, WaitPausesAtEveryPageEndForNewPaper) {
    fill_a(11);
    defaults.wait_end_of_page = 0xFF;
    print_settings().page_length = 20;  // 10 rows a page
    run("/ppra1..a11~g{SNAP}x{SNAP}q");
    ASSERT_EQ(last_error, -1);
    ASSERT_EQ(snaps.size(), 2u);
    EXPECT_EQ(snaps[0].line(24).substr(0, 29), kReplacePaper) << snaps[0].dump();
    EXPECT_EQ(printer.printed.size(), (lines(5) + numbers_in_a(1, 11) + lines(10)).size());
    EXPECT_EQ(snaps[1].line(1), "Range  Line  Page  Options  Clear  Align  Go  Quit");
    EXPECT_EQ(snaps[1].line(24).find("Replace paper"), std::string::npos);
    // No pause into a print file.
    run("/pfout~ra1..a11~gq");
    EXPECT_EQ(last_error, -1);
    EXPECT_TRUE(work_file_exists("OUT.PRN"));
}

TEST_F(PrintToPrinter, CtrlBreakStopsThePrinterOutputAndTheNextGoPrintsAgain) {
    for (int r = 0; r < 2048; ++r) put_number(0, r, r);
    // Ctrl-Break is waiting when Go starts: nothing of the run is printed.
    run("/ppra1..a2048~g{BREAK}{SNAP}");
    ASSERT_EQ(last_error, -1);
    EXPECT_EQ(printer.printed, "");
    EXPECT_EQ(snaps[0].line(1), "Range  Line  Page  Options  Clear  Align  Go  Quit") << snaps[0].dump();
    EXPECT_EQ(objects.printing.paper().line, 0);  // nothing counted
    // The target takes lines again at the next Go.
    run("/ppra1..a3~gq");
    EXPECT_EQ(printer.printed, lines(5) + line(number_in_a(0)) + numbers_in_a(1, 2));
}

TEST_F(PrintToPrinter, APrinterFailureIsError20AndTheProgramStaysUsable) {
    fill_a(3);
    printer.fail_after = 7;
    run("/ppra1..a3~g{SNAP}~");
    EXPECT_EQ(last_error, static_cast<int>(Error::PrinterError));
    EXPECT_EQ(snaps[0].line(24).substr(0, 13), "Printer error") << snaps[0].dump();
    EXPECT_EQ(printer.jobs_ended, 1);
    // Usable afterwards: an entry, and a print file.
    run("42~/pfout~ra1..a1~gq");
    EXPECT_EQ(sheet.cells.lookup(CellAddr{0, 0}).integer(), 42);
    EXPECT_TRUE(work_file_exists("OUT.PRN"));

    // A printer that cannot be prepared, and a job that fails when it ends.
    printer = RecordingPrinter{};
    printer.refuse_prepare = true;
    last_error = -1;
    run("/pp");
    EXPECT_EQ(last_error, static_cast<int>(Error::PrinterError));
    printer = RecordingPrinter{};
    printer.fail_end = true;
    last_error = -1;
    run("/ppgq");
    EXPECT_EQ(last_error, static_cast<int>(Error::PrinterError));
}

TEST_F(PrintToPrinter, EscInThePrintMenuEndsTheJobAndReturnsToTheDestinationMenu) {
    run("/pp{ESC}{SNAP}{ESC}{ESC}");
    EXPECT_EQ(printer.jobs_ended, 1);
    EXPECT_EQ(snaps[0].line(1), "Printer  File") << snaps[0].dump();
}

}  // namespace
}  // namespace zel::testing
