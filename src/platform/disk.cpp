/*
 * Maps drive letters to host directories and keeps the process's own directory in step with the
 * current drive. The constructor reads the mapping, looks for the drive that holds the process's
 * directory and records that place for the later return. Changes of directory first work out the
 * host path, then call chdir, and store the new drive and path only after it succeeds, so a
 * failure leaves the old state in place. Failed host calls are sorted into a DiskFault and raised
 * as the matching error.
 */
#include "platform/disk.h"

#include <dirent.h>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <memory>

#include "base/ascii.h"
#include "base/restart.h"

namespace zel {

namespace {

// Empty when the host cannot name the directory, for example because it was removed.
std::string current_host_directory() {
    std::string buf(PATH_MAX, '\0');
    if (!getcwd(buf.data(), buf.size())) return {};
    buf.resize(std::char_traits<char>::length(buf.c_str()));
    return buf;
}

// An absolute, symlink-free form of a mapping when it exists; otherwise the
// text made absolute, so that the drive reads as not ready until it appears.
std::string canonical_root(const std::string& text, const std::string& cwd) {
    // realpath allocates its result with malloc, hence the free as deleter; it gives null for a
    // path that does not exist.
    std::unique_ptr<char, decltype(&std::free)> real(realpath(text.c_str(), nullptr), &std::free);
    if (real) return real.get();
    std::string abs = !text.empty() && text[0] == '/' ? text : join_host_path(cwd, text);
    while (abs.size() > 1 && abs.back() == '/') abs.pop_back();
    // Without a trailing slash, as holds expects of every root but "/" itself.
    return abs;
}

// True when `root` holds `dir`; `below` then gets the rest of `dir`.
bool holds(const std::string& root, const std::string& dir, std::string_view& below) {
    // "/" already ends in the slash that the test further down looks for after the root, so it
    // needs its own case.
    if (root == "/") {
        // An empty dir (the current directory was removed) is held by nothing.
        if (dir.empty() || dir[0] != '/') return false;
        below = std::string_view(dir).substr(1);
        return true;
    }
    if (dir.compare(0, root.size(), root) != 0) return false;
    if (dir.size() == root.size()) {
        below = {};
        return true;
    }
    // The match must end at a whole name: "/data" does not hold "/database".
    if (dir[root.size()] != '/') return false;
    // `below` points into `dir`, so it is good only as long as that string lives unchanged.
    below = std::string_view(dir).substr(root.size() + 1);
    return true;
}

// Empty pieces are dropped, so "a//b/" gives a and b, and an empty text gives nothing.
std::vector<std::string> split_path(std::string_view text, std::string_view separators) {
    std::vector<std::string> parts;
    std::size_t start = 0;
    while (start <= text.size()) {
        std::size_t end = text.find_first_of(separators, start);
        if (end == std::string_view::npos) end = text.size();
        if (end > start) parts.emplace_back(text.substr(start, end - start));
        start = end + 1;
    }
    return parts;
}

std::string join_below(const std::string& root, const std::vector<std::string>& path) {
    std::string out = root;
    for (const std::string& p : path) out = join_host_path(out, p);
    return out;
}

// stat follows symbolic links, so a link to a directory counts as one.
bool is_directory(const std::string& path) {
    struct stat st {};
    return stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

bool is_regular_file(const std::string& path) {
    struct stat st {};
    return stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

}  // namespace

std::string join_host_path(const std::string& dir, std::string_view name) {
    std::string out = dir;
    if (out.empty() || out.back() != '/') out += '/';
    out += name;
    return out;
}

std::string find_entry_ignoring_case(const std::string& dir, std::string_view name, bool want_directory) {
    // A slash would lead out of `dir`, and a zero byte would cut the host path short.
    if (name.empty() || name.find('/') != std::string_view::npos || name.find('\0') != std::string_view::npos)
        return {};
    const auto fits = [&](const std::string& path) {
        return want_directory ? is_directory(path) : is_regular_file(path);
    };
    // Trying the exact name first settles the choice between "Data" and "data", and saves reading
    // the directory.
    const std::string exact(name);
    if (fits(join_host_path(dir, exact))) return exact;

    DIR* d = opendir(dir.c_str());
    if (!d) return {};
    std::string best;
    while (const dirent* e = readdir(d)) {
        std::string_view entry = e->d_name;
        if (entry == "." || entry == ".." || !ascii_equal_ignoring_case(entry, name)) continue;
        // The host lists entries in no fixed order, so the smallest name wins: "DATA" before
        // "Data".
        if (!best.empty() && entry >= best) continue;  // the same name every time
        if (fits(join_host_path(dir, entry))) best = entry;
    }
    closedir(d);
    return best;
}

Disk::Disk(const Environment& env) {
    const std::string cwd = current_host_directory();
    for (char letter = kFirstDrive; letter <= kLastDrive; ++letter) {
        std::optional<std::string> mapping;
        // With no environment function, C: is the one drive mapped.
        if (env) mapping = env(std::string("ZEL_DRIVE_") + letter);
        // A variable that is set but empty counts as not set.
        if ((!mapping || mapping->empty()) && letter == 'C') mapping = "/";
        if (mapping && !mapping->empty()) drive(letter).root = canonical_root(*mapping, cwd);
    }

    // Every other drive starts at its root.
    std::size_t longest = 0;
    bool found = false;
    std::string_view below_current;
    for (char letter = kFirstDrive; letter <= kLastDrive; ++letter) {
        const std::string& root = drive(letter).root;
        std::string_view below;
        if (root.empty() || !holds(root, cwd, below)) continue;
        // The deepest root wins: in /srv/data/x, with C: at / and D: at /srv/data, the current
        // drive is D: and its path is x. Between equal roots the earlier letter stays.
        if (found && root.size() <= longest) continue;
        found = true;
        longest = root.size();
        current_ = letter;
        below_current = below;
    }
    if (found) drive(current_).path = split_path(below_current, "/");
    else current_ = 'C';
    // Comes last, because it saves the drive and path settled above.
    record_launch_directory();
}

bool Disk::drive_mapped(char letter) const {
    // drive() indexes the array unchecked, so the range tests must come first.
    return letter >= kFirstDrive && letter <= kLastDrive && !drive(letter).root.empty();
}

const std::string& Disk::drive_root(char letter) const {
    // The result is a reference, so the empty string has to outlive the call.
    static const std::string kNone;
    return drive_mapped(letter) ? drive(letter).root : kNone;
}

std::string Disk::directory_text(char letter) const {
    std::string text{letter, ':', '\\'};
    if (letter < kFirstDrive || letter > kLastDrive) return text;
    const auto& path = drive(letter).path;
    for (std::size_t i = 0; i < path.size(); ++i) {
        // The text already ends in a backslash after the colon, so the first name gets none: "B:\"
        // and then "a\b".
        if (i) text += '\\';
        text += path[i];
    }
    return text;
}

std::string Disk::current_directory_text() const { return directory_text(current_); }

// A root that is gone, or is no directory, counts as a drive that is not ready; other failures of
// stat are reported by their errno.
const std::string& Disk::reachable_root(char letter) const {
    if (!drive_mapped(letter)) drive_not_ready();
    const std::string& root = drive(letter).root;
    struct stat st {};
    if (stat(root.c_str(), &st) != 0) {
        if (errno == ENOENT || errno == ENOTDIR) drive_not_ready();
        critical_error(errno, false);
    }
    if (!S_ISDIR(st.st_mode)) drive_not_ready();
    return root;
}

std::string Disk::host_directory(char letter) const {
    const std::string& root = reachable_root(letter);
    return join_below(root, drive(letter).path);
}

// Works on a local copy of the path, one name at a time, and touches the drive only after the
// process has moved.
void Disk::change_directory(std::string_view text) {
    char letter = current_;
    if (text.size() >= 2 && text[1] == ':') {
        letter = ascii_upper(text[0]);
        if (letter < kFirstDrive || letter > kLastDrive) raise_error(Error::IllegalDiskName);
        // A bare "B:" leaves nothing here, which makes B: current at the directory it already had.
        text.remove_prefix(2);
    }
    if (text.find('\0') != std::string_view::npos) raise_error(Error::DirectoryDoesNotExist);
    const std::string& root = reachable_root(letter);

    std::vector<std::string> path;
    // A leading separator starts from the drive's root with an empty path.
    if (text.empty() || (text[0] != '\\' && text[0] != '/')) path = drive(letter).path;
    std::string host = join_below(root, path);
    for (const std::string& part : split_path(text, "\\/")) {
        if (part == ".") continue;
        if (part == "..") {
            // The path is empty at the root, so climbing further is an error.
            if (path.empty()) raise_error(Error::DirectoryDoesNotExist);
            path.pop_back();
            // The host path is rebuilt from the remaining names and holds no "..", so leaving a
            // directory entered through a symbolic link returns to where the link is.
            host = join_below(root, path);
            continue;
        }
        std::string real = find_entry_ignoring_case(host, part, true);
        if (real.empty()) raise_error(Error::DirectoryDoesNotExist);
        // The host's spelling is kept, not the typed one: "REPORTS" may be stored as "reports".
        path.push_back(std::move(real));
        host = join_host_path(host, path.back());
    }

    // The last step that can fail, which is why the new path and drive are stored after it.
    if (chdir(host.c_str()) != 0) {
        switch (errno) {
            case ENOENT: case ENOTDIR: case EACCES: case EPERM: case ELOOP: case ENAMETOOLONG:
                raise_error(Error::DirectoryDoesNotExist);
            default:
                critical_error(errno, false);
        }
    }
    drive(letter).path = std::move(path);
    current_ = letter;
}

std::uint32_t Disk::disk_free_bytes() const {
    if (!drive_mapped(current_)) return 0;
    struct statvfs vfs {};
    if (statvfs(join_below(drive(current_).root, drive(current_).path).c_str(), &vfs) != 0) return 0;
    // Block counts are in units of f_frsize; f_bsize serves where the host leaves that at 0.
    const unsigned long long unit = vfs.f_frsize ? vfs.f_frsize : vfs.f_bsize;
    // The blocks open to ordinary users, without those reserved for the superuser.
    const unsigned long long blocks = vfs.f_bavail;
    constexpr unsigned long long kMax = 0xFFFFFFFFull;
    // Dividing avoids an overflow in the product. With units of 4096 the limit is 1048575 blocks,
    // and one more gives 0xFFFFFFFF.
    if (unit && blocks > kMax / unit) return static_cast<std::uint32_t>(kMax);
    return static_cast<std::uint32_t>(blocks * unit);
}

// The stored names already have the host's spelling, so no search ignoring case is needed.
void Disk::go_to(const Place& place) {
    const std::string& root = reachable_root(place.drive);
    const std::string host = join_below(root, place.path);
    if (chdir(host.c_str()) != 0) {
        if (errno == ENOENT || errno == ENOTDIR || errno == EACCES) raise_error(Error::DirectoryDoesNotExist);
        critical_error(errno, false);
    }
    drive(place.drive).path = place.path;
    current_ = place.drive;
}

// Reads the current drive and path, so both must be settled before the call.
void Disk::record_launch_directory() {
    launch_text_ = current_directory_text();
    launch_host_ = current_host_directory();
    launch_ = place();
}

// Back to the very directory the process was in, which may lie outside
// every drive when C: is mapped elsewhere.
void Disk::return_to_launch_directory() {
    // If the launch directory had no name, the process stays where it is and only the drive and
    // path are put back.
    if (!launch_host_.empty() && chdir(launch_host_.c_str()) != 0) {
        if (errno == ENOENT || errno == ENOTDIR || errno == EACCES) raise_error(Error::DirectoryDoesNotExist);
        critical_error(errno, false);
    }
    current_ = launch_.drive;
    drive(current_).path = launch_.path;
}

void Disk::raise_fault(DiskFault fault) const {
    // The cases need no break because raise_error does not return.
    switch (fault) {
        case DiskFault::NotADisk: raise_error(Error::SystemError);
        case DiskFault::WriteProtected: raise_error(Error::WriteProtected);
        case DiskFault::NotReady:
            // While the silent flag is set the operation is given up here, before the error can be
            // raised.
            if (silent_not_ready_) restart_ready();
            raise_error(Error::DriveNotReady);
        case DiskFault::DiskFull: raise_error(Error::DiskFull);
        case DiskFault::DiskError: break;
    }
    raise_error(Error::DiskError);
}

void Disk::critical_error(int error_number, bool writing) const {
    raise_fault(classify_host_failure(error_number, writing));
}

}  // namespace zel
