#pragma once
// lumbra: a dBASE II database file to a worksheet file: one column per
// field, the field names as labels in row 1, then one row per record in use.
#include <optional>
#include <string>
#include <vector>

#include "translators/dbase_layout.h"
#include "translators/translator_io.h"
#include "translators/translator_run.h"

namespace zel::translators {

struct DbaseTable {
    dbase::Head head;
    dbase::Fields fields{};
    int field_count = 0;
};

// Reads the 521-byte header. Reports a short or foreign header, or fields
// that do not fit the record length, and returns nothing.
std::optional<DbaseTable> read_dbase_header(ByteReader& in, Messages& msg);

// Reads the records after the header and writes the worksheet.
Outcome dbase_to_worksheet(ByteReader& in, const DbaseTable& table, Output& out, Messages& msg);

struct LumbraCommand {
    std::string input;    // default extension DBF
    OutputName output;    // default extension WKS
};

// Reads the arguments after the program name; prints the usage text and
// returns nothing when there are none.
std::optional<LumbraCommand> parse_lumbra_arguments(const std::vector<std::string>& args, Messages& msg);

// The whole program.
int run_lumbra(const std::vector<std::string>& args, Messages& msg);

}  // namespace zel::translators
