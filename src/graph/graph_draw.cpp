/*
 * Turns graph settings and sheet cells into moves, lines, fills and texts on a GraphSink, fitted
 * to the frame that describes the output. graph_draw makes a Drawer for a single drawing: its
 * constructor looks up the ranges once, and draw picks a routine by graph type. The routines with
 * axes first find the last point index and the scales, on which the positions of ticks and points
 * depend, and then draw frame, axes, points and legends; the pie has its own layout. Values that
 * cannot be placed travel as empty optionals, which the loops turn into gaps. A graph with too
 * little data ends early with a beep on the sink.
 */
#include "graph/graph_draw.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <numbers>
#include <optional>
#include <vector>

#include "files/picture_format.h"
#include "formula/ref_parse.h"
#include "graph/graph_scale.h"
#include "sheet/display_format.h"
#include "sheet/graph_block.h"

namespace zel {

namespace {

namespace gb = graph_block;
using picture::kAbove;
using picture::kBelow;
using picture::kCentre;
using picture::kLeft;
using picture::kRight;

constexpr std::uint8_t kPercentOneDecimal = 0x31;
// More tick intervals than a scale aiming at a few dozen could give only
// come from values at the limits of double precision; the axes stop there.
constexpr std::int64_t kMostIntervals = 1000;

// True for infinities and NaNs, the doubles whose eleven exponent bits are all set. 1.0 has 0x3FF
// there and counts as ordinary.
bool is_special_bits(double d) { return ((std::bit_cast<std::uint64_t>(d) >> 52) & 0x7FF) == 0x7FF; }

// A coordinate from a value: value * s + off + 0.5 truncated toward zero,
// when it fits 16 bits.
std::optional<int> coordinate(double v, double s, double off) {
    // Adding 0.5 rounds positive results to the nearest whole number: 99.6 becomes 100.1, then
    // 100. Below zero the truncation goes the other way: -3.6 becomes -3.1, then -3.
    const double c = v * s + off + 0.5;
    // Written as a negated test so that a NaN, for which both comparisons are false, is refused as
    // well. The cast below is defined only for values that fit, and these open limits admit just
    // those that truncate to -32768 to 32767.
    if (!(c > -32769.0 && c < 32768.0)) return std::nullopt;
    return static_cast<int>(c);
}

// Keeps the low 16 bits, so large values wrap and are not refused as in coordinate: 40000 becomes
// 40000 - 65536 = -25536.
std::int16_t to16(std::int64_t v) { return static_cast<std::int16_t>(static_cast<std::uint16_t>(v & 0xFFFF)); }

// One range walked column by column.
struct Cells {
    Range r{};
    std::int64_t count = 0;
    // Starts at 1 and not 0 because at divides by it.
    int rows = 1;
    Cells() = default;
    // Expects ordered corners. Two columns by three rows give count = 6 and rows = 3.
    explicit Cells(const Range& range)
        : r(range), count(std::int64_t(range.c2 - range.c1 + 1) * (range.r2 - range.r1 + 1)),
          rows(range.r2 - range.r1 + 1) {}
    // Goes down a column before moving to the next: with rows = 3, i = 4 is the second column's
    // second row. Callers must keep i below count.
    CellAddr at(std::int64_t i) const {
        return CellAddr{static_cast<std::uint16_t>(r.c1 + i / rows), static_cast<std::uint16_t>(r.r1 + i % rows)};
    }
};

struct Point {
    int x, y;
};

// Holds references to source, frame and sink, so it must not outlive them; graph_draw uses it as a
// temporary. y grows downward, so T is the smaller and B the larger value. N_ and nr_ carry
// results from one step to the next: y_range or stacked_bar must set N_ before category_x divides
// by it.
class Drawer {
public:
    Drawer(const GraphSource& src, const GraphFrame& f, GraphSink& sink)
        : src_(src), b_(src.block), f_(f), out_(sink), L(f.left), T(f.top), R(f.right), B(f.bottom),
          cw(f.char_width), ch(f.char_height) {
        type_ = b_[gb::kType];
        colour_on_ = b_[gb::kColour] != 0;
        // A range that cells_of finds no cells for leaves its optional empty, and the drawing
        // loops test that optional.
        for (int n = 0; n < gb::kSeries; ++n) {
            if (auto r = gb::cells_of(b_, gb::kDataRange + n)) data_[n] = Cells(*r);
            if (auto r = gb::cells_of(b_, gb::kLabelRange + n)) labels_[n] = Cells(*r);
        }
        if (auto r = gb::cells_of(b_, gb::kXRange)) x_ = Cells(*r);
    }

