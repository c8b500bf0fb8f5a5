// zelpic: turns a picture file into an SVG, PNG or PDF image.
#include <cstdio>
#include <string>
#include <vector>

#include "picture/zelpic.h"

int main(int argc, char** argv) {
    std::vector<std::string> args(argv + 1, argv + argc);
    return zel::picture::run_zelpic(args, stdout, stderr);
}
