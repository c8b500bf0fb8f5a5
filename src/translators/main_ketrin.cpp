// ketrin: converts a worksheet range to a dBASE II database file.
#include <cstdio>

#include "platform/host_clock.h"
#include "translators/ketrin.h"

int main(int argc, char** argv) {
    zel::translators::ConsoleMessages out(stdout);
    // Today's date (ZEL_TODAY=YYYY-MM-DD sets it); a year the header cannot
    // hold is written as 1900.
    const zel::translators::DbaseDate today =
        zel::translators::dbase_date(zel::today()).value_or(zel::translators::DbaseDate{});
    return zel::translators::run_ketrin(zel::translators::arguments(argc, argv), today, out);
}
