#pragma once
// Little-endian fields in byte buffers: the byte order of every file the
// programs read and write (worksheets, driver files, DIF and dBASE headers),
// of the reference words and numbers inside formula code, and of the block
// headers and links the arena and the formula records keep. The functions
// are inline and constexpr: the evaluator and the cell store read fields
// with them on their hottest paths.
#include <bit>
#include <cstdint>

namespace zel {

constexpr std::uint16_t get_u16(const std::uint8_t* p) {
    return static_cast<std::uint16_t>(p[0] | (p[1] << 8));
}
constexpr std::int16_t get_i16(const std::uint8_t* p) { return static_cast<std::int16_t>(get_u16(p)); }
constexpr void put_u16(std::uint8_t* p, std::uint16_t v) {
    p[0] = static_cast<std::uint8_t>(v);
    p[1] = static_cast<std::uint8_t>(v >> 8);
}

// A three-byte field (the formula records' links): the low 24 bits of v.
constexpr std::uint32_t get_u24(const std::uint8_t* p) {
    return get_u16(p) | (static_cast<std::uint32_t>(p[2]) << 16);
}
constexpr void put_u24(std::uint8_t* p, std::uint32_t v) {
    put_u16(p, static_cast<std::uint16_t>(v));
    p[2] = static_cast<std::uint8_t>(v >> 16);
}

constexpr std::uint32_t get_u32(const std::uint8_t* p) {
    return static_cast<std::uint32_t>(p[0]) | (static_cast<std::uint32_t>(p[1]) << 8) |
           (static_cast<std::uint32_t>(p[2]) << 16) | (static_cast<std::uint32_t>(p[3]) << 24);
}
constexpr void put_u32(std::uint8_t* p, std::uint32_t v) {
    put_u16(p, static_cast<std::uint16_t>(v));
    put_u16(p + 2, static_cast<std::uint16_t>(v >> 16));
}

// Eight bytes: the bit pattern of a number in formula code and in cell
// records. Built from two 32-bit halves, which the compiler turns into one
// load or store (a loop over the eight bytes stays a loop at -O2).
constexpr std::uint64_t get_u64(const std::uint8_t* p) {
    return get_u32(p) | (static_cast<std::uint64_t>(get_u32(p + 4)) << 32);
}
constexpr void put_u64(std::uint8_t* p, std::uint64_t v) {
    put_u32(p, static_cast<std::uint32_t>(v));
    put_u32(p + 4, static_cast<std::uint32_t>(v >> 32));
}
constexpr double get_f64(const std::uint8_t* p) { return std::bit_cast<double>(get_u64(p)); }
constexpr void put_f64(std::uint8_t* p, double v) { put_u64(p, std::bit_cast<std::uint64_t>(v)); }

}  // namespace zel
