/*
 * Runs the two printers through whole jobs and reads back what arrived: FilePrinter through a real
 * file, PipePrinter through the input of a shell command. A job goes from prepare through
 * print_char to end_job or shutdown, and either of these pushes out what is still buffered. A
 * failure comes back as false from the call that meets it, which for a command can be as late as
 * end_job.
 */
#include "drivers/printers.h"

#include <gtest/gtest.h>

#include <string>

#include "support/scratch_dir.h"

namespace zel {
namespace {

using testing::ScratchDir;

// Stops at the first byte refused. The loop variable is unsigned so that 0xFF goes in as 255 and
// not as a negative char.
bool print(PrinterDriver& p, const std::string& s) {
    for (unsigned char c : s)
        if (!p.print_char(c)) return false;
    return true;
}

TEST(FilePrinter, AppendsEveryJobToTheFile) {
    ScratchDir dir;
    dir.write_file("OUT.PRN", "before\n");
    FilePrinter p(dir.path("OUT.PRN"));
    ASSERT_TRUE(p.init());
    ASSERT_TRUE(p.prepare(3, 8));
    ASSERT_TRUE(p.send_setup(0x1B));
    ASSERT_TRUE(print(p, "line 1\nno line end"));
    EXPECT_EQ(dir.read_file("OUT.PRN"), "before\n\x1bline 1\n");  // written at each line end
    ASSERT_TRUE(p.end_job());
    EXPECT_EQ(dir.read_file("OUT.PRN"), "before\n\x1bline 1\nno line end");
    ASSERT_TRUE(p.prepare(0, 0));
    ASSERT_TRUE(print(p, std::string("\f\0\xff", 3)));
    p.shutdown();
    // 7 + 1 + 7 + 11 + 3 = 29 bytes; the explicit length is needed because the text holds a zero
    // byte.
    EXPECT_EQ(dir.read_file("OUT.PRN"), std::string("before\n\x1bline 1\nno line end\f\0\xff", 29));
}

TEST(FilePrinter, AFileThatCannotBeWrittenIsAPrinterFailure) {
    ScratchDir dir;
    FilePrinter p(dir.path("no/such/dir/OUT.PRN"));
    ASSERT_TRUE(p.prepare(0, 0));
    EXPECT_FALSE(p.print_char('x'));
    EXPECT_FALSE(p.print_char('y'));  // the job stays failed
    EXPECT_FALSE(p.end_job());
    EXPECT_TRUE(p.prepare(0, 0));  // a new job tries again
    EXPECT_FALSE(p.print_char('x'));

    FilePrinter full("/dev/full");
    ASSERT_TRUE(full.prepare(0, 0));
    EXPECT_TRUE(full.print_char('x'));  // buffered
    EXPECT_FALSE(full.print_char('\n'));
}

TEST(PipePrinter, BytesGoToTheCommandsInput) {
    ScratchDir dir;
    PipePrinter p("cat > '" + dir.path("OUT") + "'");
    ASSERT_TRUE(p.prepare(0, 0));
    std::string text;
    for (int i = 0; i < 2000; ++i) text += "row " + std::to_string(i) + "\n";  // more than a pipe holds
    ASSERT_TRUE(print(p, text));
    ASSERT_TRUE(print(p, std::string("\x01\x00\xfe", 3)));
    // end_job has to wait for the command to exit, or the read below could find the file half
    // written.
    ASSERT_TRUE(p.end_job());
    EXPECT_EQ(dir.read_file("OUT"), text + std::string("\x01\x00\xfe", 3));
    // Each job runs the command anew.
    ASSERT_TRUE(p.prepare(0, 0));
    ASSERT_TRUE(print(p, "second\n"));
    p.shutdown();
    EXPECT_EQ(dir.read_file("OUT"), "second\n");
}

TEST(PipePrinter, ACommandThatFailsIsAPrinterFailure) {
    PipePrinter failing("cat > /dev/null; exit 3");
    ASSERT_TRUE(failing.prepare(0, 0));
    ASSERT_TRUE(print(failing, "data\n"));
    EXPECT_FALSE(failing.end_job());

    PipePrinter missing("/no/such/program");
    ASSERT_TRUE(missing.prepare(0, 0));
    // The result is ignored because the shell may or may not be gone when the bytes are written;
    // end_job fails either way.
    print(missing, "x\n");
    EXPECT_FALSE(missing.end_job());
}

TEST(PipePrinter, ACommandThatStopsReadingFailsWithoutEndingThisProcess) {
    PipePrinter p("exit 0");
    ASSERT_TRUE(p.prepare(0, 0));
    const std::string line(100, 'x');
    bool failed = false;
    // Up to 5000 lines of 101 bytes, about 505 kB, so buffering cannot hide that nobody reads.
    for (int i = 0; i < 5000 && !failed; ++i) failed = !print(p, line + "\n");
    EXPECT_TRUE(failed);
    EXPECT_FALSE(p.end_job());
    // The command's own signals are its own: a pipeline in it works normally.
    PipePrinter q("yes | head -n 1 > /dev/null; cat > /dev/null");
    ASSERT_TRUE(q.prepare(0, 0));
    ASSERT_TRUE(print(q, "ok\n"));
    EXPECT_TRUE(q.end_job());
}

}  // namespace
}  // namespace zel