    void draw() {
        switch (type_) {
            case gb::kBar: bar(); break;
            case gb::kPie: pie(); break;
            case gb::kLine: line_graph(); break;
            case gb::kStackedBar: stacked_bar(); break;
            default: xy(); break;  // 0, 3 and anything else
        }
    }

private:
    // --- cells -------------------------------------------------------------
    std::optional<double> value(CellAddr a) const {
        // A label counts as 0 and so gets a point at zero, while infinities, NaNs and the kinds
        // not listed give no value and leave a gap.
        const CellView v = src_.cells.lookup(a);
        switch (v.kind()) {
            case CellKind::Label: return 0.0;
            case CellKind::Integer: return double(v.integer());
            case CellKind::Number:
                if (is_special_bits(v.number())) return std::nullopt;
                return v.number();
            case CellKind::Formula: {
                const double d = v.formula().value();
                if (is_special_bits(d)) return std::nullopt;
                return d;
            }
            default: return std::nullopt;
        }
    }

    // Titles pass through resolve_graph_text, so one stored as a backslash and a cell reference
    // shows that cell's text.
    std::string text_of(int at, std::size_t size) const { return resolve_graph_text(src_, gb::text(b_, at, size)); }

    // --- scales ------------------------------------------------------------
    struct YAxis {
        Scale scale;
        double s = 0, off = 0;
        // The row of value 0, or empty when 0 is off the scale or its row does not fit 16 bits.
        // Bars then stand on B.
        std::optional<int> zero;
        std::optional<int> y(double v) const { return coordinate(v, s, off); }
    };

    YAxis map_y(const ScaleBounds& bounds) const {
        YAxis y;
        y.scale = automatic_scale(bounds, f_.aim);
        // A straight line that puts hi on T and lo on B, so s is negative; lo and hi must differ.
        // With T = 10, B = 110, lo = 0 and hi = 50, s is -2 and off is 110: 50 lands on 10 and 0
        // on 110.
        y.s = (B - T) / (y.scale.lo - y.scale.hi);
        y.off = T - y.s * y.scale.hi;
        if (y.scale.lo <= 0 && 0 <= y.scale.hi) {
            // For value 0 the product with s drops out, so off alone is the position; the limits
            // are those of coordinate.
            const double z = y.off + 0.5;
            if (z > -32769.0 && z < 32768.0) y.zero = static_cast<int>(z);
        }
        return y;
    }

    bool y_manual() const { return b_[gb::kYMode] == gb::kManual; }

    // The start of a value range that always holds 0 (Bar, Stacked-Bar).
    ScaleBounds bar_start() const {
        // Bars grow from zero, so manual limits are stretched to take it in: 5 to 20 becomes 0 to
        // 20, and -20 to -5 becomes -20 to 0, while -5 to 20 stays.
        ScaleBounds bounds{0, 0};
        if (y_manual()) {
            const double lower = gb::number(b_, gb::kYLower), upper = gb::number(b_, gb::kYUpper);
            bounds = {lower, upper};
            if (lower >= 0 && upper >= 0) bounds.lo = 0;
            if (lower < 0 && upper < 0) bounds.hi = 0;
        }
        return bounds;
    }

    // The Y range of Line, Bar and XY; false when no set range has two cells.
    bool y_range(bool bar, YAxis& axis) {
        ScaleBounds bounds = ScaleBounds::empty();
        if (bar)
            bounds = bar_start();
        else if (y_manual())
            bounds = {gb::number(b_, gb::kYLower), gb::number(b_, gb::kYUpper)};
        // Counted in manual mode too, where the cell values are not read, since the callers need
        // both numbers. Ranges of 3 and 5 cells give nr_ = 2 and N_ = 4.
        nr_ = 0;
        N_ = -1;
        for (int n = 0; n < gb::kSeries; ++n) {
            if (!data_[n]) continue;
            const Cells& c = *data_[n];
            ++nr_;
            if (!y_manual())
                for (std::int64_t i = 0; i < c.count; ++i)
                    if (auto v = value(c.at(i))) bounds.widen(*v);
            N_ = std::max(N_, c.count - 1);
        }
        // N_ is 0 when the longest range has one cell and -1 when none is set. Both are refused
        // because placing points divides by N_.
        if (N_ < 1) return false;
        axis = map_y(bounds);
        return true;
    }

    // --- frame, titles, axes -----------------------------------------------
    void frame_and_titles(const Scale& y) {
        out_.move(L, T);
        out_.line(R, T);
        out_.line(R, B);
        out_.line(L, B);
        out_.line(L, T);
        out_.select_font(0);
        out_.char_size(2 * cw, 2 * ch);
        out_.text((R + L) / 2, 0, kBelow, false, text_of(gb::kTitleFirst, gb::kTitleSize));
        // Font and size stay in force in the sink, so they are set again here; otherwise the
        // remaining texts would come out in the double size of the first title.
        out_.select_font(1);
        out_.char_size(cw, ch);
        out_.text((R + L) / 2, B + 3 * ch, kBelow, false, text_of(gb::kTitleX, gb::kTitleSize));
        out_.text(0, (B + T) / 2, kBelow, true, text_of(gb::kTitleY, gb::kTitleSize));
        if (y.exponent != 0) out_.text(f_.exponent_x, (B + T) / 2, kBelow, true, exponent_label(y.exponent));
        out_.text((R + L) / 2, T - ch / 2, kAbove, false, text_of(gb::kTitleSecond, gb::kTitleSize));
    }

