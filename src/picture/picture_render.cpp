/*
 * Draws a picture file's bytes into an image file and reports failure as a string, empty on
 * success. SVG goes straight to the text writer; for PNG and PDF the bytes are scanned twice,
 * first to check them and learn the extents, then to hand each Op to a Painter. The Painter
 * carries the current point, font, height and a pending line path from one Op to the next, so
 * begin must run before the first Op and end after the last. A PDF goes to its file through the
 * cairo surface, while a PNG is drawn in memory and saved at the end.
 */
#include "picture/picture_render.h"

#include <cairo-pdf.h>
#include <cairo-svg.h>
#include <cairo.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstring>

#include "base/cp437.h"
#include "files/picture_format.h"
#include "picture/picture_svg.h"

namespace zel::picture {

namespace {

constexpr double kScale = 0.25;        // device units per picture unit
constexpr double kLineWidth = 4.0;     // in picture units
constexpr const char* kFontFamily = "DejaVu Sans";
constexpr int kTallestText = 4000;     // picture units

// Cairo's text calls take UTF-8, so each byte is converted from code page 437. The loop reads
// unsigned char so that bytes from 128 up do not turn negative.
std::string utf8(const std::string& bytes) {
    std::string out;
    for (unsigned char c : bytes) cp437::append_utf8(out, c);
    return out;
}

// Lines are gathered in one cairo path and stroked together, so that joined lines get proper
// joins. Whatever would disturb that path, or its colour, has to call stroke first.
class Painter {
public:
    Painter(cairo_t* cr, int largest_y) : cr_(cr), largest_y_(largest_y) {}

    // The line width counts in the scaled units in force when a path is stroked: 4 picture units
    // at a scale of 0.25 come out one device unit wide.
    void begin() {
        cairo_set_source_rgb(cr_, 1, 1, 1);
        cairo_paint(cr_);
        cairo_scale(cr_, kScale, kScale);
        cairo_set_line_width(cr_, kLineWidth);
        cairo_set_line_cap(cr_, CAIRO_LINE_CAP_ROUND);
        cairo_set_line_join(cr_, CAIRO_LINE_JOIN_ROUND);
        set_colour(0);
    }

    // The last run of lines has no later Op to stroke it; without this call it would be missing
    // from the image.
    void end() { stroke(); }

    void paint(const Op& op) {
        {
            switch (op.kind) {
                case Op::Kind::Move:
                    // The pending path is left alone: a move to the point where it already ends
                    // must not break it in two.
                    x_ = op.x, y_ = op.y;
                    break;
                case Op::Kind::Line:
                    if (!in_path_) {
                        cairo_move_to(cr_, x_, fy(y_));
                        in_path_ = true;
                    } else if (x_ != px_ || y_ != py_) {
                        // The pen was moved since the last line, so a new subpath begins. After a
                        // line to (10, 0) and a move to (50, 50), the next line starts at (50, 50)
                        // and not at (10, 0).
                        cairo_move_to(cr_, x_, fy(y_));
                    }
                    cairo_line_to(cr_, op.x, fy(op.y));
                    x_ = px_ = op.x, y_ = py_ = op.y;
                    break;
                case Op::Kind::Font:
                    stroke();
                    font_ = op.value;
                    break;
                case Op::Kind::CharSize:
                    stroke();
                    // No text is taller than the surface.
                    char_height_ = std::clamp(op.y, 1, kTallestText);
                    break;
                case Op::Kind::Colour:
                    // Cairo strokes with the source colour set at that moment, so pending lines
                    // are drawn before the colour changes.
                    stroke();
                    set_colour(op.value);
                    break;
                case Op::Kind::Text:
                    // The path is not part of what cairo_save keeps, so pending lines are stroked
                    // before the text sets its own position. This also keeps them beneath the
                    // text.
                    stroke();
                    text(op);
                    break;
                case Op::Kind::Polygon:
                    // Lines still in the path would be filled along with the polygon. The corners
                    // are four x, y pairs, and the current point stays where it was.
                    stroke();
                    cairo_move_to(cr_, op.corners[0], fy(op.corners[1]));
                    for (int i = 2; i < 8; i += 2) cairo_line_to(cr_, op.corners[i], fy(op.corners[i + 1]));
                    cairo_close_path(cr_);
                    cairo_fill(cr_);
                    break;
            }
        }
    }

private:
    // Picture y grows upwards and cairo's downwards: with largest_y_ 100, y 100 lands on 0 and y 0
    // on 100.
    double fy(int y) const { return largest_y_ - y; }

