#pragma once
// A fresh directory under /tmp for one test, removed with everything in it
// afterwards, a file's bytes, and a guard that puts the process's current
// directory back.
#include <unistd.h>

#include <algorithm>
#include <climits>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <stdexcept>
#include <string>
#include <vector>

namespace zel::testing {

class ScratchDir {
public:
    ScratchDir() {
        char pattern[] = "/tmp/zeltest.XXXXXX";
        if (!mkdtemp(pattern)) throw std::runtime_error("mkdtemp failed");
        // The canonical form, so that it compares with what getcwd reports.
        root_ = std::filesystem::canonical(pattern).string();
    }
    ~ScratchDir() {
        std::error_code ec;
        std::filesystem::permissions(root_, std::filesystem::perms::owner_all, ec);
        std::filesystem::remove_all(root_, ec);
    }
    ScratchDir(const ScratchDir&) = delete;
    ScratchDir& operator=(const ScratchDir&) = delete;

    const std::string& root() const { return root_; }
    // `rel` below the directory; the directory itself for "".
    std::string path(const std::string& rel) const { return rel.empty() ? root_ : root_ + "/" + rel; }

    std::string make_dir(const std::string& rel) const {
        std::filesystem::create_directories(path(rel));
        return path(rel);
    }
    void write_file(const std::string& rel, const std::string& bytes) const {
        std::ofstream out(path(rel), std::ios::binary | std::ios::trunc);
        out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    }
    void write_file(const std::string& rel, const std::vector<std::uint8_t>& bytes) const {
        write_file(rel, std::string(bytes.begin(), bytes.end()));
    }
    std::string read_file(const std::string& rel) const {
        std::ifstream in(path(rel), std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }
    bool exists(const std::string& rel) const { return std::filesystem::exists(path(rel)); }
    // The names in a directory, sorted.
    std::vector<std::string> names(const std::string& rel = "") const {
        std::vector<std::string> out;
        for (const auto& e : std::filesystem::directory_iterator(path(rel))) out.push_back(e.path().filename().string());
        std::sort(out.begin(), out.end());
        return out;
    }

private:
    std::string root_;
};

// The bytes of a file; empty when it cannot be read.
inline std::vector<std::uint8_t> read_bytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

class CwdGuard {
public:
    CwdGuard() {
        char buf[PATH_MAX];
        if (getcwd(buf, sizeof buf)) saved_ = buf;
    }
    ~CwdGuard() {
        if (!saved_.empty()) (void)chdir(saved_.c_str());
    }
    CwdGuard(const CwdGuard&) = delete;
    CwdGuard& operator=(const CwdGuard&) = delete;

private:
    std::string saved_;
};

inline std::string host_cwd() {
    char buf[PATH_MAX];
    return getcwd(buf, sizeof buf) ? std::string(buf) : std::string();
}

}  // namespace zel::testing
