// Costs of the worksheet file: saving and retrieving a worksheet of
// A1..J2048 numbers and one of a 100,000-formula chain, in memory and
// through the open file on the disk (created, written, flushed, renamed
// into place; opened and read).
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

#include "files/configuration.h"
#include "commands/erase_worksheet.h"
#include "files/file_access.h"
#include "files/worksheet_read.h"
#include "files/worksheet_write.h"
#include "formula/formula_compile.h"
#include "platform/disk.h"
#include "sheet/number_stack.h"
#include "sheet/worksheet.h"

namespace zel {
namespace {

// Times encoding a worksheet and decoding it again, once against a byte vector and once against a
// file. Two source worksheets, one of plain numbers and one of chained formulas, are built on
// first use and then shared read-only. The save benchmarks write straight from the shared source,
// while each retrieval fills a Bench of its own that has to be erased before every pass. The disk
// variants work inside a temporary directory that exists for one benchmark call.
struct Bench {
    Worksheet sheet{32u << 20};
    NumberStack stack;
    Bench() { sheet.settings = fresh_settings(80, 25, DefaultSettings{}); }
    // Called inside the timed loops of both retrievals, so its cost is part of their figures.
    // Settings are rebuilt along with the cells and names, so that no pass starts from what the
    // previous file left behind.
    void erase() {
        sheet.cells.reset();
        sheet.range_names.forget();
        sheet.named_graphs.forget();
        sheet.settings = fresh_settings(80, 25, DefaultSettings{});
    }
    // The 80 and 25 repeat the arguments given to fresh_settings; change them together.
    ReadTarget target() { return ReadTarget{sheet, stack, 80, 25}; }
};

// Every cell of A1..J2048 a number that needs a double.
std::unique_ptr<Bench> numbers_sheet() {
    auto b = std::make_unique<Bench>();
    for (int c = 0; c < 10; ++c)
        for (int r = 0; r < kRows; ++r)
            b->sheet.cells.store_double({static_cast<std::uint16_t>(c), static_cast<std::uint16_t>(r)},
                                        r * 10 + c + 0.25);
    return b;
}

// A1 holds 1; every following cell, down each column and on at the top of
// the next, is the cell before it plus 1.
std::unique_ptr<Bench> chain_sheet() {
    auto b = std::make_unique<Bench>();
    // Maps a position in the chain to its cell, filling a column before moving right: 2047 is
    // A2048, 2048 is B1, and the last, 100000, is AW1697.
    auto cell = [](int i) {
        return CellAddr{static_cast<std::uint16_t>(i / kRows), static_cast<std::uint16_t>(i % kRows)};
    };
    b->sheet.cells.store_integer(cell(0), 1);
    FormulaBuffer buf{};
    for (int i = 1; i <= 100000; ++i) {
        const CompileResult r = formula_compile(address_text(cell(i - 1)) + "+1", cell(i), b->stack, buf);
        // The result is stored by hand because this chain is never recalculated: A2 gets 2, and
        // the last formula 100001.
        b->sheet.cells.store_formula(cell(i), buf.data(), static_cast<std::uint16_t>(r.length)).set_value(i + 1);
    }
    return b;
}

std::vector<std::uint8_t> file_bytes(const Bench& b) {
    VectorSink out;
    write_worksheet(out, b.sheet, whole_worksheet(b.sheet.cells), true);
    return out.bytes;
}

// A directory for the files, as drive B:.
struct Place {
    std::string dir;
    std::unique_ptr<Disk> disk;
    Place() {
        // mkdtemp overwrites the X's in place, so the template must be a writable array and not a
        // pointer to a literal.
        char tmpl[] = "/tmp/zel-files-bench-XXXXXX";
        dir = mkdtemp(tmpl);
        disk = std::make_unique<Disk>(fixed_environment({{"ZEL_DRIVE_B", dir}}));
        disk->change_directory("B:\\");
    }
    ~Place() {
        // The disk moved the process into the directory; leave it first.
        if (chdir("/tmp") != 0) return;
        // If leaving the directory failed, this is skipped and the directory stays on the disk.
        std::filesystem::remove_all(dir);
    }
    DiskName name() const { return parse_disk_name("BENCH", FileKind::Worksheet, 'B'); }
};

void save_to_memory(benchmark::State& state, const Bench& b) {
    std::size_t bytes = 0;
    for (auto _ : state) {
        VectorSink out;
        // Room for 4,194,304 bytes up front, so that regrowing and copying the vector does not
        // blur the cost of encoding.
        out.bytes.reserve(4u << 20);
        write_worksheet(out, b.sheet, whole_worksheet(b.sheet.cells), true);
        bytes = out.bytes.size();
        benchmark::DoNotOptimize(out.bytes.data());
    }
    state.SetLabel(std::to_string(bytes) + " bytes");
}

void save_to_disk(benchmark::State& state, const Bench& b) {
    Place place;
    // Declared after place and therefore destroyed before it, while the disk it was given still
    // exists.
    OpenFile file(*place.disk);
    for (auto _ : state) {
        // Each pass saves under the same name, so from the second on it replaces an existing file.
        file.file_create(place.name());
        write_worksheet(file, b.sheet, whole_worksheet(b.sheet.cells), true);
        file.file_finish();
    }
}

void retrieve_from_memory(benchmark::State& state, const Bench& source) {
    // Encoded once, ahead of the loop, so only erasing and decoding are timed.
    const auto bytes = file_bytes(source);
    Bench b;
    for (auto _ : state) {
        b.erase();
        // A new source per pass starts again at the first byte.
        MemorySource in(bytes);
        read_worksheet(in, b.target());
    }
}

void retrieve_from_disk(benchmark::State& state, const Bench& source) {
    Place place;
    OpenFile file(*place.disk);
    // The file is written and finished once, before timing starts; the loop then only opens, reads
    // and closes it.
    file.file_create(place.name());
    write_worksheet(file, source.sheet, whole_worksheet(source.sheet.cells), true);
    file.file_finish();
    Bench b;
    for (auto _ : state) {
        b.erase();
        file.file_open_read(place.name());
        read_worksheet(file, b.target());
        file.file_close();
    }
}

const Bench& numbers() {
    // Built by the first benchmark that asks, before its timed loop begins, and kept until the
    // program ends; a run filtered to the chain benchmarks never builds it.
    static auto b = numbers_sheet();
    return *b;
}
const Bench& chain() {
    static auto b = chain_sheet();
    return *b;
}

void BM_SaveNumbersMemory(benchmark::State& s) { save_to_memory(s, numbers()); }
void BM_SaveNumbersDisk(benchmark::State& s) { save_to_disk(s, numbers()); }
void BM_RetrieveNumbersMemory(benchmark::State& s) { retrieve_from_memory(s, numbers()); }
void BM_RetrieveNumbersDisk(benchmark::State& s) { retrieve_from_disk(s, numbers()); }
void BM_SaveChainMemory(benchmark::State& s) { save_to_memory(s, chain()); }
void BM_SaveChainDisk(benchmark::State& s) { save_to_disk(s, chain()); }
void BM_RetrieveChainMemory(benchmark::State& s) { retrieve_from_memory(s, chain()); }
void BM_RetrieveChainDisk(benchmark::State& s) { retrieve_from_disk(s, chain()); }

// The names given here replace the function names in the report, and a benchmark filter has to
// match them.
BENCHMARK(BM_SaveNumbersMemory)->Name("save A1..J2048 numbers, in memory")->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SaveNumbersDisk)->Name("save A1..J2048 numbers, to disk")->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RetrieveNumbersMemory)->Name("retrieve A1..J2048 numbers, from memory")->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RetrieveNumbersDisk)->Name("retrieve A1..J2048 numbers, from disk")->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SaveChainMemory)->Name("save 100,000-formula chain, in memory")->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SaveChainDisk)->Name("save 100,000-formula chain, to disk")->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RetrieveChainMemory)->Name("retrieve 100,000-formula chain, from memory")->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RetrieveChainDisk)->Name("retrieve 100,000-formula chain, from disk")->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace zel