    void stroke() {
        if (!in_path_) return;
        cairo_stroke(cr_);
        // cairo_stroke empties the path, so the next line has to begin with a move again.
        in_path_ = false;
    }

    void set_colour(int c) {
        // Values outside 0 to 6 take the nearest end, which keeps the index inside the colour
        // table.
        const Rgb& k = kColours[static_cast<std::size_t>(std::clamp(c, 0, 6))];
        cairo_set_source_rgb(cr_, k.r / 255.0, k.g / 255.0, k.b / 255.0);
    }

    // Draws at the current point without moving it. The save and restore pair undoes the shift,
    // the turn and the font.
    void text(const Op& op) {
        if (op.text.empty()) return;
        const std::string s = utf8(op.text);
        cairo_save(cr_);
        cairo_select_font_face(cr_, kFontFamily, CAIRO_FONT_SLANT_NORMAL,
                               font_ == 0 ? CAIRO_FONT_WEIGHT_BOLD : CAIRO_FONT_WEIGHT_NORMAL);
        // The character height is the line's: ascent and descent together.
        const double height = char_height_;
        // A trial size, used to measure how tall the font's line comes out when the size equals
        // the wanted height.
        cairo_set_font_size(cr_, height);
        cairo_font_extents_t fe;
        cairo_font_extents(cr_, &fe);
        if (fe.ascent + fe.descent > 0) {
            // Scales the trial to fit: if height 60 measured 69.84, the size becomes 60 * 60 /
            // 69.84, about 51.5, and the line is then 60 tall. The extents are read again because
            // the offsets below need the final ones.
            cairo_set_font_size(cr_, height * height / (fe.ascent + fe.descent));
            cairo_font_extents(cr_, &fe);
        }
        // The shift comes before the turn, so the text turns about its own point and dx and dy are
        // measured along and across the text.
        cairo_translate(cr_, x_, fy(y_));
        if (op.vertical) cairo_rotate(cr_, -M_PI / 2);
        cairo_text_extents_t te;
        cairo_text_extents(cr_, s.c_str(), &te);
        // The advance counts leading and trailing spaces, which the inked width would leave out.
        const double w = te.x_advance;
        // With ascent 48 and descent 12 the baseline lies 18 below the point, and the line reaches
        // 30 to either side of it.
        const double middle = (fe.ascent - fe.descent) / 2;  // baseline offset that centres the line
        // Centred both ways; this stands for every code that has no case of its own.
        double dx = -w / 2, dy = middle;
        switch (op.value) {
            case kRight: dx = 0, dy = middle; break;
            case kBelow: dx = -w / 2, dy = fe.ascent; break;
            case kLeft: dx = -w, dy = middle; break;
            case kAbove: dx = -w / 2, dy = -fe.descent; break;
            default: break;
        }
        cairo_move_to(cr_, dx, dy);
        cairo_show_text(cr_, s.c_str());
        cairo_restore(cr_);
    }

