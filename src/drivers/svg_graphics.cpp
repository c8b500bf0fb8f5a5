/*
 * Builds each drawing as SVG text in memory and writes it out as one new file when the drawing
 * ends. Consecutive lines of one colour gather in path_, and end_path moves them as one element
 * into body_, where texts and rectangles are added directly. document wraps both in the SVG frame.
 * A drawing has to begin with open, because end_drawing writes nothing without it.
 */
#include "drivers/svg_graphics.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstdio>
#include <cstdlib>

#include "base/byte_order.h"
#include "base/cp437.h"
#include "files/picture_format.h"

namespace zel {

namespace {


std::string number(int v) { return std::to_string(v); }

// Characters of code page 437 as UTF-8, with the XML specials escaped.
std::string xml_text(const std::string& s) {
    std::string out;
    for (unsigned char c : s) {
        switch (c) {
            case '&': out += "&amp;"; break;
            case '<': out += "&lt;"; break;
            case '>': out += "&gt;"; break;
            case '"': out += "&quot;"; break;
            default: cp437::append_utf8(out, c); break;
        }
    }
    return out;
}

// The number of a GRAPHnnn.SVG name (any case); 0 for other names.
long graph_file_number(const char* name) {
    std::string n(name);
    for (char& c : n) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    // Ten characters are the least possible: GRAPH, one digit and the ending. In "graph012.svg"
    // the digits are the 12 - 9 = 3 characters from position 5, giving 12.
    if (n.size() < 10 || n.compare(0, 5, "GRAPH") != 0 || n.compare(n.size() - 4, 4, ".SVG") != 0) return 0;
    const std::string digits = n.substr(5, n.size() - 9);
    // Nine digits at most, so the value fits even a 32-bit long.
    if (digits.empty() || digits.size() > 9 || digits.find_first_not_of("0123456789") != std::string::npos) return 0;
    return std::strtol(digits.c_str(), nullptr, 10);
}

bool write_all(int fd, const std::string& s) {
    std::size_t done = 0;
    while (done < s.size()) {
        // write may take fewer bytes than offered, so the loop continues from what is done. An
        // interrupted call is repeated, and a result of 0 counts as failure so the loop cannot
        // spin.
        const ssize_t n = ::write(fd, s.data() + done, s.size() - done);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        done += static_cast<std::size_t>(n);
    }
    return true;
}

}  // namespace

std::string graph_colour_hex(int c) {
    // Clamping keeps the index inside the table for whatever number a caller passes.
    const picture::Rgb& k = picture::kColours[static_cast<std::size_t>(std::clamp(c, 0, 6))];
    char hex[8];
    std::snprintf(hex, sizeof hex, "#%02x%02x%02x", k.r, k.g, k.b);
    return hex;
}

SvgGraphics::SvgGraphics(std::string directory, const std::array<std::uint8_t, 19>& description)
    : dir_(std::move(directory)), description_(description) {
    // If either largest coordinate is zero the whole description is replaced, not just that field,
    // so its values always belong together.
    if (get_u16(description_.data()) == 0 || get_u16(description_.data() + 2) == 0) {
        description_.fill(0);
        put_u16(description_.data(), 799);
        put_u16(description_.data() + 2, 599);
        put_u16(description_.data() + 4, 14);
        put_u16(description_.data() + 8, 8);
        put_u16(description_.data() + 10, 8);
        put_u16(description_.data() + 16, 256);
    }
    description_[18] = 0;  // a display of its own
    // The description holds the largest coordinates, so the size is one more: 799 gives a width of
    // 800.
    width_ = get_u16(description_.data()) + 1;
    height_ = get_u16(description_.data() + 2) + 1;
    // At least 1, since this becomes the font size and texts of size 0 would not show.
    char_height_ = std::max<int>(get_u16(description_.data() + 4), 1);
}

bool SvgGraphics::init() {
    struct stat st {};
    return ::stat(dir_.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

void SvgGraphics::open(std::uint8_t) {
    // Whatever was drawn before is dropped unsaved. last_file_ keeps its value until the next
    // end_drawing.
    body_.clear();
    path_.clear();
    open_ = true;
    colour_ = 0;
    x_ = y_ = 0;
}

void SvgGraphics::end_path() {
    // The pending lines get the current colour_, so this must run before the colour changes. It
    // must also run before any other element is added, because SVG paints later elements over
    // earlier ones.
    if (path_.empty()) return;
    body_ += "<path d=\"" + path_ + "\" stroke=\"" + graph_colour_hex(colour_) + "\"/>\n";
    path_.clear();
}

void SvgGraphics::colour(int c) {
    const int n = std::clamp(c, 0, 6);
    // Compared after clamping, so choosing the same colour again leaves the path growing.
    if (n == colour_) return;
    end_path();
    colour_ = n;
}

void SvgGraphics::move_to(int x, int y) {
    x_ = x;
    y_ = y;
}

void SvgGraphics::line_to(int x, int y) {
    // Each segment carries its own start, which is why move_to need not touch the path. Lines from
    // 0,0 to 10,5 and on to 20,0 give "M0 0L10 5 M10 5L20 0".
    path_ += (path_.empty() ? "" : " ") + std::string("M") + number(x_) + " " + number(y_) + "L" + number(x) + " " +
             number(y);
    x_ = x;
    y_ = y;
}

void SvgGraphics::text(const std::string& s, int alignment, int direction) {
    end_path();
    // Both tables are indexed by the alignment: 0 centres the text on the point, 1 puts it to the
    // right, 2 below, 3 to the left and 4 above.
    static constexpr const char* kAnchor[5] = {"middle", "start", "middle", "end", "middle"};
    static constexpr const char* kBaseline[5] = {"central", "central", "hanging", "central", "text-after-edge"};
    const int a = alignment >= 0 && alignment <= 4 ? alignment : 0;
    std::string t = "<text x=\"" + number(x_) + "\" y=\"" + number(y_) + "\" text-anchor=\"" + kAnchor[a] +
                    "\" dominant-baseline=\"" + kBaseline[a] + "\" fill=\"" + graph_colour_hex(colour_) + "\"";
    // Turned about its own anchor point, so the text reads upwards and the alignment still refers
    // to that point.
    if (direction != 0) t += " transform=\"rotate(-90 " + number(x_) + " " + number(y_) + ")\"";
    body_ += t + ">" + xml_text(s) + "</text>\n";
}

void SvgGraphics::fill_rect(int x1, int y1, int x2, int y2) {
    end_path();
    // The corners may come in any order, but SVG wants the upper left one and sizes that are not
    // negative. Corners 10,20 and 4,5 give x 4, y 5, width 6, height 15.
    body_ += "<rect x=\"" + number(std::min(x1, x2)) + "\" y=\"" + number(std::min(y1, y2)) + "\" width=\"" +
             number(std::abs(x2 - x1)) + "\" height=\"" + number(std::abs(y2 - y1)) + "\" fill=\"" +
             graph_colour_hex(colour_) + "\"/>\n";
}

std::string SvgGraphics::document() const {
    std::string d = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n";
    d += "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"" + number(width_) + "\" height=\"" + number(height_) +
         "\" viewBox=\"0 0 " + number(width_) + " " + number(height_) + "\">\n";
    d += "<rect width=\"100%\" height=\"100%\" fill=\"#ffffff\"/>\n";
    d += "<g fill=\"none\" stroke-width=\"1\" font-family=\"DejaVu Sans Mono, monospace\" font-size=\"" +
         number(char_height_) + "\">\n";
    d += body_;
    // The unfinished path is written out without being ended, so the document can be asked for in
    // the middle of a drawing.
    if (!path_.empty()) d += "<path d=\"" + path_ + "\" stroke=\"" + graph_colour_hex(colour_) + "\"/>\n";
    d += "</g>\n</svg>\n";
    return d;
}

void SvgGraphics::end_drawing() {
    if (!open_) return;
    open_ = false;
    last_file_.clear();
    long highest = 0;
    if (DIR* d = ::opendir(dir_.c_str())) {
        while (const dirent* e = ::readdir(d)) highest = std::max(highest, graph_file_number(e->d_name));
        ::closedir(d);
    }
    // The temporary file lies in the same directory because a hard link cannot cross file systems.
    // Its name does not match GRAPHnnn.SVG, so the number scan ignores it.
    std::string temp = dir_ + "/.graph-XXXXXX";
    const int fd = ::mkstemp(temp.data());
    if (fd < 0) return;
    // mkstemp creates the file for its owner alone, so the mode is widened for other readers. The
    // data is synced before the file gets its final name.
    const bool written = ::fchmod(fd, 0644) == 0 && write_all(fd, document()) && ::fsync(fd) == 0;
    ::close(fd);
    if (written) {
        // A name no file has: link fails rather than replace one.
        for (long n = highest + 1; n < highest + 1000; ++n) {
            char name[32];
            // Three digits are a minimum, so 999 is followed by GRAPH1000.SVG.
            std::snprintf(name, sizeof name, "GRAPH%03ld.SVG", n);
            const std::string target = dir_ + "/" + name;
            if (::link(temp.c_str(), target.c_str()) == 0) {
                last_file_ = target;
                break;
            }
            // Only a name already taken, perhaps by another process since the scan, is worth
            // trying the next number for. Any other error ends the search and last_file_ stays
            // empty.
            if (errno != EEXIST) break;
        }
    }
    ::unlink(temp.c_str());
}

}  // namespace zel