    int category_x(std::int64_t i, int w) const {
        // Spreads the points over the frame less one group width, then steps to the middle of the
        // group. With L = 0, R = 100, w = 20 and N_ = 4, point 2 is at 2 * 80 / 4 + 10 = 50. With
        // w = 0 the last point falls on R.
        return static_cast<int>(L + i * (R - L - w) / N_ + w / 2);
    }

    void category_axis(int w) {
        out_.char_size(cw, ch);
        const int skip = gb::skip_factor(b_);
        for (std::int64_t i = 0; i <= N_; ++i) {
            const int x = category_x(i, w);
            out_.move(x, B);
            // Points passed over by the skip factor get a short tick and nothing else. A factor of
            // 3 gives the long tick, grid line and label to points 0, 3, 6 and so on.
            if (i % skip != 0) {
                out_.line(x, B + ch / 4);
                continue;
            }
            out_.line(x, B + ch / 2);
            if (b_[gb::kGrid] & gb::kGridVertical) {
                out_.move(x, T);
                out_.line(x, B);
            }
            // The X range may be shorter than the data; points past its end get no label.
            if (x_ && i < x_->count) {
                const std::string t = graph_cell_text(src_, x_->at(i));
                if (!t.empty()) out_.text(x, B + ch, kBelow, false, t);
            }
        }
    }

    std::uint8_t scale_format(std::size_t at) const {
        // A default format byte means General on an axis; the global format of the window is not
        // consulted.
        const std::uint8_t f = b_[at];
        return fmt::is_default(f) ? fmt::kGeneral : f;
    }

    void value_axis(const Scale& y) {
        out_.char_size(cw, ch);
        // Ticks run from the top down while k falls from k2. With k1 = 0, k2 = 4, step 25 and
        // divisor 1 the labels are 100, 75, 50, 25 and 0. k1 must be below k2, as the positions
        // are divided by n.
        const std::int64_t n = std::min<std::int64_t>(std::int64_t(y.k2) - y.k1, kMostIntervals);
        std::int64_t k = y.k2;
        for (std::int64_t j = 0; j <= n; ++j) {
            const int yy = static_cast<int>(T + j * (B - T) / n);
            out_.move(L - cw / 2, yy);
            out_.line(L, yy);
            if (b_[gb::kGrid] & gb::kGridHorizontal) {
                out_.move(L, yy);
                out_.line(R, yy);
            }
            out_.text(L - cw, yy, kLeft, false, format_number(double(k) * y.step / y.divisor, scale_format(gb::kYFormat), 0));
            --k;
        }
    }

    void x_value_axis(const Scale& x) {
        out_.char_size(cw, ch);
        const std::int64_t n = std::min<std::int64_t>(std::int64_t(x.k2) - x.k1, kMostIntervals);
        std::int64_t k = x.k1;
        for (std::int64_t j = 0; j <= n; ++j) {
            const int xx = static_cast<int>(L + j * (R - L) / n);
            out_.move(xx, B + ch / 2);
            out_.line(xx, B);
            if (b_[gb::kGrid] & gb::kGridVertical) {
                out_.move(xx, T);
                out_.line(xx, B);
            }
            // Only every second tick is numbered, beginning with the first, which leaves room
            // between neighbouring numbers. k still advances at each tick.
            if (j % 2 == 0)
                out_.text(xx, B + ch, kBelow, false, format_number(double(k) * x.step / x.divisor, scale_format(gb::kXFormat), 0));
            ++k;
        }
        if (x.exponent != 0) out_.text((L + R) / 2, B + 2 * ch, kBelow, false, exponent_label(x.exponent));
    }

    void zero_line(const YAxis& y) {
        if (!y.zero) return;
        out_.move(L, *y.zero);
        out_.line(R, *y.zero);
    }

    // --- points: lines, symbols, labels -------------------------------------
    bool inside(const Point& p) const { return p.x >= L && p.x <= R && p.y >= T && p.y <= B; }

