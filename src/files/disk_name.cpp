/*
 * Turns typed names into a drive, a padded name field and a kind, and finds the host files that
 * fit them. Parsing and matching work on upper-case letters, so case on the host does not matter.
 * A plain name is looked up directly, while a pattern goes through a sorted scan of the directory.
 * DirectorySearch keeps the whole result of its first call and then hands it out by index, so
 * later changes in the directory do not disturb a search under way.
 */
#include "files/disk_name.h"

#include <dirent.h>
#include <sys/stat.h>

#include <algorithm>
#include <cerrno>

#include "base/ascii.h"
#include "base/restart.h"
#include "platform/disk.h"

namespace zel {

namespace {

bool name_character(char c) {
    return is_ascii_letter(c) || is_ascii_digit(c) || c == '_';
}

// stat follows symbolic links, so a link to a regular file counts as one; a failed stat counts as
// no file.
bool is_regular_file(const std::string& path) {
    struct stat st {};
    return stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

struct Entry {
    std::string field;      // upper case, blank padded
    std::string host_name;  // as on the host
};

// The directory's files that match the pattern, by name field and then by
// host name, so that one name among case variants is always the one taken.
std::vector<Entry> matching_entries(const Disk& disk, const DiskName& pattern, std::string& dir) {
    dir = disk.host_directory(pattern.drive);
    std::vector<Entry> out;
    DIR* d = opendir(dir.c_str());
    if (!d) {
        // A directory that is missing or may not be read gives an empty list; other failures go to
        // critical_error.
        if (errno == ENOENT || errno == ENOTDIR || errno == EACCES || errno == EPERM) return out;
        disk.critical_error(errno, false);
    }
    errno = 0;
    while (const dirent* e = readdir(d)) {
        std::string_view name = e->d_name;
        if (!pattern.matches(name)) continue;
        // The entry type saves a stat for ordinary files. Links, and file systems that report no
        // type, need the full check.
        if (e->d_type != DT_REG && !is_regular_file(join_host_path(dir, name))) continue;
        Entry entry;
        entry.host_name = name;
        entry.field.assign(kNameFieldSize, ' ');
        // Stays inside the field because matches has already refused names with more than eight
        // characters before the period.
        for (std::size_t i = 0; i < name.size() && name[i] != '.'; ++i) entry.field[i] = ascii_upper(name[i]);
        out.push_back(std::move(entry));
    }
    closedir(d);
    std::sort(out.begin(), out.end(), [](const Entry& a, const Entry& b) {
        return a.field != b.field ? a.field < b.field : a.host_name < b.host_name;
    });
    return out;
}

}  // namespace

std::string DiskName::base() const {
    std::string out;
    for (char c : field) {
        if (c == ' ') break;
        out += c;
    }
    return out;
}

std::string DiskName::file_name() const {
    std::string out = base();
    out += '.';
    out += file_extension(kind);
    return out;
}

bool DiskName::has_wildcards() const { return std::find(field.begin(), field.end(), '?') != field.end(); }

bool DiskName::matches(std::string_view host_name) const {
    // Splits at the first period, so "A.B.WKS" has the extension "B.WKS" and fails on its length.
    const std::size_t dot = host_name.find('.');
    if (dot == std::string_view::npos || dot == 0 || dot > kNameFieldSize) return false;
    const std::string_view ext = host_name.substr(dot + 1);
    const std::string_view want = file_extension(kind);
    if (ext.size() != want.size()) return false;
    for (std::size_t i = 0; i < ext.size(); ++i)
        if (ascii_upper(ext[i]) != want[i]) return false;
    for (std::size_t i = 0; i < kNameFieldSize; ++i) {
        const char c = i < dot ? host_name[i] : ' ';
        if (i < dot && !name_character(c)) return false;
        if (field[i] != '?' && field[i] != ascii_upper(c)) return false;
    }
    return true;
}

DiskName parse_disk_name(std::string_view typed, FileKind kind, char current_drive) {
    DiskName name;
    name.kind = kind;
    name.drive = current_drive;
    if (typed.size() >= 2 && typed[1] == ':') {
        const char drive = ascii_upper(typed[0]);
        if (drive < 'A' || drive > kLastFileDrive) raise_error(Error::IllegalDiskName);
        name.drive = drive;
        typed.remove_prefix(2);
    }
    std::size_t filled = 0;
    for (char c : typed) {
        // Leaves before the character is checked, so even an illegal ninth character passes:
        // "ABCDEFGH.WKS" gives ABCDEFGH.
        if (filled == kNameFieldSize) break;
        if (c == '*') {
            while (filled < kNameFieldSize) name.field[filled++] = '?';
            break;
        }
        if (!name_character(c) && c != '?') raise_error(Error::IllegalFilenameChar);
        name.field[filled++] = ascii_upper(c);
    }
    // Reached with nothing filled for an empty name and for a bare drive such as "B:".
    if (filled == 0) raise_error(Error::IllegalFilenameChar);
    return name;
}

HostFile locate_file(const Disk& disk, const DiskName& name) {
    const std::string dir = disk.host_directory(name.drive);
    const std::string upper = name.file_name();
    if (!name.has_wildcards()) {
        const std::string exact = join_host_path(dir, upper);
        // The upper-case name wins when case variants exist; only without it is the directory
        // searched ignoring case.
        if (is_regular_file(exact)) return {exact, true};
        const std::string real = find_entry_ignoring_case(dir, upper, false);
        if (!real.empty()) return {join_host_path(dir, real), true};
        return {exact, false};
    }
    std::string searched;
    const std::vector<Entry> found = matching_entries(disk, name, searched);
    if (found.empty()) return {join_host_path(dir, upper), false};
    return {join_host_path(dir, found.front().host_name), true};
}

std::vector<std::string> list_matching_names(const Disk& disk, const DiskName& pattern) {
    std::string dir;
    std::vector<std::string> names;
    // Case variants of a name have equal fields and are neighbours after the sort, so comparing
    // with the last name kept is enough to list each once.
    for (Entry& e : matching_entries(disk, pattern, dir))
        if (names.empty() || names.back() != e.field) names.push_back(std::move(e.field));
    return names;
}

std::optional<std::string> DirectorySearch::file_find_first(const DiskName& pattern) {
    found_ = list_matching_names(disk_, pattern);
    next_ = 0;
    return file_find_next();
}

std::optional<std::string> DirectorySearch::file_find_first(FileKind kind, std::string_view typed) {
    return file_find_first(parse_disk_name(typed, kind, disk_.current_drive()));
}

std::optional<std::string> DirectorySearch::file_find_next() {
    // Once the list is used up, further calls keep returning nothing until a new search resets the
    // index.
    if (next_ >= found_.size()) return std::nullopt;
    return found_[next_++];
}

}  // namespace zel
