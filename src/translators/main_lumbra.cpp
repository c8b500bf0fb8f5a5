// lumbra: converts a dBASE II database file to a worksheet file.
#include <cstdio>

#include "translators/lumbra.h"

int main(int argc, char** argv) {
    zel::translators::ConsoleMessages out(stdout);
    return zel::translators::run_lumbra(zel::translators::arguments(argc, argv), out);
}