    // Cuts a segment to the frame one edge at a time, moving an end that lies beyond an edge to
    // the point where the segment crosses it. Later edges work on the ends as already moved. With
    // both ends beyond the same edge nothing is drawn.
    void clipped_segment(int x1, int y1, int x2, int y2) {
        struct Edge {
            bool vertical;
            int at;
            bool low;  // beyond means less than `at`
        };
        const Edge edges[] = {{true, L, true}, {true, R, false}, {false, T, true}, {false, B, false}};
        for (const Edge& e : edges) {
            const auto beyond = [&](int x, int y) {
                const int c = e.vertical ? x : y;
                return e.low ? c < e.at : c > e.at;
            };
            const bool b1 = beyond(x1, y1), b2 = beyond(x2, y2);
            if (b1 && b2) return;
            if (!b1 && !b2) continue;
            int& px = b1 ? x1 : x2;
            int& py = b1 ? y1 : y2;
            const int qx = b1 ? x2 : x1, qy = b1 ? y2 : y1;
            if (e.vertical) {
                // Must use px before the next line changes it. From (-10, 0) to (10, 20) with L =
                // 0, py becomes 0 + 10 * 20 / 20 = 10. The divisor is never 0, because one end is
                // beyond the edge and the other is not.
                if (py != qy) py = to16(py + std::int64_t(e.at - px) * (qy - py) / (qx - px));
                px = e.at;
            } else {
                if (px != qx) px = to16(px + std::int64_t(e.at - py) * (qx - px) / (qy - py));
                py = e.at;
            }
        }
        out_.move(x1, y1);
        out_.line(x2, y2);
    }

    // Draws the mark of range n around (x, y), reaching h to each side: a square, a plus, a
    // diamond, a triangle, a cross, and for any other n a triangle standing on its point.
    void symbol(int n, int x, int y) {
        const int h = f_.symbol_half;
        switch (n) {
            case 0:
                out_.move(x - h, y - h);
                out_.line(x - h, y + h);
                out_.line(x + h, y + h);
                out_.line(x + h, y - h);
                out_.line(x - h, y - h);
                break;
            case 1:
                out_.move(x - h, y);
                out_.line(x + h, y);
                out_.move(x, y - h);
                out_.line(x, y + h);
                break;
            case 2:
                out_.move(x, y - h);
                out_.line(x - h, y);
                out_.line(x, y + h);
                out_.line(x + h, y);
                out_.line(x, y - h);
                break;
            case 3:
                out_.move(x - h, y + h);
                out_.line(x, y - h);
                out_.line(x + h, y + h);
                out_.line(x - h, y + h);
                break;
            case 4:
                out_.move(x - h, y - h);
                out_.line(x + h, y + h);
                out_.move(x + h, y - h);
                out_.line(x - h, y + h);
                break;
            default:
                out_.move(x - h, y - h);
                out_.line(x, y + h);
                out_.line(x + h, y - h);
                out_.line(x - h, y - h);
                break;
        }
        out_.move(x, y);
    }

    int placement(int n) const {
        // The byte is taken from the stored settings, so one above kAbove is treated as kCentre
        // and does not reach the sink.
        const int p = b_[gb::kPlacements + n];
        return p <= kAbove ? p : kCentre;
    }

    void data_label(int n, std::int64_t i, int x, int y, int place) {
        if (!labels_[n]) return;
        const Cells& c = *labels_[n];
        // Follows the shape of the label range, which may differ from that of the data. The test
        // comes before the narrowing to 16 bits: in one column of three rows, i = 3 falls in the
        // next column and gets no label.
        const std::int64_t col = c.r.c1 + i / c.rows, row = c.r.r1 + i % c.rows;
        if (col > c.r.c2 || row > c.r.r2) return;
        const std::string t = graph_cell_text(src_, CellAddr{std::uint16_t(col), std::uint16_t(row)});
        if (t.empty()) return;
        // Moves the anchor half a character toward the side the label is placed on, which keeps
        // the text off the point; a centred label stays on it.
        switch (place) {
            case kRight: x += cw / 2; break;
            case kBelow: y += ch / 2; break;
            case kLeft: x -= cw / 2; break;
            case kAbove: y -= ch / 2; break;
            default: break;
        }
        out_.text(x, y, place, false, t);
    }

    // One point of a line or XY range: lines from the one before, its
    // symbol and its data label.
    void plot(int n, std::int64_t i, const std::optional<Point>& p, std::optional<Point>& previous) {
        const std::uint8_t format = b_[gb::kFormats + n];
        // A segment needs both ends, so a missing point breaks the line on either side of it.
        if ((format & gb::kLinesBit) && p && previous) clipped_segment(previous->x, previous->y, p->x, p->y);
        // Symbols and labels are left off outside the frame, though a line to such a point is
        // still drawn as far as the edge.
        if (p && inside(*p)) {
            if (format & gb::kSymbolsBit) symbol(n, p->x, p->y);
            data_label(n, i, p->x, p->y, placement(n));
        }
        // Stored even when empty, which makes the gap, and even outside the frame, so the next
        // segment can start from there.
        previous = p;
    }

