#pragma once
// The PDF printer (`pdf PATH`): what is printed is laid out on pages of
// page-length lines in a monospace font and drawn with cairo. A job (from
// `prepare` to `end_job`: one /Print session to the printer) is kept in
// memory and becomes one PDF when it ends, written beside PATH under a
// temporary name that then takes PATH's name: no half-written PDF is ever
// left at PATH, and a PDF already there stays until the new one is
// complete. A job that printed nothing leaves PATH as it was. Setup-string
// bytes are printer controls: nothing is drawn for them.
#include <string>
#include <vector>

#include "drivers/printed_pages.h"
#include "screen/driver.h"

namespace zel {

// Page geometry in points: a line of 12 points (66 lines fill 11 inches),
// characters of a 10-point monospace font, a page at least 8.5 inches wide
// with a quarter inch either side of its longest line.
inline constexpr double kPdfLinePitch = 12.0;
inline constexpr double kPdfFontSize = 10.0;
inline constexpr double kPdfMinPageWidth = 612.0;
inline constexpr double kPdfSideMargin = 18.0;
inline constexpr const char* kPdfFontFamily = "DejaVu Sans Mono";

// Draws the pages (lines of code page 437 bytes) into a new PDF at `path`,
// each page `page_length` lines high; false when it cannot be written (an
// earlier file at `path` is then kept).
bool write_pages_pdf(const std::string& path, const std::vector<std::vector<std::string>>& pages, int page_length);

class PdfPrinter final : public PrinterDriver {
public:
    explicit PdfPrinter(std::string path) : path_(std::move(path)) {}
    ~PdfPrinter() override;

    bool init() override { return true; }
    bool prepare(int interface, int baud_index) override;
    bool print_char(std::uint8_t ch) override;
    bool send_setup(std::uint8_t) override { return true; }
    bool end_job() override;
    void set_page_length(int lines) override { pages_.set_page_length(lines); }
    void shutdown() override { end_job(); }

private:
    std::string path_;
    PrintedPages pages_;
};

}  // namespace zel
