// dorval: converts a DIF file to a worksheet file.
#include <cstdio>

#include "translators/dorval.h"

int main(int argc, char** argv) {
    zel::translators::ConsoleMessages out(stdout);
    return zel::translators::run_dorval(zel::translators::arguments(argc, argv), out);
}