    cairo_t* cr_;
    int largest_y_;
    int x_ = 0, y_ = 0;     // the current point
    int px_ = 0, py_ = 0;   // the end of the path drawn so far
    // True while cairo holds lines not yet stroked; px_ and py_ matter only then.
    bool in_path_ = false;
    int font_ = 1;
    int char_height_ = 60;
};

// SVG is text: written directly, in the picture's integer coordinates
// (cairo would print every coordinate as a fraction).
std::string write_svg(std::span<const std::uint8_t> bytes, const std::string& path) {
    std::string error;
    // The whole document is built before the file is opened, so bytes that are no picture leave
    // the file untouched.
    const std::string doc = picture_svg(bytes, error);
    if (!error.empty()) return error;
    std::FILE* f = std::fopen(path.c_str(), "wbe");
    if (!f) return std::strerror(errno);
    const bool written = std::fwrite(doc.data(), 1, doc.size(), f) == doc.size();
    // Buffered data may reach the disk only on closing, so a full disk can show up here. The close
    // runs even when the write fell short.
    const bool closed = std::fclose(f) == 0;
    // EIO stands in when errno is 0, whose text would read like success.
    return written && closed ? std::string() : std::string(std::strerror(errno ? errno : EIO));
}

}  // namespace

std::optional<ImageKind> image_kind_of(const std::string& path) {
    const std::size_t slash = path.find_last_of('/');
    const std::size_t dot = path.find_last_of('.');
    // A dot before the last slash belongs to a directory: "out.d/plot" has no extension.
    if (dot == std::string::npos || (slash != std::string::npos && dot < slash)) return std::nullopt;
    std::string ext = path.substr(dot + 1);
    for (char& c : ext) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    if (ext == "svg") return ImageKind::Svg;
    if (ext == "png") return ImageKind::Png;
    if (ext == "pdf") return ImageKind::Pdf;
    return std::nullopt;
}

std::string render_picture(std::span<const std::uint8_t> bytes, ImageKind kind, const std::string& path) {
    if (kind == ImageKind::Svg) return write_svg(bytes, path);
    Picture picture;
    std::string error = scan_picture(bytes, picture, nullptr);
    if (!error.empty()) return error;
    // Coordinates run from 0 to the largest, hence the 1 added. A largest x of 101 gives 102 *
    // 0.25 = 25.5, rounded up to 26.
    const double w = std::ceil((picture.largest_x + 1) * kScale);
    const double h = std::ceil((picture.largest_y + 1) * kScale);
    cairo_surface_t* surface = nullptr;
    switch (kind) {
        case ImageKind::Svg: surface = cairo_svg_surface_create(path.c_str(), w, h); break;
        case ImageKind::Pdf: surface = cairo_pdf_surface_create(path.c_str(), w, h); break;
        case ImageKind::Png:
            surface = cairo_image_surface_create(CAIRO_FORMAT_RGB24, static_cast<int>(w), static_cast<int>(h));
            break;
    }
    // Cairo reports a failed creation through the surface's status and not by a null pointer.
    if (cairo_surface_status(surface) != CAIRO_STATUS_SUCCESS) {
        const std::string why = cairo_status_to_string(cairo_surface_status(surface));
        cairo_surface_destroy(surface);
        return why;
    }
    cairo_t* cr = cairo_create(surface);
    Painter painter(cr, picture.largest_y);
    painter.begin();
    // The Painter has its own copy of largest_y, so it does not depend on `picture` while this
    // scan fills it again.
    scan_picture(bytes, picture, [&painter](const Op& op) { painter.paint(op); });
    painter.end();
    // A cairo context keeps its first error and ignores later drawing, so one check after all the
    // Ops is enough.
    if (cairo_status(cr) != CAIRO_STATUS_SUCCESS) error = cairo_status_to_string(cairo_status(cr));
    cairo_destroy(cr);
    if (error.empty() && kind == ImageKind::Png) {
        const cairo_status_t st = cairo_surface_write_to_png(surface, path.c_str());
        if (st != CAIRO_STATUS_SUCCESS) error = cairo_status_to_string(st);
    }
    // Finishing writes out what a PDF still holds back, so the surface's status is asked after it
    // to catch a failed write.
    cairo_surface_finish(surface);
    if (error.empty() && cairo_surface_status(surface) != CAIRO_STATUS_SUCCESS)
        error = cairo_status_to_string(cairo_surface_status(surface));
    cairo_surface_destroy(surface);
    return error;
}

}  // namespace zel::picture
