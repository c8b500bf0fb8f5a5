#pragma once
// The /Graph commands and the graph's outputs: the settings of the current
// graph edited in place, named graphs, drawing on the graphics driver
// (/Graph View, /Graph Name Use, the GRAPH key) and into picture files
// (/Graph Save). ProgramObjects builds one over its SheetContext and
// registers it; it must live as long as the registry.
//
// Graphics state: without a driver viewing beeps (saving works); a driver
// that shares the text screen shows the graph until a key is pressed, which
// is not acted upon, and the screen comes back as it was; a driver with a
// display of its own keeps the graph there and the command goes on at once.
#include <cstdint>

#include "files/file_access.h"
#include "graph/graph_sink.h"
#include "platform/disk.h"
#include "screen/driver.h"
#include "sheet/graph_block.h"
#include "ui/pointer.h"

namespace zel {

class GraphCommands {
public:
    GraphCommands(SheetContext& context, KeyboardDriver& keyboard, Disk& disk, OpenFile& file)
        : context_(context), keyboard_(keyboard), disk_(disk), file_(file) {}
    GraphCommands(const GraphCommands&) = delete;
    GraphCommands& operator=(const GraphCommands&) = delete;

    // The graphics driver, or none (graphics unavailable).
    void set_driver(GraphicsDriver* driver) { driver_ = driver; }

    // Binds every /Graph command id and the GRAPH key of READY.
    void register_commands(CommandRegistry& registry);

    // The current graph drawn on the screen (a beep without a driver).
    void view();
    // /Graph Save: asks for a picture file name and writes the picture.
    MenuResult save();
    // The current graph at its reset values, and a graphics display of
    // its own cleared.
    void reset();
    // A graphics display of its own opened afresh, which clears it.
    void display_clear();
    // Draws the current graph into a picture file's records (opening and
    // end record included) on `out`.
    void write_picture(ByteSink& out);

private:
    GraphBlock& block() { return context_.sheet.settings.current_graph; }
    bool colour() { return block()[graph_block::kColour] != 0; }
    void draw(const GraphFrame& frame, GraphSink& sink);
    void register_settings(CommandRegistry& r);
    void register_options(CommandRegistry& r);
    void register_scales(CommandRegistry& r);
    void register_names(CommandRegistry& r);
    MenuResult ask_range(int slot, int help_context, const char* prompt);

    SheetContext& context_;
    KeyboardDriver& keyboard_;
    Disk& disk_;
    OpenFile& file_;
    GraphicsDriver* driver_ = nullptr;
};

}  // namespace zel
