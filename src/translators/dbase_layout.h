#pragma once
// The dBASE II database file, written by ketrin and read by lumbra.
//
// A 521-byte header (8-byte head, 32 field descriptors of 16 bytes, one
// byte), the records one after another, then a byte 0x1A. All integers are
// little-endian.
#include <array>
#include <cstdint>
#include <span>
#include <string>

namespace zel::translators::dbase {

inline constexpr std::size_t kHeaderSize = 521;
inline constexpr std::size_t kHeadSize = 8;
inline constexpr std::size_t kFieldSize = 16;
inline constexpr std::size_t kMaxFields = 32;
inline constexpr std::size_t kFieldsSize = kFieldSize * kMaxFields;   // 512
inline constexpr std::size_t kNameSize = 11;       // 10 characters and a NUL
inline constexpr std::size_t kNameChars = 10;
inline constexpr std::uint8_t kVersion = 2;
inline constexpr std::uint8_t kFieldsEnd = 0x0D;   // first byte after the last descriptor in use
inline constexpr std::uint8_t kFileEnd = 0x1A;
inline constexpr std::uint8_t kLive = ' ';         // deletion flag of a record in use

// Offsets in the head.
inline constexpr std::size_t kAtVersion = 0, kAtRecords = 1, kAtMonth = 3, kAtDay = 4, kAtYear = 5,
                             kAtRecordLength = 6;
// Offsets in a field descriptor.
inline constexpr std::size_t kAtName = 0, kAtType = 11, kAtLength = 12, kAtAddress = 13, kAtDecimals = 15;

struct Head {
    std::uint8_t version = 0;
    std::uint16_t records = 0;
    std::uint8_t month = 0, day = 0, year = 0;   // year − 1900
    std::uint16_t record_length = 0;
};

struct Field {
    std::array<char, kNameSize> name{};   // NUL-terminated when shorter than 11
    char type = 'C';
    std::uint8_t length = 0;
    std::uint16_t address = 0;
    std::uint8_t decimals = 0;
    // The name up to its NUL (at most 11 characters).
    std::string name_text() const;
};

using Fields = std::array<Field, kMaxFields>;

void put_head(std::uint8_t* p, const Head& h);
Head get_head(const std::uint8_t* p);
void put_field(std::uint8_t* p, const Field& f);
Field get_field(const std::uint8_t* p);

// The whole header: head, the 32 descriptors, and the 0x0D after the first
// `terminated` descriptors (none when `terminated` is negative).
std::array<std::uint8_t, kHeaderSize> encode_header(const Head& head, const Fields& fields, int terminated);

// The number of fields in use: the descriptors before the first one whose
// first byte is 0x0D, at most 32.
int count_fields(std::span<const std::uint8_t, kFieldsSize> descriptors);

}  // namespace zel::translators::dbase
