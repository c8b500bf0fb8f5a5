#pragma once
// The settings screens: /Worksheet Status in the control panel and
// /Worksheet Global Default Status over the worksheet area. Each waits for
// a key, then leaves the screen marked for redrawing.
#include "sheet/default_settings.h"
#include "sheet/cell_store.h"
#include "sheet/worksheet_settings.h"
#include "ui/interaction.h"

namespace zel {

// The three control-panel lines of the global settings (recalculation,
// format and width of the current window, label prefix, memory available,
// protection).
void draw_worksheet_status(ScreenWriter& s, const WorksheetSettings& settings, const CellStore& cells);
void worksheet_status(Interaction& interaction, const WorksheetSettings& settings, const CellStore& cells);

// The default printer settings and the startup directory, from screen line 5.
void draw_default_status(ScreenWriter& s, const DefaultSettings& d);
void default_status(Interaction& interaction, const DefaultSettings& d);

}  // namespace zel
