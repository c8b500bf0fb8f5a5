// Costs of graphs: drawing a Line graph of six 2,048-point ranges into
// picture records in memory, reading those records back, and writing them
// as an SVG document.
#include <benchmark/benchmark.h>

#include <memory>

#include "commands/erase_worksheet.h"
#include "files/byte_stream.h"
#include "graph/graph_draw.h"
#include "graph/picture_writer.h"
#include "picture/picture_read.h"
#include "picture/picture_svg.h"
#include "sheet/graph_block.h"
#include "sheet/worksheet.h"

namespace zel {
namespace {

// Times three stages of a graph's way to a document: drawing six columns of numbers as picture
// records, parsing those records, and turning them into SVG. The worksheet is filled once by the
// constructor, and picture() can then be called repeatedly, each call collecting its records in a
// new sink. The reading and SVG benchmarks each draw one picture before their loop and work on its
// bytes, so drawing is not in their times.
struct SixRanges {
    Worksheet sheet{32u << 20};
    SixRanges() {
        sheet.settings = fresh_settings(80, 25, DefaultSettings{});
        // The column number also picks the data range, so column A feeds the first range and F the
        // sixth.
        for (std::uint16_t c = 0; c < 6; ++c) {
            // Each column climbs by 0.5 a row and lies 100 above the one before: A runs from 0.25
            // to 1023.75, F from 500.25 to 1523.75.
            for (std::uint16_t r = 0; r < 2048; ++r) sheet.cells.store_double(CellAddr{c, r}, r * 0.5 + c * 100 + 0.25);
            graph_block::set_range(sheet.settings.current_graph, graph_block::kDataRange + c, Range{c, 0, c, 2047});
        }
    }
    std::vector<std::uint8_t> picture() {
        VectorSink out;
        PictureWriter w(out);
        // The opening records must precede the drawing and end() must follow it, before the bytes
        // are taken.
        w.opening();
        graph_draw(GraphSource{sheet.settings.current_graph, sheet.cells, 0x71}, picture_frame(), w);
        w.end();
        return out.bytes;
    }
};

void BM_GraphDrawSixRangesToPicture(benchmark::State& state) {
    SixRanges s;
    for (auto _ : state) benchmark::DoNotOptimize(s.picture());
}
BENCHMARK(BM_GraphDrawSixRangesToPicture)->Unit(benchmark::kMillisecond);

void BM_PictureReadSixRanges(benchmark::State& state) {
    // The temporary worksheet is gone after this statement; the returned vector owns its bytes.
    const std::vector<std::uint8_t> bytes = SixRanges().picture();
    for (auto _ : state) benchmark::DoNotOptimize(picture::read_picture(bytes));
}
BENCHMARK(BM_PictureReadSixRanges)->Unit(benchmark::kMillisecond);

void BM_PictureSvgSixRanges(benchmark::State& state) {
    const std::vector<std::uint8_t> bytes = SixRanges().picture();
    std::string error;
    // Starts from the raw picture bytes, not from the result of read_picture.
    for (auto _ : state) benchmark::DoNotOptimize(picture::picture_svg(bytes, error));
}
BENCHMARK(BM_PictureSvgSixRanges)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace zel
