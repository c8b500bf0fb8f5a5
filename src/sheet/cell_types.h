#pragma once
// Plain value types shared by every part of the worksheet model.
#include <cstddef>
#include <cstdint>
#include <string>

namespace zel {

inline constexpr int kColumns = 256;   // A .. IV
inline constexpr int kRows = 2048;     // 1 .. 2048
inline constexpr std::uint16_t kUnset = 0xFFFF;  // first column of an unset settings range

struct CellAddr {
    std::uint16_t col = 0;  // 0 .. 255
    std::uint16_t row = 0;  // 0 .. 2047
    friend bool operator==(const CellAddr&, const CellAddr&) = default;
};

// Both corners included. Settings ranges are kept normalised; a settings
// range whose c1 is kUnset is unset.
struct Range {
    std::uint16_t c1 = kUnset, r1 = 0, c2 = kUnset, r2 = 0;
    friend bool operator==(const Range&, const Range&) = default;
    bool is_set() const { return c1 != kUnset; }
    static Range cell(CellAddr a) { return {a.col, a.row, a.col, a.row}; }
    static Range unset() { return {}; }
};

enum class CellKind : std::uint8_t {
    Blank = 0,
    Label = 1,
    Integer = 2,   // -32767..32767 kept in the entry itself
    Number = 3,    // 8-byte double
    Formula = 4,   // formula record
};

// Format byte: bit 7 protection, bits 6..4 group, bits 3..0 decimals/subformat.
namespace fmt {
inline constexpr std::uint8_t kProtected = 0x80;
inline constexpr std::uint8_t kDefault = 0xFF;        // protected, default format
inline constexpr std::uint8_t kDefaultLow = 0x7F;     // low seven bits of "default"
inline constexpr std::uint8_t kGeneral = 0x71;        // group 7, subformat 1
inline constexpr std::uint8_t group(std::uint8_t f) { return (f >> 4) & 7; }
inline constexpr std::uint8_t digits(std::uint8_t f) { return f & 15; }
inline constexpr bool is_default(std::uint8_t f) { return (f & 0x7F) == 0x7F; }
inline constexpr bool is_protected(std::uint8_t f) { return (f & 0x80) != 0; }
enum Group : std::uint8_t { Fixed = 0, Scientific = 1, Currency = 2, Percent = 3, Comma = 4, Special = 7 };
enum Special : std::uint8_t { PlusMinus = 0, General = 1, D1 = 2, D2 = 3, D3 = 4, Text = 5, DefaultSub = 15 };
// The format byte of a group and its decimals (or, in group 7, its special
// format), protection bit set as a new cell has it.
inline constexpr std::uint8_t cell_format(std::uint8_t group, std::uint8_t low) {
    return static_cast<std::uint8_t>(kProtected | (group & 7) << 4 | (low & 15));
}
}  // namespace fmt

inline constexpr char kPrefixLeft = '\'';
inline constexpr char kPrefixRight = '"';
inline constexpr char kPrefixCentre = '^';
inline constexpr char kPrefixRepeat = '\\';
inline constexpr bool is_label_prefix(char c) {
    return c == kPrefixLeft || c == kPrefixRight || c == kPrefixCentre || c == kPrefixRepeat;
}

// The longest label a cell keeps through a save and a retrieve: 240 typed
// characters and the prefix.
inline constexpr std::size_t kLabelMaxLength = 241;

// "A".."IV" for columns 0..255.
std::string column_letters(int col);
// "A1".."IV2048".
std::string address_text(CellAddr a);

}  // namespace zel
