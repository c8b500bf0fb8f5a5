/*
 * Tests printing to PDF in two layers. PrintedPages sorts a stream of bytes into lines and pages,
 * and PdfPrinter collects a job's bytes and writes the file when the job ends. A job runs from
 * prepare() through print_char() to end_job() or shutdown(), and the tests look at the file before
 * and after that end.
 */
#include "drivers/pdf_printer.h"

#include <gtest/gtest.h>

#include <string>

#include "support/scratch_dir.h"

namespace zel {
namespace {

using testing::ScratchDir;

void put(PrintedPages& p, const std::string& bytes) {
    for (unsigned char c : bytes) p.put(c);
}

using Pages = std::vector<std::vector<std::string>>;

TEST(PrintedPages, LineEndsAndFormFeedsMakeLinesAndPages) {
    struct Case {
        const char* what;
        std::string bytes;
        int page_length;
        Pages pages;
    };
    const Case cases[] = {
        {"CR LF, CR alone, LF alone", "a\r\nb\rc\nd", 66, {{"a", "b", "c", "d"}}},
        {"empty lines count", "\r\n\r\nx\r\n", 66, {{"", "", "x"}}},
        {"a page holds the page length", "1\r\n2\r\n3\r\n4\r\n5", 2, {{"1", "2"}, {"3", "4"}, {"5"}}},
        {"a full page ends without a line after it", "1\r\n2\r\n", 2, {{"1", "2"}}},
        {"a form feed ends the page", "1\f2\r\n\f\f3", 66, {{"1"}, {"2"}, {"3"}}},
        {"a form feed at the top of a page does nothing", "\f1\r\n2\r\n\f3", 2, {{"1", "2"}, {"3"}}},
        {"bytes 0 to 255 are kept", std::string("\x01\xb3\0z", 4), 66, {{std::string("\x01\xb3\0z", 4)}}},
    };
    for (const Case& c : cases) {
        PrintedPages p;
        p.reset(c.page_length);
        put(p, c.bytes);
        // The last line may have no line end, so finish() is needed to close it and its page: "5"
        // in the third case appears that way.
        p.finish();
        EXPECT_EQ(p.pages(), c.pages) << c.what;
    }
    PrintedPages p;
    EXPECT_TRUE(p.empty());
    put(p, "\f\f");
    EXPECT_TRUE(p.empty());
    put(p, std::string(5000, 'x') + "\r\n");
    // The 5000 characters are cut to the limit and the rest do not run on into a second line.
    EXPECT_EQ(p.pages()[0][0].size(), PrintedPages::kLineMax);
}

std::size_t count(const std::string& text, const std::string& what) {
    std::size_t n = 0;
    // The search resumes one character further on, so overlapping matches would count too.
    for (std::size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1)) ++n;
    return n;
}

TEST(PdfPrinter, EachJobBecomesOnePdfWhenItEnds) {
    ScratchDir dir;
    dir.write_file("OUT.PDF", "an earlier file");
    PdfPrinter p(dir.path("OUT.PDF"));
    ASSERT_TRUE(p.prepare(0, 0));
    // Set after prepare(), since a new job goes back to 66 lines. Thirty lines then fill one page
    // of 20 and start a second.
    p.set_page_length(20);
    const std::string line = "    a line\r\n";
    for (int i = 0; i < 30; ++i)
        for (char c : line) ASSERT_TRUE(p.print_char(static_cast<std::uint8_t>(c)));
    ASSERT_TRUE(p.send_setup(27));
    // Until the job ends, the earlier file stays and nothing else is there.
    EXPECT_EQ(dir.read_file("OUT.PDF"), "an earlier file");
    EXPECT_EQ(dir.names(), std::vector<std::string>{"OUT.PDF"});
    ASSERT_TRUE(p.end_job());
    const std::string pdf = dir.read_file("OUT.PDF");
    EXPECT_EQ(pdf.substr(0, 5), "%PDF-");
    EXPECT_EQ(count(pdf, "/MediaBox [ 0 0 612 240 ]"), 2u);  // 20 lines of 12 points, two pages
    EXPECT_EQ(dir.names(), std::vector<std::string>{"OUT.PDF"});

    // A new job has pages of 66 lines unless told otherwise; a job that
    // printed nothing leaves the file as it was.
    ASSERT_TRUE(p.prepare(0, 0));
    ASSERT_TRUE(p.end_job());
    EXPECT_EQ(dir.read_file("OUT.PDF"), pdf);
    ASSERT_TRUE(p.prepare(0, 0));
    // 200 characters need a page wider than 612 points, while the height is back at 66 x 12 = 792.
    // No end_job() follows: shutdown() finishes the job.
    for (char c : std::string(200, 'w') + "\r\n") p.print_char(static_cast<std::uint8_t>(c));
    p.shutdown();
    const std::string wide = dir.read_file("OUT.PDF");
    EXPECT_EQ(count(wide, "/MediaBox [ 0 0 612 792 ]"), 0u);  // wider than 8.5 inches
    EXPECT_EQ(count(wide, " 792 ]"), 1u);
}

TEST(PdfPrinter, APdfThatCannotBeWrittenFailsTheJobAndLeavesNothingBehind) {
    ScratchDir dir;
    dir.write_file("FILE", "x");
    // The first path uses a plain file as a directory, the second a directory that does not exist.
    for (const std::string& path : {dir.path("FILE/OUT.PDF"), dir.path("missing/OUT.PDF")}) {
        PdfPrinter p(path);
        ASSERT_TRUE(p.prepare(0, 0));
        EXPECT_TRUE(p.print_char('x'));  // kept until the job ends
        EXPECT_FALSE(p.end_job()) << path;
        EXPECT_TRUE(p.prepare(0, 0));  // the next job starts afresh
        // Succeeds on the same bad path because an empty job writes no file; the failed job's 'x'
        // has not been carried over.
        EXPECT_TRUE(p.end_job());
    }
    EXPECT_EQ(dir.names(), std::vector<std::string>{"FILE"});
}

}  // namespace
}  // namespace zel
