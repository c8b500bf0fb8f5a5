#pragma once
// sapnor: a worksheet file to a DIF file. The active range becomes the
// table: one tuple per worksheet row, one vector per column, every cell of
// the range in row-by-row order, an empty string for a cell without record.
#include <string>
#include <vector>

#include "translators/translator_io.h"

namespace zel::translators {

// Converts the worksheet records of `in` into DIF text on `out`; failures
// are reported on `err`. The cells must come row by row, as the
// spreadsheet writes them.
Outcome worksheet_to_dif(ByteReader& in, Output& out, Messages& err);

// The whole program: `sapnor worksheetfile diffile`, names used as given.
int run_sapnor(const std::vector<std::string>& args, Messages& err);

}  // namespace zel::translators
