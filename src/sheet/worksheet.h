#pragma once
// One worksheet: its cells (with the arena they live in), its settings, its
// range names and named graphs, and the name it was last saved under.
#include <cstdint>
#include <string>

#include "sheet/cell_store.h"
#include "sheet/name_list.h"
#include "sheet/worksheet_settings.h"

namespace zel {

struct Worksheet {
    explicit Worksheet(std::uint32_t arena_bytes)
        : cells(arena_bytes), range_names(cells.arena()), named_graphs(cells.arena(), kGraphBlockSize) {}
    Worksheet(const Worksheet&) = delete;
    Worksheet& operator=(const Worksheet&) = delete;

    CellStore cells;
    WorksheetSettings settings;
    RangeNameList range_names;
    NameList named_graphs;     // payload: a graph settings block
    std::string file_name;     // the current file name, as typed
};

}  // namespace zel
