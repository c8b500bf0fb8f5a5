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
};

SetupPlan plan_setup(const std::vector<std::string>& args);

extern const char* const kSetupUsage;

}  // namespace zel
