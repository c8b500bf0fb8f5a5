// sapnor: converts a worksheet file to a DIF file.
#include <cstdio>

#include "translators/sapnor.h"

int main(int argc, char** argv) {
    zel::translators::ConsoleMessages err(stderr);
    return zel::translators::run_sapnor(zel::translators::arguments(argc, argv), err);
}
