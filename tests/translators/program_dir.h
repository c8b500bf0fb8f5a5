#pragma once
// The translator programs run as a user runs them: in a fresh directory,
// with their command lines, messages on their streams, exit statuses and
// the files they write.
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "support/scratch_dir.h"
#include "support/session.h"

namespace zel::translators {

using zel::testing::ProgramRun;

using zel::testing::read_bytes;

class ProgramDir : public ::testing::Test {
protected:
    // Runs the program from the build directory with `args` in the
    // directory; `env` is set for it (and no other ZEL_ variable).
    ProgramRun run(const std::string& program, const std::vector<std::string>& args,
                   const std::map<std::string, std::string>& env = {}) const {
        return zel::testing::Session::run_program_apart(zel::testing::program_path(program), args, dir_.root(), env);
    }

    std::filesystem::path path(const std::string& rel) const { return std::filesystem::path(dir_.root()) / rel; }
    void write(const std::string& rel, const std::string& text) const {
        std::filesystem::create_directories(path(rel).parent_path());
        dir_.write_file(rel, text);
    }
    void copy_fixture(const std::string& name, const std::string& to) const {
        std::filesystem::create_directories(path(to).parent_path());
        std::filesystem::copy_file(fixture_path(name), path(to));
    }
    static std::filesystem::path fixture_path(const std::string& name) {
        return std::filesystem::path(ZEL_SOURCE_DIR) / "tests/translators/fixtures" / name;
    }
    static std::vector<std::uint8_t> fixture(const std::string& name) { return read_bytes(fixture_path(name)); }
    // Files and directories below the directory.
    std::size_t files() const {
        return static_cast<std::size_t>(
            std::distance(std::filesystem::recursive_directory_iterator(dir_.root()), {}));
    }

    zel::testing::ScratchDir dir_;
};

}  // namespace zel::translators
