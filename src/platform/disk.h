#pragma once
// The drives and directories the spreadsheet sees. Drive letters A to P
// stand for host directories (ZEL_DRIVE_A .. ZEL_DRIVE_P; C: is the host
// root unless ZEL_DRIVE_C says otherwise). Each drive keeps its own current
// directory below its root, and one drive is current. The program changes
// directory only through change_directory, which also moves the process
// there so that relative host paths agree with what the user sees.
#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/disk_fault.h"
#include "platform/environment.h"

namespace zel {

inline constexpr char kFirstDrive = 'A';
inline constexpr char kLastDrive = 'P';
inline constexpr int kDriveCount = kLastDrive - kFirstDrive + 1;

class Disk {
public:
    // Reads the drive mapping from `env`. The current drive is the mapped
    // drive whose directory holds the process's current directory (the
    // longest match), else C: at its root.
    explicit Disk(const Environment& env = host_environment());

    // True when the drive letter (upper case) has a mapping.
    bool drive_mapped(char drive) const;
    // The host directory a drive stands for ("" when unmapped).
    const std::string& drive_root(char drive) const;

    char current_drive() const { return current_; }

    // "B:\reports": drive letter, colon, backslash, the path below the
    // drive's root with backslashes.
    std::string current_directory_text() const;
    // The same for any drive's own current directory.
    std::string directory_text(char drive) const;

    // Optional drive letter and colon (A..P, else "Illegal disk name"), then
    // a directory, relative to that drive's current directory or, after a
    // leading \ or /, to its root; both separators are accepted and ".."
    // never climbs above the root. A directory that cannot be entered is
    // "Directory does not exist". Nothing changes unless all of it works.
    void change_directory(std::string_view text);

    // The host path of a drive's current directory, for naming files there.
    // An unmapped or unreachable drive is "drive not ready".
    std::string host_directory(char drive) const;

    // Free space of the current drive in bytes, saturated to 32 bits; 0 when
    // the host cannot tell.
    std::uint32_t disk_free_bytes() const;

    // A drive and its directory, to come back to later.
    struct Place {
        char drive = 'C';
        std::vector<std::string> path;
    };
    Place place() const { return {current_, drive(current_).path}; }
    // Makes the place current again: "Directory does not exist" when it is gone.
    void go_to(const Place& place);

    // The launch directory: recorded once at start-up, returned to by Quit
    // and by writing the configuration.
    void record_launch_directory();
    const std::string& launch_directory_text() const { return launch_text_; }
    // The host directory the process was in when the launch directory was recorded.
    const std::string& launch_host_directory() const { return launch_host_; }
    void return_to_launch_directory();

    // While set, "drive not ready" abandons the operation without a message.
    bool silent_not_ready() const { return silent_not_ready_; }
    void set_silent_not_ready(bool on) { silent_not_ready_ = on; }

    // The critical-error path: report a failed host call (errno, and whether
    // it wrote) by its fault's error number. Does not return.
    [[noreturn]] void critical_error(int error_number, bool writing) const;
    [[noreturn]] void raise_fault(DiskFault fault) const;
    [[noreturn]] void drive_not_ready() const { raise_fault(DiskFault::NotReady); }

private:
    struct Drive {
        std::string root;               // host directory, "" when unmapped
        std::vector<std::string> path;  // current directory below the root
    };

    const Drive& drive(char letter) const { return drives_[letter - kFirstDrive]; }
    Drive& drive(char letter) { return drives_[letter - kFirstDrive]; }
    // The drive's root, checked to be a reachable directory.
    const std::string& reachable_root(char letter) const;

    std::array<Drive, kDriveCount> drives_;
    char current_ = 'C';
    bool silent_not_ready_ = false;

    std::string launch_text_;
    std::string launch_host_;
    Place launch_;
};

// Sets silent_not_ready for a scope and puts back what was there before.
class SilentNotReady {
public:
    explicit SilentNotReady(Disk& disk) : disk_(disk), before_(disk.silent_not_ready()) {
        disk_.set_silent_not_ready(true);
    }
    ~SilentNotReady() { disk_.set_silent_not_ready(before_); }
    SilentNotReady(const SilentNotReady&) = delete;
    SilentNotReady& operator=(const SilentNotReady&) = delete;

private:
    Disk& disk_;
    bool before_;
};

// Joins a host directory and a name ("/" + "x" is "/x").
std::string join_host_path(const std::string& dir, std::string_view name);

// The directory part of a host path ("." when there is none, "/" for a
// name in the root) and the name after the last "/".
std::string host_directory_of(const std::string& path);
std::string host_name_of(const std::string& path);

// Makes a rename in `dir` durable (best effort: failures are ignored).
void sync_host_directory(const std::string& dir);

// Finds an entry of `dir` whose name equals `name` without regard to ASCII
// case (an exact match first). With `want_directory` only directories count,
// otherwise only regular files. Returns the entry's real name, or "".
std::string find_entry_ignoring_case(const std::string& dir, std::string_view name, bool want_directory);

}  // namespace zel
