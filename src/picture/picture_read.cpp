/*
 * Walks the bytes of a picture file once, front to back, and turns each record into an Op handed
 * to a callback. Reader does the walking, scan_picture exposes it to callers that want no list,
 * and read_picture collects the operations into a Picture. Errors travel as strings: the first
 * fault ends the walk with its message, and an empty string means that the end record was reached.
 */
#include "picture/picture_read.h"

#include "files/picture_format.h"

namespace zel::picture {

namespace {

// Holds references to the caller's picture and callback, so it must not outlive them; scan_picture
// uses it as a temporary within one expression.
class Reader {
public:
    Reader(std::span<const std::uint8_t> b, Picture& p, const std::function<void(const Op&)>& visit)
        : b_(b), p_(p), visit_(visit) {}

    std::string run() {
        if (b_.size() > kMaxPictureBytes) return fail("the file is too long for a picture");
        if (b_.size() < kOpening.size()) return fail("too short for a picture file");
        Picture& p = p_;
        // The 13 bytes before the size are skipped without being compared. The size takes bytes 13
        // to 16, so the loop starts at 17, still inside the opening, and reads the font record
        // there like any other.
        pos_ = 13;
        p.largest_x = u16();
        p.largest_y = u16();
        // u16() yields 0 to 65535; the upper limit keeps the surface within what a signed 16-bit
        // coordinate can reach.
        if (p.largest_x <= 0 || p.largest_y <= 0 || p.largest_x > 32767 || p.largest_y > 32767)
            return fail_at(13, "the drawing surface's size is not a picture's");
        while (pos_ < b_.size()) {
            // Kept because pos_ moves on while operands are read; messages name the offset of the
            // record's code byte.
            const std::size_t at = pos_;
            const std::uint8_t code = b_[pos_++];
            Op op;
            switch (code) {
                case kMove:
                case kLine:
                    if (!need(4)) return truncated(at);
                    op.kind = code == kMove ? Op::Kind::Move : Op::Kind::Line;
                    op.x = s16();
                    op.y = s16();
                    break;
                case kFont:
                    if (!need(1)) return truncated(at);
                    op.kind = Op::Kind::Font;
                    op.value = b_[pos_++];
                    if (op.value > 1) return fail_at(at, "font " + std::to_string(op.value) + " is not 0 or 1");
                    break;
                case kCharSize:
                    if (!need(4)) return truncated(at);
                    op.kind = Op::Kind::CharSize;
                    op.x = u16();
                    op.y = u16();
                    break;
                case kText: {
                    if (!need(1)) return truncated(at);
                    op.kind = Op::Kind::Text;
                    const int placement = b_[pos_++];
                    // Undoes PictureWriter::text, which adds kVerticalText to the placement for
                    // vertical text.
                    op.vertical = placement >= kVerticalText;
                    op.value = placement % kVerticalText;
                    if (placement >= 2 * kVerticalText || op.value > kAbove)
                        return fail_at(at, "text placement " + std::to_string(placement) + " is unknown");
                    std::size_t end = pos_;
                    while (end < b_.size() && b_[end] != 0) ++end;
                    // Without this check a missing zero byte would put pos_ one past the size, and
                    // the subtraction in need() would wrap.
                    if (end >= b_.size()) return fail_at(at, "a text does not end");
                    op.text.assign(b_.begin() + static_cast<std::ptrdiff_t>(pos_), b_.begin() + static_cast<std::ptrdiff_t>(end));
                    pos_ = end + 1;
                    break;
                }
                case kPolygon:
                    // One corner count plus four corners of two 16-bit values: 1 + 4 * 4 = 17.
                    if (!need(17)) return truncated(at);
                    if (b_[pos_] != kPolygonCorners) return fail_at(at, "a filled polygon that has not four corners");
                    ++pos_;
                    op.kind = Op::Kind::Polygon;
                    for (int& c : op.corners) c = s16();
                    break;
                // Success; bytes after the end record are ignored.
                case kEnd: return {};
                default:
                    if (code >= kColour0 && code <= kColourLast) {
                        op.kind = Op::Kind::Colour;
                        op.value = code - kColour0;
                        break;
                    }
                    return fail_at(at, "unknown record " + hex(code));
            }
            if (visit_) visit_(op);
        }
        return fail("the picture has no end record");
    }

private:
    // Relies on pos_ never passing the size, as the difference is unsigned. u16() and s16() check
    // nothing themselves, so this has to come first.
    bool need(std::size_t n) const { return b_.size() - pos_ >= n; }
    int u16() {
        const int v = (b_[pos_] << 8) | b_[pos_ + 1];
        pos_ += 2;
        return v;
    }
    // FF F6 reads as 65526 and becomes -10.
    int s16() { return static_cast<std::int16_t>(static_cast<std::uint16_t>(u16())); }
    static std::string hex(std::uint8_t c) {
        const char* d = "0123456789ABCDEF";
        return std::string("0x") + d[c >> 4] + d[c & 15];
    }
    static std::string fail(const std::string& why) { return why; }
    static std::string fail_at(std::size_t at, const std::string& why) {
        return fail(why + " (at byte " + std::to_string(at) + ")");
    }
    static std::string truncated(std::size_t at) { return fail_at(at, "a record is cut short"); }

    std::span<const std::uint8_t> b_;
    Picture& p_;
    const std::function<void(const Op&)>& visit_;
    std::size_t pos_ = 0;
};

}  // namespace

std::string scan_picture(std::span<const std::uint8_t> bytes, Picture& size,
                         const std::function<void(const Op&)>& visit) {
    return Reader(bytes, size, visit).run();
}

PictureRead read_picture(std::span<const std::uint8_t> bytes) {
    Picture p;
    std::string error = scan_picture(bytes, p, [&p](const Op& op) { p.ops.push_back(op); });
    // Operations gathered before the fault are dropped with p.
    if (!error.empty()) return PictureRead{std::nullopt, std::move(error)};
    return PictureRead{std::move(p), {}};
}

}  // namespace zel::picture
