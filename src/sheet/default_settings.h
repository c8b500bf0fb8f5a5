#pragma once
// The default settings: the printer interface, the default print layout and
// the startup directory. The configuration file keeps them; a worksheet
// erase takes its print settings from them.
#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace zel {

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

}  // namespace zel
