#pragma once
// The default settings (printer interface and default print layout, and the
// startup directory) and the configuration file ZEL.CNF that keeps them.
// The file uses the worksheet file's record framing with types of its own.
#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "files/byte_stream.h"

namespace zel {

class Disk;
class OpenFile;

inline constexpr std::size_t kSetupStringField = 40;       // at most 39 characters
inline constexpr std::size_t kStartupDirectoryField = 70;  // at most 69 characters

struct DefaultSettings {
    std::uint16_t printer_interface = 0;  // 0 parallel, 1 serial, 2 second parallel, 3 second serial
    std::uint16_t baud_index = 0;         // 0..8: 110, 150, 300, 600, 1200, 2400, 4800, 9600, 19200 baud
    std::uint16_t left_margin = 4;        // 0..240
    std::uint16_t right_margin = 76;      // 0..240
    std::uint16_t top_margin = 2;         // 0..10 lines
    std::uint16_t bottom_margin = 2;      // 0..10 lines
    std::uint16_t page_length = 66;       // 20..100 lines
    std::uint8_t auto_line_feed = 0;      // 0 no, 255 yes
    std::uint8_t wait_end_of_page = 0;    // 0 no, 255 yes
    std::array<char, kSetupStringField> setup_string{};                // NUL-terminated
    std::array<char, kStartupDirectoryField> startup_directory{'B', ':', '\\'};  // NUL-terminated

    friend bool operator==(const DefaultSettings&, const DefaultSettings&) = default;
};

// The text of a NUL-terminated field, and storing a text into one (cut to
// the field's size less its terminator; the rest of the field zeroed).
template <std::size_t N>
std::string field_text(const std::array<char, N>& field) {
    std::size_t n = 0;
    while (n < N && field[n]) ++n;
    return std::string(field.data(), n);
}
template <std::size_t N>
void set_field_text(std::array<char, N>& field, std::string_view text) {
    field.fill('\0');
    const std::size_t n = text.size() < N - 1 ? text.size() : N - 1;
    for (std::size_t i = 0; i < n; ++i) field[i] = text[i];
}

// Reads configuration records into `settings`: the first record must be of
// type 0 ("Illegal file format") holding the version bytes 01 08 ("Missing
// or illegal configuration file"); a record of a known type replaces at most
// its setting's bytes (a shorter one only its first bytes); other types are
// passed over; type 1 ends. A value outside its setting's range reads as the
// built-in value and text fields always keep their terminator. On an error
// the settings read so far keep their new values.
void read_configuration(ByteSource& in, DefaultSettings& settings);

// Reads ZEL.CNF from the current directory of the current drive and closes
// it. Returns false, changing nothing, when there is no such file: the
// caller then goes to the built-in startup directory and reports the error.
bool read_configuration(OpenFile& file, const Disk& disk, DefaultSettings& settings);

// The records of the file, in the order they are written, without the finish.
void write_configuration_records(ByteSink& out, const DefaultSettings& settings);

// Writes ZEL.CNF in the launch directory (replacing an old one only once
// it is complete) and then returns to the directory that was current. On an
// error the current directory is the launch directory.
void write_configuration(OpenFile& file, Disk& disk, const DefaultSettings& settings);

// The exact bytes of a finished ZEL.CNF: the records, 0x1A, zeros to a
// multiple of 128 bytes.
std::vector<std::uint8_t> configuration_file_bytes(const DefaultSettings& settings);

}  // namespace zel
