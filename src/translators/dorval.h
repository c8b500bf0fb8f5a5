#pragma once
// dorval: a DIF file to a worksheet file. Every value of the DIF data goes
// into a cell, tuple after tuple from a chosen upper-left cell: by rows each
// tuple fills a column downwards, by columns each tuple fills a row.
#include <optional>
#include <string>
#include <vector>

#include "translators/translator_io.h"
#include "translators/translator_run.h"

namespace zel::translators {

enum class DifOrder { ByRows, ByColumns };

struct DorvalOptions {
    DifOrder order = DifOrder::ByRows;
    int start_col = 0;   // 0 .. 255
    int start_row = 0;   // 0 .. 2047
};

struct DorvalCommand {
    std::string input;    // default extension DIF
    OutputName output;    // extension always WKS
    DorvalOptions options;
};

// Reads the arguments after the program name. On a usage error prints the
// usage text or the error's message and returns nothing.
std::optional<DorvalCommand> parse_dorval_arguments(const std::vector<std::string>& args,
                                                    Messages& msg);

// "invalid column" unless `letters` names a column A .. IV (either case).
std::optional<int> column_from_letters(std::string_view letters);

// Converts the DIF text of `in` into worksheet records on `out` and reports
// on `msg`, ending with the lines read.
Outcome dif_to_worksheet(ByteReader& in, Output& out, const DorvalOptions& options, Messages& msg);

// The whole program.
int run_dorval(const std::vector<std::string>& args, Messages& msg);

}  // namespace zel::translators
