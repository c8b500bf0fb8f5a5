// brevin: converts a VisiCalc save file to a worksheet file.
#include <cstdio>

#include "translators/brevin.h"

int main(int argc, char** argv) {
    zel::translators::ConsoleMessages out(stdout);
    zel::translators::ConsoleMessages err(stderr);
    return zel::translators::run_brevin(zel::translators::arguments(argc, argv), out, err);
}
