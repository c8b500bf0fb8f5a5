/*
 * Collects a job's bytes in memory and, when the job ends, draws them into a PDF. The printer
 * feeds its page collector and passes the finished pages to the drawing function, which sizes the
 * sheet, draws line by line and lets cairo stream the result through a callback into a temporary
 * file. That file is renamed to the target only after cairo, the sync and the close have all
 * succeeded; otherwise its destructor deletes it.
 */
#include "drivers/pdf_printer.h"

#include <cairo-pdf.h>
#include <cairo.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>

#include "base/cp437.h"

namespace zel {

namespace {

// The temporary file the PDF is written to, removed unless it was put in place.
class TemporaryFile {
public:
    // The temporary file lies in the target's own directory, so the later rename stays within one
    // file system. For out/a.pdf and process 71 the first name tried is out/.~a.pdf.71.0.
    explicit TemporaryFile(const std::string& target) {
        const std::size_t slash = target.rfind('/');
        const std::string dir = slash == std::string::npos ? "." : target.substr(0, slash == 0 ? 1 : slash);
        const std::string name = slash == std::string::npos ? target : target.substr(slash + 1);
        struct stat old {};
        const bool had_file = ::stat(target.c_str(), &old) == 0 && S_ISREG(old.st_mode);
        for (int attempt = 0; attempt < 100 && fd_ < 0; ++attempt) {
            path_ = dir + "/.~" + name + "." + std::to_string(::getpid()) + "." + std::to_string(attempt);
            // O_EXCL refuses a name that exists already, so another file is not overwritten. That
            // failure alone moves on to the next number; other errors end the attempts.
            fd_ = ::open(path_.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOCTTY, 0666);
            if (fd_ < 0 && errno != EEXIST) break;
        }
        created_ = fd_ >= 0;
        // A regular file being replaced passes its permission bits on. They are set separately
        // because the mode given to open is cut down by the umask.
        if (fd_ >= 0 && had_file) (void)::fchmod(fd_, old.st_mode & 07777);
    }
    ~TemporaryFile() {
        if (fd_ >= 0) ::close(fd_);
        // After a failed rename the file still bears its temporary name, so it is removed here as
        // well.
        if (created_ && !placed_) ::unlink(path_.c_str());
    }
    TemporaryFile(const TemporaryFile&) = delete;
    TemporaryFile& operator=(const TemporaryFile&) = delete;

    bool is_open() const { return fd_ >= 0; }

    // Write may take fewer bytes than asked, so the loop goes on from where it stopped, and an
    // interrupted call is repeated.
    bool write(const unsigned char* data, unsigned int n) {
        while (n > 0) {
            const ssize_t w = ::write(fd_, data, n);
            if (w < 0) {
                if (errno == EINTR) continue;
                return false;
            }
            data += w;
            n -= static_cast<unsigned int>(w);
        }
        return true;
    }

