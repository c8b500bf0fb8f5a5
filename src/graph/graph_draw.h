#pragma once
// Drawing a graph: the current graph settings block and the worksheet's
// cells turned into drawing primitives on a sink, in the sink's frame.
// Line, Bar, XY, Stacked-Bar and Pie share one plan: a value scale, the
// frame with its titles and axes, the data ranges A to F in that order
// (series colour n for range n), then the legends; a pie has no axes and
// no legends. A graph that cannot be drawn beeps on the sink and stops;
// what was drawn stays. Neither the settings nor the cells change.
#include <cstdint>
#include <string>

#include "graph/graph_sink.h"
#include "sheet/cell_store.h"
#include "sheet/worksheet_settings.h"

namespace zel {

struct GraphSource {
    const GraphBlock& block;
    const CellStore& cells;
    std::uint8_t global_format;  // for cells whose format is the default
};

void graph_draw(const GraphSource& source, const GraphFrame& frame, GraphSink& sink);

// A title or legend as drawn: a backslash and a cell address stand for
// that cell's text, a backslash and anything else for nothing.
std::string resolve_graph_text(const GraphSource& source, const std::string& stored);

// The text of a cell for labels: nothing for a blank, a label without its
// prefix, a value in its cell's format (or the global one) in no field.
std::string graph_cell_text(const GraphSource& source, CellAddr a);

}  // namespace zel
