// zelsetup: writes the driver files (and with --config the configuration
// file) into the current directory; --help prints what each option does.
#include <cstdio>
#include <string>
#include <vector>

#include "app/setup_files.h"

int main(int argc, char** argv) {
    std::vector<std::string> args(argv + 1, argv + argc);
    zel::SetupPlan plan = zel::plan_setup(args);
    if (!plan.error.empty()) {
        std::fprintf(stderr, "zelsetup: %s\n%s", plan.error.c_str(), zel::kSetupUsage);
        return 2;
    }
    if (plan.help) {
        std::fputs(zel::kSetupHelp, stdout);
        return 0;
    }
    for (const zel::SetupFile& f : plan.files) {
        std::string tmp = "." + f.name + ".tmp";
        std::FILE* out = std::fopen(tmp.c_str(), "wb");
        bool ok = out && std::fwrite(f.bytes.data(), 1, f.bytes.size(), out) == f.bytes.size();
        if (out && std::fclose(out) != 0) ok = false;
        if (!ok || std::rename(tmp.c_str(), f.name.c_str()) != 0) {
            std::remove(tmp.c_str());
            std::fprintf(stderr, "zelsetup: cannot write %s\n", f.name.c_str());
            return 1;
        }
    }
    return 0;
}
