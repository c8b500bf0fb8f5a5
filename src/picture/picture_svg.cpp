/*
 * Builds an SVG document as a string, in the picture's integer coordinates, and leaves the scaling
 * to the view box. The bytes are scanned once to check them and learn the extents, and again to
 * feed each Op to an SvgPainter. Lines collect in path_ and move to body_ when the colour changes
 * or a text or polygon arrives; document moves the last of them and wraps body_ in the header and
 * the closing tags. Elements stand in body_ in drawing order, so later ones cover earlier ones.
 */
#include "picture/picture_svg.h"

#include <algorithm>
#include <charconv>
#include <cmath>

#include "base/cp437.h"
#include "files/picture_format.h"
#include "picture/picture_read.h"

namespace zel::picture {

namespace {

constexpr double kScale = 0.25;       // points per picture unit
constexpr int kLineWidth = 4;         // picture units
constexpr int kTallestText = 4000;
// DejaVu Sans: ascent 0.928 and descent 0.236 of the font size, 1.164
// together; the character height is ascent and descent.
constexpr double kAscent = 0.928, kDescent = 0.236;
// 1 / 1.164 is about 0.859, so a character height of 60 asks for a font size of about 51.5.
constexpr double kLineToFontSize = 1 / (kAscent + kDescent);

// Digits come out the same in every locale. The buffer holds any 64-bit value with its sign, so
// the conversion cannot run out of room.
void number(std::string& out, long v) {
    char buf[24];
    const auto r = std::to_chars(buf, buf + sizeof buf, v);
    out.append(buf, r.ptr);
}

std::string colour_hex(int c) {
    const Rgb& k = kColours[static_cast<std::size_t>(std::clamp(c, 0, 6))];
    static constexpr char d[] = "0123456789abcdef";
    // Two hex digits for each channel, high half first: 171 becomes "ab".
    return std::string{'#', d[k.r >> 4], d[k.r & 15], d[k.g >> 4], d[k.g & 15], d[k.b >> 4], d[k.b & 15]};
}

class SvgPainter {
public:
    explicit SvgPainter(int largest_y) : largest_y_(largest_y) {}

    void paint(const Op& op) {
        switch (op.kind) {
            case Op::Kind::Move:
                x_ = op.x, y_ = op.y;
                break;
            case Op::Kind::Line:
                // A move is written only where a path begins or the pen has left its end. With
                // largest_y_ 100, lines from (0, 0) to (50, 0) to (50, 50) give "M0 100L50 100L50
                // 50".
                if (path_.empty() || x_ != px_ || y_ != py_) {
                    path_ += path_.empty() ? "M" : " M";
                    point(path_, x_, y_);
                }
                path_ += 'L';
                point(path_, op.x, op.y);
                x_ = px_ = op.x, y_ = py_ = op.y;
                break;
            // Font and size do not affect lines, so the open path goes on across them.
            case Op::Kind::Font: font_ = op.value; break;
            case Op::Kind::CharSize: char_height_ = std::clamp(op.y, 1, kTallestText); break;
            case Op::Kind::Colour:
                // The open path must go out while colour_ still holds the colour its lines were
                // drawn in. Choosing the same colour again does not cut the path.
                if (op.value != colour_) end_path();
                colour_ = op.value;
                break;
            case Op::Kind::Text: text(op); break;
            case Op::Kind::Polygon: {
                // Earlier lines go out first, so that the polygon covers them.
                end_path();
                body_ += "<path d=\"M";
                for (int i = 0; i < 8; i += 2) {
                    if (i) body_ += 'L';
                    point(body_, op.corners[i], op.corners[i + 1]);
                }
                body_ += "Z\" fill=\"" + colour_hex(colour_) + "\" stroke=\"none\"/>\n";
                break;
            }
        }
    }

