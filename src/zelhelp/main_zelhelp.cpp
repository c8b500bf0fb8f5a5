// zelhelp: builds the help file ZEL.HLP from a directory of help sources
// (zelhelp/help_source.h describes them).
#include <cstdio>
#include <string>
#include <vector>

#include "zelhelp/help_run.h"

int main(int argc, char** argv) {
    std::vector<std::string> args(argv + 1, argv + argc);
    return zel::run_zelhelp(args, stdout, stderr);
}