    // Completes the file and gives it the target's name.
    bool place(const std::string& target) {
        // Syncing before the rename keeps the target's name from pointing at data that has not
        // reached the disk. The close is done even when the sync failed, and fd_ is cleared so
        // that the destructor does not close the descriptor a second time.
        const bool synced = ::fsync(fd_) == 0;
        const bool closed = ::close(fd_) == 0;
        fd_ = -1;
        if (!synced || !closed || ::rename(path_.c_str(), target.c_str()) != 0) return false;
        placed_ = true;
        return true;
    }

private:
    std::string path_;
    int fd_ = -1;
    bool created_ = false;
    bool placed_ = false;
};

// Cairo calls this with each piece of the PDF; an error status returned here ends up in the
// surface's status, which decides whether the file is put in place.
cairo_status_t write_to_file(void* closure, const unsigned char* data, unsigned int length) {
    return static_cast<TemporaryFile*>(closure)->write(data, length) ? CAIRO_STATUS_SUCCESS : CAIRO_STATUS_WRITE_ERROR;
}

// A zero byte takes up its column like a space, but nothing is drawn for it.
bool is_blank(char c) { return c == ' ' || c == '\0'; }

// Draws each run of characters of a line at its column.
void draw_line(cairo_t* cr, const std::string& line, double y, double advance) {
    std::size_t i = 0;
    std::string utf8;
    while (i < line.size()) {
        if (is_blank(line[i])) {
            ++i;
            continue;
        }
        const std::size_t start = i;
        utf8.clear();
        while (i < line.size() && !is_blank(line[i])) cp437::append_utf8(utf8, static_cast<std::uint8_t>(line[i++]));
        // Each run is placed from its column number, not from the end of the run before, so
        // columns line up between lines. With an advance of 6 points, a run starting at column 10
        // begins at 18 + 60 = 78.
        cairo_move_to(cr, kPdfSideMargin + static_cast<double>(start) * advance, y);
        cairo_show_text(cr, utf8.c_str());
    }
}

}  // namespace

bool write_pages_pdf(const std::string& path, const std::vector<std::vector<std::string>>& pages, int page_length) {
    TemporaryFile file(path);
    if (!file.is_open()) return false;

    // The character advance of the font, measured on a scratch surface.
    double advance = kPdfFontSize * 0.6;
    {
        cairo_surface_t* scratch = cairo_image_surface_create(CAIRO_FORMAT_A8, 1, 1);
        cairo_t* cr = cairo_create(scratch);
        cairo_select_font_face(cr, kPdfFontFamily, CAIRO_FONT_SLANT_NORMAL, CAIRO_FONT_WEIGHT_NORMAL);
        cairo_set_font_size(cr, kPdfFontSize);
        cairo_text_extents_t ext;
        cairo_text_extents(cr, "M", &ext);
        // The estimate of 0.6 of the font size stays in use when the measurement gives no positive
        // advance.
        if (ext.x_advance > 0) advance = ext.x_advance;
        cairo_destroy(cr);
        cairo_surface_destroy(scratch);
    }
    std::size_t longest = 0;
    for (const auto& page : pages)
        for (const std::string& line : page) longest = std::max(longest, line.size());
    // One width serves all pages. With an advance of 6 points, 96 columns need 36 + 576 = 612
    // points, just the minimum; 132 columns widen the page to 828.
    const double width = std::max(kPdfMinPageWidth, 2 * kPdfSideMargin + static_cast<double>(longest) * advance);
    const double height = std::max(1, page_length) * kPdfLinePitch;

    cairo_surface_t* surface = cairo_pdf_surface_create_for_stream(write_to_file, &file, width, height);
    cairo_t* cr = cairo_create(surface);
    cairo_select_font_face(cr, kPdfFontFamily, CAIRO_FONT_SLANT_NORMAL, CAIRO_FONT_WEIGHT_NORMAL);
    cairo_set_font_size(cr, kPdfFontSize);
    cairo_set_source_rgb(cr, 0, 0, 0);
    // The baseline sits a fifth of the pitch above the line's bottom.
    const double baseline = kPdfLinePitch * 0.8;
    for (const auto& page : pages) {
        for (std::size_t i = 0; i < page.size(); ++i)
            draw_line(cr, page[i], static_cast<double>(i) * kPdfLinePitch + baseline, advance);
        cairo_show_page(cr);
    }
    cairo_destroy(cr);
    // Finishing writes out the rest of the PDF through the callback, so the status is read after
    // it, and the file must still be open here.
    cairo_surface_finish(surface);
    const bool drawn = cairo_surface_status(surface) == CAIRO_STATUS_SUCCESS;
    cairo_surface_destroy(surface);
    return drawn && file.place(path);
}

PdfPrinter::~PdfPrinter() { end_job(); }

bool PdfPrinter::prepare(int, int) {
    // A job still open is finished first; the new one has pages of the
    // default length until it is told otherwise.
    const bool ok = end_job();
    pages_.reset();
    return ok;
}

bool PdfPrinter::print_char(std::uint8_t ch) {
    pages_.put(ch);
    return true;
}

// The pages are dropped whether or not the PDF could be written, so a second call finds nothing to
// print and succeeds. The page length carries over; only prepare sets it back to the default.
bool PdfPrinter::end_job() {
    pages_.finish();
    const bool ok = pages_.empty() || write_pages_pdf(path_, pages_.pages(), pages_.page_length());
    pages_.reset(pages_.page_length());
    return ok;
}

}  // namespace zel