    // --- bars ----------------------------------------------------------------
    void hatch(int x1, int y1, int x2, int y2, bool rising, int s) {
        // Covers a rectangle with slanted lines s apart. y1 has to be the bottom and y2 the top; a
        // rectangle without width or height gets no lines.
        if (!(x1 < x2 && y1 > y2)) return;
        // The loop below ends only because d grows. A narrow spacing of cw / 2 is 0 when cw is 1,
        // and that would never finish.
        if (s < 1) s = 1;
        const std::int64_t height = y1 - y2, width = x2 - x1;
        // d is measured from one bottom corner along both sides that meet there. With width 4,
        // height 6 and d = 5, P is 5 up the near side, while Q has turned the corner and is 1 up
        // the far side. Once P reaches the far end of the top no line is left.
        for (std::int64_t d = s;; d += s) {
            // P up one side then along the top, Q along the bottom then up
            // the other side.
            const std::int64_t along_top = d - height, up_side = d - width;
            Point p, q;
            if (!rising) {
                p = d <= height ? Point{x1, int(y1 - d)} : Point{int(x1 + along_top), y2};
                q = d <= width ? Point{int(x1 + d), y1} : Point{x2, int(y1 - up_side)};
                if (p.x >= x2) return;
            } else {
                p = d <= height ? Point{x2, int(y1 - d)} : Point{int(x2 - along_top), y2};
                q = d <= width ? Point{int(x2 - d), y1} : Point{x1, int(y1 - up_side)};
                if (p.x <= x1) return;
            }
            out_.move(p.x, p.y);
            out_.line(q.x, q.y);
        }
    }

    void bar_shape(int n, int x1, int y1, int x2, int y2) {
        // As unsigned a negative number becomes a huge one, so one comparison refuses both v < 0
        // and v > limit.
        const auto out_of = [](int v, int limit) { return static_cast<unsigned>(v) > static_cast<unsigned>(limit); };
        // Checked against the whole output and not the frame, since the legend's samples lie below
        // B and a cut bar reaches a little past the frame.
        if (out_of(x1, f_.width) || out_of(x2, f_.width) || out_of(y1, f_.height) || out_of(y2, f_.height)) return;
        // The fill takes the colour the caller has already set with series_colour; n matters only
        // for the hatching further down.
        if (colour_on_) {
            out_.fill_rect(x1, y1, x2, y2);
            return;
        }
        // A bar that hangs below the zero line arrives with y1 above y2, but hatch needs y1 at the
        // bottom.
        if (y1 < y2) std::swap(y1, y2);
        out_.move(x1, y1);
        out_.line(x1, y2);
        out_.line(x2, y2);
        out_.line(x2, y1);
        out_.line(x1, y1);
        // Ranges 0 and 2 share one direction, 1 and 3 the other, told apart by the spacing; from 4
        // on both directions are crossed.
        const int wide = cw, narrow = cw / 2;
        switch (n) {
            case 0: hatch(x1, y1, x2, y2, true, wide); break;
            case 1: hatch(x1, y1, x2, y2, false, wide); break;
            case 2: hatch(x1, y1, x2, y2, true, narrow); break;
            case 3: hatch(x1, y1, x2, y2, false, narrow); break;
            case 4:
                hatch(x1, y1, x2, y2, true, wide);
                hatch(x1, y1, x2, y2, false, wide);
                break;
            default:
                hatch(x1, y1, x2, y2, true, narrow);
                hatch(x1, y1, x2, y2, false, narrow);
                break;
        }
    }

    int clamp_bar_top(int y) const {
        // Cuts an overlong bar half a character outside the frame, so it visibly runs past the
        // edge. With T = 20 and cw = 8, a top of -300 becomes 16; left at -300, bar_shape would
        // drop the whole bar.
        if (y < T) return T - cw / 2;
        if (y > B) return B + cw / 2;
        return y;
    }

