#pragma once
// brevin: a VisiCalc save file to a worksheet file. Every cell line of the
// file (">", the cell's address, ":", its attributes and contents) becomes
// one cell record, in the order of the file; other lines are passed over.
// The file holds FILE_BEGIN, the cells and FILE_END, nothing else.
#include <string>
#include <vector>

#include "translators/translator_io.h"

namespace zel::translators {

// Converts the VisiCalc text of `in` into a worksheet on `out`. What cannot
// be converted is reported on `report` and the conversion goes on; a failed
// write is reported on `err` and ends it.
Outcome visicalc_to_worksheet(ByteReader& in, Output& out, Messages& report, Messages& err);

// The whole program: `brevin visicalcfile worksheetfile`, names used as
// given. Conversion reports go to `report` (standard output), failures of
// the command line and the files to `err` (standard error).
int run_brevin(const std::vector<std::string>& args, Messages& report, Messages& err);

}  // namespace zel::translators
