/*
 * Writes the remembered screen to a file as numbered text snapshots. Showing copies the current
 * image into the remembered one, and a snapshot formats that copy, so changes not yet shown stay
 * out. The object owns the file from `create` until `shutdown`, after which snapshots fail.
 */
#include "drivers/dump_display.h"

#include "base/cp437.h"
#include "drivers/graph_cells.h"

namespace zel {

std::unique_ptr<DumpDisplay> DumpDisplay::create(const std::string& path, int width, int height,
                                                 bool with_attributes) {
    std::FILE* f = std::fopen(path.c_str(), "we");
    if (!f) return nullptr;
    // The constructor is private, so std::make_unique cannot reach it.
    return std::unique_ptr<DumpDisplay>(new DumpDisplay(f, width, height, with_attributes));
}

DumpDisplay::DumpDisplay(std::FILE* file, int width, int height, bool with_attributes)
    : ImageDisplay(width, height), with_attributes_(with_attributes),
      file_(file) {}

DumpDisplay::~DumpDisplay() { shutdown(); }

std::string DumpDisplay::snapshot_text() const {
    const int w = width(), h = height();
    std::string out = "@@ screen " + std::to_string(snapshots_ + 1) + " beeps " + std::to_string(beeps_) +
                      " cursor " + std::to_string(shown_col_) + "," + std::to_string(shown_row_) + "\n";
    for (int r = 0; r < h; ++r) {
        int end = w;
        while (end > 0) {
            const Cell& cell = shown_.at(r * w + end - 1);
            // Blankness is judged by the glyph, not the byte, so trimming agrees with what is
            // printed.
            if (graph_cells::glyph(cell.ch, cell.attr) != U' ') break;
            --end;
        }
        for (int c = 0; c < end; ++c) {
            const Cell& cell = shown_.at(r * w + c);
            cp437::append_utf8_char(out, graph_cells::glyph(cell.ch, cell.attr));
        }
        out.push_back('\n');
    }
    if (with_attributes_) {
        for (int r = 0; r < h; ++r) {
            int end = w;
            const auto attr = [&](int c) {
                const std::uint8_t a = shown_.at(r * w + c).attr;
                // Graph cells count as attribute 0, so they print as 0 or are trimmed at the row's
                // end.
                return graph_cells::is_graph(a) ? std::uint8_t{0} : a;
            };
            while (end > 0 && attr(end - 1) == 0) --end;
            for (int c = 0; c < end; ++c) {
                const std::uint8_t a = attr(c);
                // One character per cell keeps columns aligned: attributes 7, 7, 0, 12, 0 give
                // "770?" after trimming.
                out.push_back(a <= 9 ? static_cast<char>('0' + a) : '?');
            }
            out.push_back('\n');
        }
    }
    return out;
}

bool DumpDisplay::snapshot() {
    if (!file_) return false;
    // Built before the counters change, because the header line uses both. They advance even if
    // the write then fails.
    const std::string text = snapshot_text();
    ++snapshots_;
    beeps_ = 0;
    const bool ok = std::fwrite(text.data(), 1, text.size(), file_) == text.size();
    // fflush stands first so that it runs even after a short write.
    return std::fflush(file_) == 0 && ok;
}

void DumpDisplay::shutdown() {
    if (file_) {
        std::fclose(file_);
        file_ = nullptr;
    }
}

}  // namespace zel