    // --- legends -------------------------------------------------------------
    void legends() {
        struct Entry {
            int n;
            std::string text;
        };
        std::vector<Entry> entries;
        for (int n = 0; n < gb::kSeries; ++n) {
            const std::string stored = gb::text(b_, gb::legend(n), gb::kLegendSize);
            // Tests the stored text before it is resolved, so a legend whose cell turns out empty
            // still gets its sample.
            if (stored.empty() || !gb::is_set(b_, gb::kDataRange + n)) continue;
            entries.push_back({n, resolve_graph_text(src_, stored)});
        }
        if (entries.empty()) return;
        const int c = static_cast<int>(entries.size());
        // Counted in characters, and used to decide how far left of the middle the row starts.
        // Texts of 4 and 6 characters give 3 + 7 + 9 = 19.
        int total = 3 * (c - 1);
        for (const Entry& e : entries) total += static_cast<int>(e.text.size()) + 3;
        int x = (R + L) / 2 - (total * cw) / 2;
        const int y = B + 4 * ch + ch / 2;
        const bool bars = type_ == gb::kBar || type_ == gb::kStackedBar;
        for (const Entry& e : entries) {
            // The same colour number, n + 1, that the graph types use for the range, so sample and
            // plot match; colour 0 is put back after each entry.
            out_.series_colour(e.n + 1);
            if (bars)
                bar_shape(e.n, x, y - ch / 2, x + 2 * cw, y - ch / 2 + ch);
            else if (b_[gb::kFormats + e.n] & gb::kSymbolsBit)
                symbol(e.n, x + cw, y);
            else {
                out_.move(x, y);
                out_.line(x + 2 * cw, y);
            }
            out_.text(x + 3 * cw, y, kRight, false, e.text);
            x += (static_cast<int>(e.text.size()) + 5) * cw;
            out_.series_colour(0);
        }
    }

    // --- the graph types -----------------------------------------------------
    void line_graph() {
        out_.set_colour(0);
        YAxis y;
        // Has to come first: it sets N_, by which the category axis and the points divide, and the
        // scale that the frame and value axis need.
        if (!y_range(false, y)) return out_.beep();
        frame_and_titles(y.scale);
        // With a group width of 0 the ticks fall exactly where the points do, from L to R.
        category_axis(0);
        value_axis(y.scale);
        zero_line(y);
        for (int n = 0; n < gb::kSeries; ++n) {
            if (!data_[n]) continue;
            out_.series_colour(n + 1);
            std::optional<Point> previous;
            for (std::int64_t i = 0; i < data_[n]->count; ++i) {
                std::optional<Point> p;
                if (auto v = value(data_[n]->at(i)))
                    if (auto yy = y.y(*v)) p = Point{static_cast<int>(L + i * (R - L) / N_), *yy};
                // Called even when p is empty, because that is how plot learns of the gap and
                // breaks the line.
                plot(n, i, p, previous);
            }
        }
        legends();
    }

    void xy() {
        out_.set_colour(0);
        const bool manual = b_[gb::kXMode] == gb::kManual;
        ScaleBounds bounds = ScaleBounds::empty();
        if (manual) bounds = {gb::number(b_, gb::kXLower), gb::number(b_, gb::kXUpper)};
        if (!x_ || x_->count - 1 < 1) return out_.beep();
        if (!manual)
            for (std::int64_t i = 0; i < x_->count; ++i)
                if (auto v = value(x_->at(i))) bounds.widen(*v);
        const Scale xs = automatic_scale(bounds, f_.aim);
        // Like map_y, but lo is on the left and sx is positive. With L = 0, R = 100, lo = -10 and
        // hi = 40, sx is 2 and offx is 20, so value 0 is at 20.
        const double sx = (R - L) / (xs.hi - xs.lo);
        const double offx = L - sx * xs.lo;
        x_value_axis(xs);
        if (xs.lo <= 0 && 0 <= xs.hi) {
            const double z = offx + 0.5;
            if (z > -32769.0 && z < 32768.0) {
                out_.move(static_cast<int>(z), T);
                out_.line(static_cast<int>(z), B);
            }
        }
        YAxis y;
        // The X axis is already drawn by now, so a graph with a usable X range but no data range
        // of two cells shows that axis and beeps.
        if (!y_range(false, y)) return out_.beep();
        frame_and_titles(y.scale);
        value_axis(y.scale);
        zero_line(y);
        for (int n = 0; n < gb::kSeries; ++n) {
            if (!data_[n]) continue;
            out_.series_colour(n + 1);
            std::optional<Point> previous;
            // A point needs a cell from both ranges, so the shorter one ends the series: 10 data
            // cells against 6 X cells give at most 6 points.
            const std::int64_t count = std::min(data_[n]->count, x_->count);
            for (std::int64_t i = 0; i < count; ++i) {
                std::optional<Point> p;
                const auto vx = value(x_->at(i));
                const auto vy = value(data_[n]->at(i));
                if (vx && vy) {
                    const auto px = coordinate(*vx, sx, offx);
                    const auto py = y.y(*vy);
                    if (px && py) p = Point{*px, *py};
                }
                plot(n, i, p, previous);
            }
        }
        legends();
    }

