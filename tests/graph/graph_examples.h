#pragma once
// The example graphs of the picture fixtures: a worksheet with cells and
// graph settings for each, and the picture file /Graph Save writes of it.
#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "commands/command_sheet.h"
#include "files/picture_format.h"
#include "graph/graph_draw.h"
#include "graph/picture_writer.h"
#include "sheet/graph_block.h"

namespace zel::testing {

namespace gb = graph_block;

struct GraphSheet : CommandSheet {
    GraphBlock& g() { return sheet.settings.current_graph; }
    void range(int slot, std::string_view r) { gb::set_range(g(), slot, range_at(r)); }
    void data(int series, std::string_view r) { range(gb::kDataRange + series, r); }
    void text(std::size_t field, std::size_t size, const std::string& t) {
        std::fill_n(g().begin() + field, size, 0);
        std::copy(t.begin(), t.end(), g().begin() + field);
    }
    void legend(int series, const std::string& t) { text(gb::legend(series), gb::kLegendSize, t); }
    void title(std::size_t field, const std::string& t) { text(field, gb::kTitleSize, t); }
    // One entry a row; "" leaves the cell blank.
    void fill_column(char column, int first_row, const std::vector<std::string>& entries) {
        for (std::size_t i = 0; i < entries.size(); ++i)
            if (!entries[i].empty()) enter(std::string(1, column) + std::to_string(first_row + static_cast<int>(i)), entries[i]);
    }

    // The picture file as /Graph Save writes it: the records, then the
    // file's end (0x1A, zeros to a whole 128-byte block).
    std::vector<std::uint8_t> picture(int* beeps = nullptr) {
        recalc.run();
        VectorSink out;
        PictureWriter w(out);
        w.opening();
        graph_draw(GraphSource{g(), sheet.cells, sheet.settings.window().global_format}, picture_frame(), w);
        w.end();
        out.bytes.push_back(picture::kFileEnd);
        while (out.bytes.size() % 128 != 0) out.bytes.push_back(0);
        if (beeps) *beeps = w.beeps();
        return out.bytes;
    }
};

// A Line graph of two ranges with X labels, legends, titles and a grid.
inline void line_example(GraphSheet& s) {
    s.fill_column('A', 1, {"Jan", "Feb", "Mar", "Apr", "May", "Jun"});
    s.fill_column('B', 1, {"120", "180", "150", "210", "260", "240"});
    s.fill_column('C', 1, {"90", "110", "140", "120", "170", "200"});
    s.range(gb::kXRange, "A1..A6");
    s.data(0, "B1..B6");
    s.data(1, "C1..C6");
    s.legend(0, "Sales");
    s.legend(1, "Costs");
    s.title(gb::kTitleFirst, "Sales and costs");
    s.title(gb::kTitleSecond, "First half");
    s.title(gb::kTitleX, "Month");
    s.title(gb::kTitleY, "Dollars");
    s.g()[gb::kGrid] = gb::kGridHorizontal;
}

// A black-and-white Bar graph of three ranges: each range hatched its way.
inline void bar_example(GraphSheet& s) {
    s.fill_column('A', 1, {"North", "South", "East", "West"});
    s.fill_column('B', 1, {"40", "25", "-10", "30"});
    s.fill_column('C', 1, {"35", "30", "15", "20"});
    s.fill_column('D', 1, {"20", "45", "25", "10"});
    s.g()[gb::kType] = gb::kBar;
    s.range(gb::kXRange, "A1..A4");
    s.data(0, "B1..B4");
    s.data(1, "C1..C4");
    s.data(2, "D1..D4");
    s.legend(0, "1985");
    s.legend(1, "1986");
    s.legend(2, "1987");
    s.title(gb::kTitleFirst, "Regions");
}

// A Stacked-Bar graph in colour with data labels on its first range.
inline void stacked_example(GraphSheet& s) {
    s.fill_column('A', 1, {"Q1", "Q2", "Q3", "Q4"});
    s.fill_column('B', 1, {"10", "14", "9", "16"});
    s.fill_column('C', 1, {"6", "8", "11", "7"});
    s.fill_column('D', 1, {"3", "5", "4", "6"});
    s.g()[gb::kType] = gb::kStackedBar;
    s.g()[gb::kColour] = gb::kColourOn;
    s.range(gb::kXRange, "A1..A4");
    s.data(0, "B1..B4");
    s.data(1, "C1..C4");
    s.data(2, "D1..D4");
    s.range(gb::kLabelRange + 0, "B1..B4");
    s.legend(0, "Parts");
    s.legend(1, "Labour");
    s.legend(2, "Other");
    s.title(gb::kTitleFirst, "Costs by quarter");
}

// An XY graph with a manual X scale of 0 to 12 and symbols only.
inline void xy_example(GraphSheet& s) {
    s.fill_column('A', 1, {"1", "2.5", "4", "6", "9", "11"});
    s.fill_column('B', 1, {"3", "7", "6", "10", "14", "13"});
    s.g()[gb::kType] = gb::kXY;
    s.range(gb::kXRange, "A1..A6");
    s.data(0, "B1..B6");
    s.g()[gb::kXMode] = gb::kManual;
    gb::set_number(s.g(), gb::kXLower, 0);
    gb::set_number(s.g(), gb::kXUpper, 12);
    s.g()[gb::kFormats + 0] = gb::kSymbolsBit;
    s.title(gb::kTitleFirst, "Measurements");
    s.title(gb::kTitleX, "Hours");
}

// A Pie of 1, -1 and 2 with slice labels.
inline void pie_example(GraphSheet& s) {
    s.fill_column('A', 1, {"Rent", "Refund", "Wages"});
    s.fill_column('B', 1, {"1", "-1", "2"});
    s.g()[gb::kType] = gb::kPie;
    s.range(gb::kXRange, "A1..A3");
    s.data(0, "B1..B3");
    s.title(gb::kTitleFirst, "Spending");
    s.title(gb::kTitleSecond, "by share");
}

inline std::vector<std::uint8_t> read_fixture(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::vector<std::uint8_t>(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// ZEL_UPDATE_FIXTURES=1 writes the fixture instead of comparing with it.
inline bool updating_fixtures() {
    const char* v = std::getenv("ZEL_UPDATE_FIXTURES");
    return v && std::string(v) == "1";
}

inline void write_fixture(const std::string& path, const std::vector<std::uint8_t>& bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

}  // namespace zel::testing
