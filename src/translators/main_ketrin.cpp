// ketrin: converts a worksheet range to a dBASE II database file.
#include <cstdio>
#include <cstdlib>
#include <ctime>

#include "translators/wks_to_dbase.h"

namespace {

// Today's date from the host clock; ZEL_TODAY=YYYY-MM-DD sets it instead.
zel::translators::DbaseDate today() {
    if (const char* fixed = std::getenv("ZEL_TODAY"))
        if (auto d = zel::translators::parse_date_text(fixed)) return *d;
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    return {local.tm_year + 1900, local.tm_mon + 1, local.tm_mday};
}

}  // namespace

int main(int argc, char** argv) {
    zel::translators::ConsoleMessages out(stdout);
    return zel::translators::run_ketrin(zel::translators::arguments(argc, argv), today(), out);
}