    void bar() {
        out_.set_colour(0);
        YAxis y;
        if (!y_range(true, y)) return out_.beep();
        const int y0 = y.zero.value_or(B);
        // The groups share three quarters of the frame's width: R - L = 400 and N_ = 4 give 300 /
        // 5 = 60. The next line allows each range at least one unit, without which some bars would
        // have no width.
        int w = static_cast<int>(((R - L) * 3 / 4) / (N_ + 1));
        w = std::max(w, nr_);
        frame_and_titles(y.scale);
        category_axis(w);
        value_axis(y.scale);
        out_.move(L, y0);
        out_.line(R, y0);
        // Counts only the ranges that are set, so an unset one leaves no hole in the group, while
        // n goes on choosing colour and hatching.
        int k = 0;
        for (int n = 0; n < gb::kSeries; ++n) {
            if (!data_[n]) continue;
            out_.series_colour(n + 1);
            // Both edges come from the same formula, so rounding opens no gap between neighbours.
            // w = 10 and nr_ = 3 give offsets 0, 3, 6 and widths 3, 3, 4.
            const int o = k * w / nr_;
            const int b = (k + 1) * w / nr_ - o;
            for (std::int64_t i = 0; i < data_[n]->count; ++i) {
                const auto v = value(data_[n]->at(i));
                if (!v) continue;
                auto yy = y.y(*v);
                if (!yy) continue;
                const int x = static_cast<int>(L + i * (R - L - w) / N_);
                const int top = clamp_bar_top(*yy);
                bar_shape(n, x + o, y0, x + o + b, top);
                // The label goes beyond the bar's free end: above one that rises from y0, below
                // one that hangs from it.
                data_label(n, i, x + o + b / 2, top, top <= y0 ? kAbove : kBelow);
            }
            ++k;
        }
        legends();
    }

    void stacked_bar() {
        out_.set_colour(0);
        // -1 stands for no range seen yet, and the test below then beeps as it does for a single
        // cell. The shortest range sets the number of stacks, so at is never asked for a cell past
        // the end of a range.
        std::int64_t smallest = -1;
        for (int n = 0; n < gb::kSeries; ++n)
            if (data_[n] && (smallest < 0 || data_[n]->count < smallest)) smallest = data_[n]->count;
        if (smallest <= 1) return out_.beep();
        N_ = smallest - 1;
        ScaleBounds bounds = bar_start();
        if (!y_manual())
            for (std::int64_t i = 0; i <= N_; ++i) {
                // The scale follows the sum of each stack and not the single values: 2, 3 and 4
                // widen it to 9.
                double sum = 0;
                for (int n = 0; n < gb::kSeries; ++n)
                    if (data_[n])
                        if (auto v = value(data_[n]->at(i))) sum += *v;
                bounds.widen(sum);
            }
        const YAxis y = map_y(bounds);
        const int y0 = y.zero.value_or(B);
        const int w = std::max<int>(1, static_cast<int>(((R - L) * 3 / 4) / (N_ + 1)));
        frame_and_titles(y.scale);
        category_axis(w);
        value_axis(y.scale);
        zero_line(y);
        for (std::int64_t i = 0; i <= N_; ++i) {
            int base = y0;
            for (int n = 0; n < gb::kSeries; ++n) {
                if (!data_[n]) continue;
                out_.series_colour(n + 1);
                const auto v = value(data_[n]->at(i));
                if (!v) continue;
                const auto yy = y.y(*v);
                if (!yy) continue;
                // y.y places the value as if it stood on the zero line, so *yy - y0 is its height,
                // added to where the last piece ended. With y0 = 200, base = 150 and *yy = 170,
                // top is 150 - 30 = 120.
                const int top = clamp_bar_top(to16(std::int64_t(base) + (*yy - y0)));
                const int x = static_cast<int>(L + i * (R - L - w) / N_);
                bar_shape(n, x, base, x + w, top);
                data_label(n, i, x + w / 2, top, top <= y0 ? kAbove : kBelow);
                // The next piece starts from the top as cut. A cell without a value skips this
                // line, so its neighbours meet.
                base = top;
            }
        }
        legends();
    }

