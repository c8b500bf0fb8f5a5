#pragma once
// File kinds and disk file names: a name as the user types it becomes a
// drive, an 8-character name field and the kind's extension, and then a
// file in that drive's current directory on the host. Host names are
// matched without regard to case; new files get upper-case names.
#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace zel {

class Disk;

enum class FileKind : std::uint8_t { Print, Worksheet, Picture, Configuration };

// The kinds' extensions, three letters each, in the order of FileKind.
inline constexpr std::string_view kFileKindExtensions = "PRNWKSPICCNF";

constexpr std::string_view file_extension(FileKind kind) {
    return kFileKindExtensions.substr(static_cast<std::size_t>(kind) * 3, 3);
}

inline constexpr std::size_t kNameFieldSize = 8;
// Drive letters a file name may carry (a directory may also name P:).
inline constexpr char kLastFileDrive = 'O';

struct DiskName {
    char drive = 'C';                      // 'A'..'P'
    std::array<char, kNameFieldSize> field{' ', ' ', ' ', ' ', ' ', ' ', ' ', ' '};  // upper case, blank padded, ? = any
    FileKind kind = FileKind::Worksheet;

    // The field up to its first blank: "BUDGET".
    std::string base() const;
    // "BUDGET.WKS".
    std::string file_name() const;
    // The field as an 8-character string.
    std::string field_text() const { return std::string(field.data(), field.size()); }
    bool has_wildcards() const;
    // True when a host directory entry is a file of this name (or pattern):
    // its name is up to 8 letters, digits or underscores, a period and the
    // kind's extension, compared without regard to case.
    bool matches(std::string_view host_name) const;
};

// Turns a typed name into a disk name. A drive letter and colon at the
// start select the drive (A..O, else "Illegal disk name"); otherwise
// `current_drive`. Up to 8 characters fill the field, upper-cased; `*`
// fills the rest with `?` and ends the name; characters after the eighth
// are ignored; anything but a letter, digit, `?` or `_` (a period included)
// is "Illegal character in filename", and so is a name with no characters.
DiskName parse_disk_name(std::string_view typed, FileKind kind, char current_drive);

// A disk name looked up on the host.
struct HostFile {
    std::string path;    // the existing file, or where a new one goes (upper-case name)
    bool exists = false; // a regular file of that name is there
};

// Looks the name up in its drive's current directory. A pattern finds the
// first matching file in search order. An unmapped or unreachable drive is
// "drive not ready".
HostFile locate_file(const Disk& disk, const DiskName& name);

// Directory search over a drive's current directory. Lists only regular
// files whose names fit the 8-character field and the kind's extension,
// each once, upper-cased, in name order.
class DirectorySearch {
public:
    explicit DirectorySearch(const Disk& disk) : disk_(disk) {}

    // The first matching name field (8 characters, blank padded), or nothing.
    std::optional<std::string> file_find_first(const DiskName& pattern);
    // The same for a typed pattern ("*", "b:bud*").
    std::optional<std::string> file_find_first(FileKind kind, std::string_view typed);
    // The next name of the search begun by file_find_first, or nothing.
    std::optional<std::string> file_find_next();

private:
    const Disk& disk_;
    std::vector<std::string> found_;
    std::size_t next_ = 0;
};

// Every matching name field of the directory, in search order.
std::vector<std::string> list_matching_names(const Disk& disk, const DiskName& pattern);

}  // namespace zel
