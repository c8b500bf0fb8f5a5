// zelpic as a program: usage and exit statuses, damaged picture files, and
// its images rendered by independent renderers (rsvg-convert for SVG,
// pdftoppm for PDF) compared pixel by pixel with committed PNG fixtures.
#include <cairo.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <string>
#include <vector>

#include "graph/graph_examples.h"
#include "support/scratch_dir.h"
#include "support/session.h"

namespace zel::testing {
namespace {

// The .PIC inputs are shared with the graph tests; only the expected PNG images belong to this
// directory.
const std::string kPictures = ZEL_SOURCE_DIR "/tests/graph/fixtures/";
const std::string kImages = ZEL_SOURCE_DIR "/tests/picture/fixtures/";

// Relative names in args, such as G.PIC, are meant within dir, where the tests put their files and
// look for the results.
ProgramRun zelpic(const std::vector<std::string>& args, const std::string& dir) {
    return Session::run_program_apart(program_path("zelpic"), args, dir);
}

// Status 2 stands for a wrong command line, 1 for a file that cannot be read or written, and 0 for
// success, which includes --help.
TEST(Zelpic, UsageAndExitStatuses) {
    ScratchDir d;
    d.write_file("G.PIC", read_fixture(kPictures + "LINE.PIC"));
    ProgramRun none = zelpic({}, d.root());
    EXPECT_EQ(none.status, 2);
    EXPECT_NE(none.err.find("usage: zelpic PICFILE IMAGEFILE"), std::string::npos);
    EXPECT_EQ(zelpic({"G.PIC"}, d.root()).status, 2);
    EXPECT_EQ(zelpic({"G.PIC", "a.svg", "b.svg"}, d.root()).status, 2);
    ProgramRun help = zelpic({"--help"}, d.root());
    EXPECT_EQ(help.status, 0);
    EXPECT_NE(help.out.find("usage:"), std::string::npos);
    // G.PIC exists and is good here, so the refusal can come only from the ending of the image's
    // name.
    ProgramRun kind = zelpic({"G.PIC", "G.JPG"}, d.root());
    EXPECT_EQ(kind.status, 2);
    EXPECT_NE(kind.err.find(".svg, .png or .pdf"), std::string::npos);
    ProgramRun missing = zelpic({"NONE.PIC", "x.svg"}, d.root());
    EXPECT_EQ(missing.status, 1);
    EXPECT_NE(missing.err.find("cannot read NONE.PIC"), std::string::npos);
    // The upper-case G.PNG shows that the ending is matched without regard to case.
    for (const char* out : {"g.svg", "G.PNG", "g.pdf"}) {
        SCOPED_TRACE(out);
        ProgramRun ok = zelpic({"G.PIC", out}, d.root());
        EXPECT_EQ(ok.status, 0) << ok.err;
        EXPECT_TRUE(ok.err.empty());
        EXPECT_TRUE(d.exists(out));
    }
    // The picture is good but the directory for the image does not exist: a failure to write, so 1
    // and not 2.
    EXPECT_EQ(zelpic({"G.PIC", "nodir/x.svg"}, d.root()).status, 1);
}

TEST(Zelpic, DamagedPictureFilesAreRefusedAndAnEarlierImageKept) {
    const std::vector<std::uint8_t> good = read_fixture(kPictures + "LINE.PIC");
    // The opening, a move, a line: the first records of every graph.
    auto opening_and = [](std::vector<std::uint8_t> tail) {
        // The buffer gets its full size first, because std::copy writes over existing elements and
        // does not make the vector grow.
        std::vector<std::uint8_t> b(picture::kOpening.size() + tail.size());
        std::copy(picture::kOpening.begin(), picture::kOpening.end(), b.begin());
        std::copy(tail.begin(), tail.end(), b.begin() + static_cast<std::ptrdiff_t>(picture::kOpening.size()));
        return b;
    };
    struct Case {
        const char* what;
        std::vector<std::uint8_t> bytes;
        const char* message;
    };
    // Most cases put a valid opening before the damaged records, so that reading gets past the
    // opening and fails at the record under test. The message fragments differ enough to show
    // which check refused the file, not merely that one did.
    const Case cases[] = {
        {"empty", {}, "too short"},
        {"the opening cut short", std::vector<std::uint8_t>(good.begin(), good.begin() + 10), "too short"},
        {"no end record", opening_and({0xA0, 0, 1, 0, 2}), "no end record"},
        {"a move cut short", opening_and({0xA0, 0, 1}), "cut short"},
        {"an unknown record", opening_and({0x77, 0x60}), "unknown record 0x77"},
        {"a text without its NUL", opening_and({0xA8, 0x01, 'a', 'b'}), "does not end"},
        {"a text placement of 40", opening_and({0xA8, 40, 0, 0x60}), "placement 40"},
        {"a polygon of five corners", opening_and({0x30, 0x05, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0x60}),
         "four corners"},
        {"font 9", opening_and({0xA7, 9, 0x60}), "font 9"},
        {"a surface of size 0", [] {
             // The damage lies inside the opening itself, which opening_and would add unchanged,
             // so this case edits its own copy.
             std::vector<std::uint8_t> b(picture::kOpening.begin(), picture::kOpening.end());
             b[13] = b[14] = 0;
             b.push_back(0x60);
             return b;
         }(), "size"},
    };
    // One directory serves the whole table: BAD.PIC is overwritten in each round, while the same
    // OLD.svg has to survive all of them.
    ScratchDir d;
    d.write_file("OLD.svg", std::string("earlier"));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        d.write_file("BAD.PIC", c.bytes);
        ProgramRun r = zelpic({"BAD.PIC", "OLD.svg"}, d.root());
        EXPECT_EQ(r.status, 1);
        EXPECT_NE(r.err.find("BAD.PIC is not a picture file"), std::string::npos) << r.err;
        EXPECT_NE(r.err.find(c.message), std::string::npos) << r.err;
        EXPECT_EQ(d.read_file("OLD.svg"), "earlier");
    }
    EXPECT_EQ(d.names(), (std::vector<std::string>{"BAD.PIC", "OLD.svg"}));  // no temporary left
}

TEST(Zelpic, ExtremeButWellFormedPicturesAreDrawn) {
    // The largest character size, points at the ends of the 16-bit range,
    // a polygon across everything, vertical text: drawn without fault.
    std::vector<std::uint8_t> b(picture::kOpening.begin(), picture::kOpening.end());
    const std::vector<std::uint8_t> records = {
        0xAC, 0xFF, 0xFF, 0xFF, 0xFF, 0xA0, 0x80, 0x00, 0x7F, 0xFF, 0xA8, 0x12, 'x', 'y', 0x00,
        0xA2, 0x7F, 0xFF, 0x80, 0x00, 0x30, 0x03, 0x80, 0x00, 0x80, 0x00, 0x7F, 0xFF, 0x80, 0x00,
        0x7F, 0xFF, 0x7F, 0xFF, 0x80, 0x00, 0x7F, 0xFF, 0xB6, 0xA7, 0x00, 0xA8, 0x00, 0x00, 0x60,
    };
    b.insert(b.end(), records.begin(), records.end());
    ScratchDir d;
    d.write_file("ODD.PIC", b);
    // Only the exit status is checked, once for each kind of image; there is no fixture for how
    // such a picture should look.
    for (const char* out : {"odd.png", "odd.svg", "odd.pdf"}) {
        SCOPED_TRACE(out);
        const ProgramRun r = zelpic({"ODD.PIC", out}, d.root());
        EXPECT_EQ(r.status, 0) << r.err;
    }
}

// A PNG's pixels through cairo.
struct Image {
    // A width of 0 marks an image that could not be loaded. Pixels are stored row by row from the
    // top, without padding.
    int width = 0, height = 0;
    std::vector<std::uint32_t> pixels;  // 0xRRGGBB
};

Image load_png(const std::string& path) {
    Image img;
    cairo_surface_t* s = cairo_image_surface_create_from_png(path.c_str());
    // On failure cairo returns a surface in an error state, not a null pointer, so the status is
    // what tells, and the surface is destroyed in either case.
    if (cairo_surface_status(s) == CAIRO_STATUS_SUCCESS) {
        // Cairo requires a flush before the pixel memory is read directly.
        cairo_surface_flush(s);
        img.width = cairo_image_surface_get_width(s);
        img.height = cairo_image_surface_get_height(s);
        // The stride is the length of a row in bytes and may exceed 4 * width, so rows must be
        // found through it.
        const int stride = cairo_image_surface_get_stride(s);
        const unsigned char* data = cairo_image_surface_get_data(s);
        const cairo_format_t f = cairo_image_surface_get_format(s);
        for (int y = 0; y < img.height; ++y)
            for (int x = 0; x < img.width; ++x) {
                std::uint32_t p = 0xFFFFFF;
                // Both formats keep a pixel in one 32-bit word, with alpha or an unused byte at
                // the top, which the mask drops. Pixels of another format stay white.
                if (f == CAIRO_FORMAT_ARGB32 || f == CAIRO_FORMAT_RGB24)
                    p = *reinterpret_cast<const std::uint32_t*>(data + y * stride + 4 * x) & 0xFFFFFF;
                img.pixels.push_back(p);
            }
    }
    cairo_surface_destroy(s);
    return img;
}

// The share of pixels whose colour differs by more than `tolerance` in a
// channel (1.0 when the sizes differ).
double differing(const Image& a, const Image& b, int tolerance) {
    // The test for emptiness also prevents a division by zero, and makes two images that both
    // failed to load count as wholly different.
    if (a.width != b.width || a.height != b.height || a.pixels.empty()) return 1.0;
    std::size_t off = 0;
    for (std::size_t i = 0; i < a.pixels.size(); ++i)
        for (int shift : {0, 8, 16}) {
            const int ca = (a.pixels[i] >> shift) & 0xFF, cb = (b.pixels[i] >> shift) & 0xFF;
            // With a tolerance of 64, channel values 200 and 136 still count as equal, while 200
            // and 135 do not.
            if (std::abs(ca - cb) > tolerance) {
                ++off;
                // A pixel counts once however many channels differ: black against white adds 1,
                // not 3.
                break;
            }
        }
    return double(off) / double(a.pixels.size());
}

// The shell's command -v exits with 0 when it finds the tool; its output is discarded because only
// the status matters.
bool have(const char* tool) { return std::system((std::string("command -v ") + tool + " >/dev/null 2>&1").c_str()) == 0; }

void compare_with_fixture(const std::string& rendered, const std::string& fixture) {
    // When fixtures are being updated, the new rendering replaces the expected image and nothing
    // is compared.
    if (updating_fixtures()) {
        write_fixture(kImages + fixture, read_fixture(rendered));
        return;
    }
    const Image got = load_png(rendered), want = load_png(kImages + fixture);
    // A failed ASSERT leaves only this function; the calling test goes on with its next image.
    ASSERT_GT(want.width, 0) << "no fixture " << fixture;
    EXPECT_EQ(got.width, want.width);
    EXPECT_EQ(got.height, want.height);
    // Antialiasing may differ between versions of the renderers: a pixel
    // counts as different beyond 64 levels, and at most 0.5% may differ.
    EXPECT_LT(differing(got, want, 64), 0.005) << rendered << " against " << fixture;
}

TEST(Zelpic, ImagesAsIndependentRenderersDrawThem) {
    // A missing renderer fails the test instead of skipping it, so the comparison cannot drop out
    // unnoticed.
    ASSERT_TRUE(have("rsvg-convert") && have("pdftoppm")) << "librsvg2-bin and poppler-utils are needed";
    ScratchDir d;
    for (const char* name : {"LINE", "BARBW", "PIE"}) {
        SCOPED_TRACE(name);
        const std::string pic = kPictures + name + ".PIC";
        ASSERT_EQ(zelpic({pic, d.path("g.svg")}, d.root()).status, 0);
        ASSERT_EQ(zelpic({pic, d.path("g.pdf")}, d.root()).status, 0);
        // At 72 dots per inch a point is one pixel. The white background matters because load_png
        // drops alpha: a fully transparent pixel would otherwise be read as black.
        ASSERT_EQ(std::system(("rsvg-convert -d 72 -p 72 -b white -o " + d.path("svg.png") + " " + d.path("g.svg")).c_str()), 0);
        // With -singlefile, pdftoppm adds .png to the given name and no page number, so the result
        // is pdf.png.
        ASSERT_EQ(std::system(("pdftoppm -r 72 -png -singlefile " + d.path("g.pdf") + " " + d.path("pdf")).c_str()), 0);
        compare_with_fixture(d.path("svg.png"), std::string(name) + "_SVG.png");
        compare_with_fixture(d.path("pdf.png"), std::string(name) + "_PDF.png");
    }
}

TEST(Zelpic, ADrawingFaultShowsAsADifference) {
    // The Line graph with one value changed draws another line: the
    // comparison must see it.
    ASSERT_TRUE(have("rsvg-convert"));
    GraphSheet s;
    line_example(s);
    s.enter("B3", "60");
    ScratchDir d;
    d.write_file("G.PIC", s.picture());
    ASSERT_EQ(zelpic({"G.PIC", "g.svg"}, d.root()).status, 0);
    ASSERT_EQ(std::system(("rsvg-convert -d 72 -p 72 -b white -o " + d.path("svg.png") + " " + d.path("g.svg")).c_str()), 0);
    // One moved line touches few pixels, so a share above 0.1% is enough. The reference is the
    // fixture of the unchanged Line graph.
    EXPECT_GT(differing(load_png(d.path("svg.png")), load_png(kImages + "LINE_SVG.png"), 64), 0.001);
}

}  // namespace
}  // namespace zel::testing