    void pie() {
        out_.set_colour(0);
        // An aspect of 256 gives a circle in equal units, and other values stretch it sideways: ry
        // = 80 with aspect 128 gives rx = 160. An aspect of 0 or less is treated as equal units.
        const int ry = 2 * (B - T) / 5;
        const int rx = f_.aspect > 0 ? ry * 256 / f_.aspect : ry;
        const int cx = f_.width / 2, cy = f_.height / 2 + 2 * ch;
        out_.select_font(0);
        out_.char_size(2 * cw, 2 * ch);
        out_.text(cx, 0, kBelow, false, text_of(gb::kTitleFirst, gb::kTitleSize));
        out_.char_size(cw, ch);
        out_.select_font(1);
        out_.text(cx, T - ch / 2, kAbove, false, text_of(gb::kTitleSecond, gb::kTitleSize));
        // Checked only after the titles are drawn, so a pie without data still shows them and
        // beeps.
        if (!data_[0]) return out_.beep();
        const Cells& a = *data_[0];
        // Slices go by size with the sign dropped: 30 and -10 take 30 / 40 and 10 / 40 of the pie.
        // A total of 0 is refused below, since the shares divide by it.
        double total = 0;
        for (std::int64_t i = 0; i < a.count; ++i)
            if (auto v = value(a.at(i))) total += std::fabs(*v);
        if (total == 0) return out_.beep();

        const auto on_circle = [&](double angle, int rxx, int ryy) {
            return Point{cx + static_cast<int>(rxx * std::cos(angle)), cy + static_cast<int>(ryy * std::sin(angle))};
        };
        // At least 2, so that segments / 2 is not 0. With 60 segments each step is pi / 30, and
        // the outline closes after 60 of them.
        const int segments = std::max(f_.segments, 2);
        const double advance = std::numbers::pi / (segments / 2);
        double angle = 0;
        Point p = on_circle(angle, rx, ry);
        out_.move(p.x, p.y);
        for (int k = 0; k < segments; ++k) {
            angle += advance;
            p = on_circle(angle, rx, ry);
            out_.line(p.x, p.y);
        }
        // The first slice starts at the top, and because y grows downward a growing angle runs
        // clockwise.
        double t0 = -std::numbers::pi / 2;
        // Advances only for cells that yield a slice, so labels are dealt out to slices in order
        // and not matched cell by cell. If the second data cell is blank, the third gets the
        // second label.
        std::int64_t next_label = 0;
        for (std::int64_t i = 0; i < a.count; ++i) {
            const auto v = value(a.at(i));
            if (!v) continue;
            const double share = std::fabs(*v) / total;
            std::string label;
            if (x_ && next_label < x_->count) {
                label = graph_cell_text(src_, x_->at(next_label++));
                if (!label.empty()) label += ' ';
            }
            label += "(" + format_number(share, kPercentOneDecimal, 0) + ")";
            const double t1 = t0 + share * 2 * std::numbers::pi;
            // Halfway along the slice and cw outside the outline; the half of the pie it falls in
            // decides the side the text is placed on.
            const Point at = on_circle((t0 + t1) / 2, rx + cw, ry + cw);
            out_.text(at.x, at.y, at.x >= cx ? kRight : kLeft, false, label);
            // Only the starting edge is drawn. The next slice's start closes this one, and the
            // last slice ends where the first began.
            const Point edge = on_circle(t0, rx, ry);
            out_.move(cx, cy);
            out_.line(edge.x, edge.y);
            t0 = t1;
        }
    }

    const GraphSource& src_;
    const GraphBlock& b_;
    const GraphFrame& f_;
    GraphSink& out_;
    const int L, T, R, B, cw, ch;
    std::uint8_t type_ = 0;
    bool colour_on_ = false;
    std::optional<Cells> data_[gb::kSeries], labels_[gb::kSeries], x_;
    int nr_ = 0;             // data ranges that are set
    std::int64_t N_ = 0;     // the last point index
};

}  // namespace

// Gives a cell as text for labels, titles and legends. Numbers take the format that resolve_format
// settles between the cell's own and the global one; kinds not listed give empty text.
std::string graph_cell_text(const GraphSource& source, CellAddr a) {
    const CellView v = source.cells.lookup(a);
    const std::uint8_t f = resolve_format(v.format(), source.global_format);
    switch (v.kind()) {
        case CellKind::Label: {
            const std::string_view t = v.label();
            // The first character of a stored label is not part of the text shown. An empty label
            // is tested for first because substr(1) would throw on it.
            return t.empty() ? std::string() : std::string(t.substr(1));
        }
        case CellKind::Integer: return format_number(double(v.integer()), f, 0);
        case CellKind::Number: return format_number(v.number(), f, 0);
        case CellKind::Formula: return format_number(v.formula().value(), f, 0);
        default: return {};
    }
}

std::string resolve_graph_text(const GraphSource& source, const std::string& stored) {
    // Text without a leading backslash is returned as it stands. After one, the rest must be a
    // reference to a single cell, whose text is returned; a range or an unreadable reference gives
    // empty text.
    if (stored.empty() || stored[0] != '\\') return stored;
    const std::optional<Reference> ref = ref_parse(std::string_view(stored).substr(1), CellAddr{0, 0}, false, nullptr);
    if (!ref || ref->is_range) return {};
    // Uses the same base cell as the parsing above, so that a relative reference comes out as the
    // cell that was written.
    const Range r = resolve_reference(*ref, CellAddr{0, 0});
    return graph_cell_text(source, CellAddr{r.c1, r.r1});
}

void graph_draw(const GraphSource& source, const GraphFrame& frame, GraphSink& sink) {
    Drawer(source, frame, sink).draw();
}

}  // namespace zel
