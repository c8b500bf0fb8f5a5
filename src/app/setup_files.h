#pragma once
// The setup program's work: from its command line, the driver files (and
// optionally the configuration file) to write into the current directory.
#include <cstdint>
#include <string>
#include <vector>

namespace zel {

struct SetupFile {
    std::string name;                 // TD.DRV, KB.DRV, PR.DRV, GD.DRV, ZEL.CNF
    std::vector<std::uint8_t> bytes;
};

struct SetupPlan {
    std::vector<SetupFile> files;
    std::string error;                // non-empty: a usage error, nothing to write
    bool help = false;                // --help: print kSetupHelp, write nothing
};

SetupPlan plan_setup(const std::vector<std::string>& args);

extern const char* const kSetupUsage;   // the synopsis, shown after a usage error
extern const char* const kSetupHelp;    // the synopsis and what each option does (--help)

}  // namespace zel
