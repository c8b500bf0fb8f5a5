#pragma once
// ketrin: a table in a worksheet file to a dBASE II database file. The table
// is the active range or a named range: its first row holds the field names
// as labels, every further row becomes one record, every column one field.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/host_clock.h"
#include "translators/translator_io.h"
#include "translators/translator_run.h"

namespace zel::translators {

struct DbaseDate {
    int year = 1900;   // 1900 .. 2155
    int month = 1;
    int day = 1;
};

// "YYYY-MM-DD" (a real date, years 1900 to 2155), else nothing.
std::optional<DbaseDate> parse_date_text(std::string_view text);
// A calendar date as the dBASE II header can hold it (years 1900..2155).
std::optional<DbaseDate> dbase_date(const CalendarDate& date);

struct KetrinCommand {
    std::string input;                       // default extension WKS
    OutputName output;                       // default extension DBF
    std::optional<std::string> range_name;   // upper-cased
};

// Reads the arguments after the program name; prints the usage line and
// returns nothing when there are none.
std::optional<KetrinCommand> parse_ketrin_arguments(const std::vector<std::string>& args, Messages& msg);

// Converts the worksheet records of `in` into a dBASE II file on `out`, which
// must allow rewriting its start; `today` goes into the header.
Outcome worksheet_to_dbase(ByteReader& in, Output& out, const std::optional<std::string>& range_name,
                           DbaseDate today, Messages& msg);

// The whole program.
int run_ketrin(const std::vector<std::string>& args, DbaseDate today, Messages& msg);

}  // namespace zel::translators
