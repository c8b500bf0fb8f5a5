#pragma once
// Returning the worksheet and all its settings to those of a fresh worksheet.
#include "app/configuration.h"
#include "screen/screen_writer.h"
#include "sheet/cell_store.h"
#include "sheet/worksheet_settings.h"

namespace zel {

struct EraseTargets {
    CellStore& cells;
    WorksheetSettings& settings;
    const DefaultSettings& defaults;
    ScreenWriter& screen;
};

// Fresh settings for a screen of the given size: one window over the whole
// screen, the print settings taken from the defaults.
WorksheetSettings fresh_settings(int screen_width, int screen_height, const DefaultSettings& defaults);

void erase_worksheet(EraseTargets t);

}  // namespace zel