    // Called after the last Op, since it closes the open path before the body is copied.
    std::string document(int largest_x) {
        end_path();
        const long w = largest_x + 1, h = largest_y_ + 1;
        std::string d = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"";
        number(d, static_cast<long>(std::ceil(w * kScale)));
        d += "pt\" height=\"";
        number(d, static_cast<long>(std::ceil(h * kScale)));
        // The view box maps picture units to points: a largest x of 3199 gives a box 3200 wide,
        // shown at 800 points.
        d += "pt\" viewBox=\"0 0 ";
        number(d, w);
        d += ' ';
        number(d, h);
        d += "\">\n<rect width=\"100%\" height=\"100%\" fill=\"#ffffff\"/>\n<g fill=\"none\" stroke-width=\"";
        number(d, kLineWidth);
        d += "\" stroke-linecap=\"round\" stroke-linejoin=\"round\" font-family=\"DejaVu Sans\">\n";
        d += body_;
        d += "</g>\n</svg>\n";
        return d;
    }

private:
    void point(std::string& out, int x, int y) const {
        number(out, x);
        out += ' ';
        number(out, largest_y_ - y);
    }

    void end_path() {
        if (path_.empty()) return;
        body_ += "<path d=\"" + path_ + "\" stroke=\"" + colour_hex(colour_) + "\"/>\n";
        path_.clear();
    }

    void text(const Op& op) {
        if (op.text.empty()) return;
        end_path();
        // The baseline is placed from the font's metrics: renderers differ
        // in the baselines they know.
        static constexpr const char* kAnchor[5] = {"middle", "start", "middle", "end", "middle"};
        // Codes outside the table take its nearest end. An anchor of "start" puts the text right
        // of its point, and "end" puts it left.
        const int a = std::clamp(op.value, 0, 4);
        const long size = std::max(1L, std::lround(char_height_ * kLineToFontSize));
        const double centre = (kAscent - kDescent) / 2 * size;
        // How far the baseline lies below the point, negative when above it. At size 52 it is
        // about 48 for text below, -12 for text above, and 18 otherwise.
        const double dy = a == kBelow ? kAscent * size : a == kAbove ? -kDescent * size : centre;
        const long sx = x_, sy = largest_y_ - y_;
        std::string t = "<text x=\"";
        number(t, sx);
        t += "\" y=\"";
        number(t, sy + std::lround(dy));
        t += "\" font-size=\"";
        number(t, size);
        t += "\" text-anchor=\"";
        t += kAnchor[a];
        t += "\" fill=\"" + colour_hex(colour_) + "\" stroke=\"none\"";
        if (font_ == 0) t += " font-weight=\"bold\"";
        if (op.vertical) {
            // The turn is about the text's point and not its baseline, so the baseline offset
            // turns with the text.
            t += " transform=\"rotate(-90 ";
            number(t, sx);
            t += ' ';
            number(t, sy);
            t += ")\"";
        }
        t += '>';
        // These three characters would be read as markup; other bytes are converted from code page
        // 437 to UTF-8.
        for (unsigned char c : op.text) {
            switch (c) {
                case '&': t += "&amp;"; break;
                case '<': t += "&lt;"; break;
                case '>': t += "&gt;"; break;
                default: cp437::append_utf8(t, c); break;
            }
        }
        body_ += t + "</text>\n";
    }

    int largest_y_;
    std::string body_, path_;
    int x_ = 0, y_ = 0, px_ = 0, py_ = 0;
    int colour_ = 0, font_ = 1, char_height_ = 60;
};

}  // namespace

std::string picture_svg(std::span<const std::uint8_t> bytes, std::string& error) {
    Picture size;
    error = scan_picture(bytes, size, nullptr);
    if (!error.empty()) return {};
    // The painter copies largest_y, so it does not depend on `size` while the second scan fills it
    // again.
    SvgPainter painter(size.largest_y);
    scan_picture(bytes, size, [&painter](const Op& op) { painter.paint(op); });
    return painter.document(size.largest_x);
}

}  // namespace zel::picture
