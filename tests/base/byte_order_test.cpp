/*
 * Checks the fixed-width readers and writers for fields of 2, 3, 4 and 8 bytes, low byte first.
 * check_round_trip reads each table row, writes the value back and compares the bytes; signed
 * words and doubles are checked apart, against fixed byte patterns.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <vector>

#include "base/byte_order.h"

namespace zel {

namespace {

// The readers run at compile time too (formula code constants use them).
constexpr std::array<std::uint8_t, 2> kWord{0x34, 0x12};
// This fails the build, not the test run, if get_u16 stops being usable at compile time.
static_assert(get_u16(kWord.data()) == 0x1234);

struct FieldCase {
    std::vector<std::uint8_t> bytes;  // low byte first
    std::uint64_t value;
};

// Every width reads low byte first, high bits included; writing the value
// back gives the same bytes and touches no byte beyond the field.
template <class Get, class Put>
void check_round_trip(const std::vector<FieldCase>& cases, Get get, Put put) {
    for (const FieldCase& c : cases) {
        SCOPED_TRACE(testing::Message() << "value 0x" << std::hex << c.value);
        EXPECT_EQ(static_cast<std::uint64_t>(get(c.bytes.data())), c.value);
        // The extra byte is a guard: a put_u24 that stored four bytes would change the 0xAA behind
        // its three.
        std::vector<std::uint8_t> out(c.bytes.size() + 1, 0xAA);
        put(out.data(), c.value);
        EXPECT_EQ(std::vector<std::uint8_t>(out.begin(), out.end() - 1), c.bytes);
        EXPECT_EQ(out.back(), 0xAA);
    }
}

}  // namespace

TEST(ByteOrder, FieldsReadAndWriteLowByteFirst) {
    // Values with the top bit set, such as 0x80FF, catch a reader that extends the sign: widened
    // to 64 bits, its result would no longer be equal. The lambda narrows the value to the type
    // the writer takes.
    check_round_trip({{{0x00, 0x00}, 0}, {{0x34, 0x12}, 0x1234}, {{0xFF, 0x80}, 0x80FF}, {{0xFF, 0xFF}, 0xFFFF}},
                     get_u16, [](std::uint8_t* p, std::uint64_t v) { put_u16(p, static_cast<std::uint16_t>(v)); });
    check_round_trip({{{0x56, 0x34, 0x12}, 0x123456}, {{0xFF, 0xFF, 0xFF}, 0xFFFFFF}, {{0x00, 0x00, 0x80}, 0x800000}},
                     get_u24, [](std::uint8_t* p, std::uint64_t v) { put_u24(p, static_cast<std::uint32_t>(v)); });
    check_round_trip({{{0x78, 0x56, 0x34, 0x12}, 0x12345678}, {{0x00, 0x00, 0x00, 0x80}, 0x80000000},
                      {{0xFF, 0xFF, 0xFF, 0xFF}, 0xFFFFFFFF}},
                     get_u32, [](std::uint8_t* p, std::uint64_t v) { put_u32(p, static_cast<std::uint32_t>(v)); });
    check_round_trip({{{0xEF, 0xCD, 0xAB, 0x89, 0x67, 0x45, 0x23, 0x01}, 0x0123456789ABCDEF},
                      {{0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x80}, 0x8000000000000000}},
                     get_u64, put_u64);
}

TEST(ByteOrder, SignedWordsAndNumbers) {
    const std::uint8_t minus_one[] = {0xFF, 0xFF}, lowest[] = {0x00, 0x80}, highest[] = {0xFF, 0x7F};
    EXPECT_EQ(get_i16(minus_one), -1);
    EXPECT_EQ(get_i16(lowest), -32768);
    EXPECT_EQ(get_i16(highest), 32767);

    // As IEEE 754 doubles, 1.0 is 0x3FF0000000000000 and -2.5 is 0xC004000000000000, so the sign
    // and exponent are in the last two bytes.
    const std::uint8_t one[] = {0, 0, 0, 0, 0, 0, 0xF0, 0x3F};
    const std::uint8_t minus_two_and_a_half[] = {0, 0, 0, 0, 0, 0, 0x04, 0xC0};
    EXPECT_EQ(get_f64(one), 1.0);
    EXPECT_EQ(get_f64(minus_two_and_a_half), -2.5);
    std::uint8_t out[8];
    put_f64(out, -2.5);
    EXPECT_TRUE(std::equal(out, out + 8, minus_two_and_a_half));
}

}  // namespace zel
