#pragma once
// The worksheet's settings: everything besides the cells that a worksheet
// file carries and a worksheet erase resets. Plain data; the commands that
// change each group live with their subsystem. Global protection is held
// by the cell store, which checks it.
#include <array>
#include <cstdint>

#include "sheet/window_block.h"
#include "sheet/cell_types.h"

namespace zel {

enum class RecalcOrder : std::uint8_t { Natural = 0x00, Columnwise = 0x01, Rowwise = 0xFF };
enum class WindowSplit : std::uint8_t { None = 0x00, Horizontal = 0xFF, Vertical = 0x01 };

struct PrintSettings {
    Range range;
    Range border_rows;
    Range border_columns;
    std::array<char, 242> header{};
    std::array<char, 242> footer{};
    std::array<char, 40> setup{};
    std::uint16_t left_margin = 4, right_margin = 76, page_length = 66, top_margin = 2, bottom_margin = 2;
    bool formatted = true;
    // Cell-Formulas (one cell entry per line) or As-Displayed; not kept in
    // the worksheet file.
    bool cell_formulas = false;
};

struct TableSettings {
    std::uint8_t kind = 0;  // 0 none, 1 one input cell, 2 two input cells
    Range range, input1, input2;
};

struct QuerySettings {
    Range input, output, criterion;
    std::uint8_t last_operation = 0;  // 0 none, 1 Find, 2 Extract, 3 Delete, 4 Unique
};

struct SortSettings {
    Range data;
    Range primary_key;
    std::uint8_t primary_order = 0x00;    // 0xFF ascending, 0x00 descending (a fresh program's)
    Range secondary_key;
    std::uint8_t secondary_order = 0x00;
};

struct FillSettings {
    Range range;
    double start = 0, step = 1, stop = 2047;
};

struct DistributionSettings {
    Range values, bins;
};

inline constexpr std::size_t kGraphBlockSize = 437;
using GraphBlock = std::array<std::uint8_t, kGraphBlockSize>;

struct WorksheetSettings {
    std::uint8_t iteration_count = 1;    // 1..50
    bool recalc_automatic = true;
    RecalcOrder recalc_order = RecalcOrder::Natural;
    WindowSplit split = WindowSplit::None;
    bool scroll_sync = true;
    std::array<WindowBlock, 2> windows{};
    int current_window = 0;              // 0 or 1
    char label_prefix = '\'';
    PrintSettings print;
    TableSettings table;
    QuerySettings query;
    SortSettings sort;
    FillSettings fill;
    DistributionSettings distribution;
    GraphBlock current_graph{};

    WindowBlock& window() { return windows[current_window]; }
    const WindowBlock& window() const { return windows[current_window]; }
};

}  // namespace zel
