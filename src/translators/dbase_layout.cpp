/*
 * Moves header values one by one between structs and the fixed byte offsets of the file, so struct
 * padding and the host's byte order never reach the disk. encode_header builds a complete header
 * from put_head and put_field; for the way back, count_fields tells how many descriptors are worth
 * passing to get_field.
 */
#include "translators/dbase_layout.h"

#include <cstring>

#include "base/byte_order.h"

namespace zel::translators::dbase {

std::string Field::name_text() const {
    // The size bound is what stops a name that fills all 11 bytes without a NUL.
    std::size_t n = 0;
    while (n < kNameSize && name[n] != '\0') ++n;
    return std::string(name.data(), n);
}

void put_head(std::uint8_t* p, const Head& h) {
    p[kAtVersion] = h.version;
    put_u16(p + kAtRecords, h.records);
    p[kAtMonth] = h.month;
    p[kAtDay] = h.day;
    p[kAtYear] = h.year;
    put_u16(p + kAtRecordLength, h.record_length);
}

Head get_head(const std::uint8_t* p) {
    Head h;
    h.version = p[kAtVersion];
    h.records = get_u16(p + kAtRecords);
    h.month = p[kAtMonth];
    h.day = p[kAtDay];
    h.year = p[kAtYear];
    h.record_length = get_u16(p + kAtRecordLength);
    return h;
}

void put_field(std::uint8_t* p, const Field& f) {
    std::memcpy(p + kAtName, f.name.data(), kNameSize);
    p[kAtType] = static_cast<std::uint8_t>(f.type);
    p[kAtLength] = f.length;
    put_u16(p + kAtAddress, f.address);
    p[kAtDecimals] = f.decimals;
}

Field get_field(const std::uint8_t* p) {
    Field f;
    std::memcpy(f.name.data(), p + kAtName, kNameSize);
    f.type = static_cast<char>(p[kAtType]);
    f.length = p[kAtLength];
    f.address = get_u16(p + kAtAddress);
    f.decimals = p[kAtDecimals];
    return f;
}

std::array<std::uint8_t, kHeaderSize> encode_header(const Head& head, const Fields& fields, int terminated) {
    std::array<std::uint8_t, kHeaderSize> b{};
    put_head(b.data(), head);
    for (std::size_t i = 0; i < kMaxFields; ++i) put_field(b.data() + kHeadSize + i * kFieldSize, fields[i]);
    // Set after the descriptors, because the mark overwrites the first name byte of the next one:
    // 3 puts it at 8 + 3 * 16 = 56. A full table of 32 puts it at 520, the header's last byte.
    if (terminated >= 0 && static_cast<std::size_t>(terminated) <= kMaxFields)
        b[kHeadSize + static_cast<std::size_t>(terminated) * kFieldSize] = kFieldsEnd;
    return b;
}

int count_fields(std::span<const std::uint8_t, kFieldsSize> descriptors) {
    int n = 0;
    while (static_cast<std::size_t>(n) < kMaxFields && descriptors[static_cast<std::size_t>(n) * kFieldSize] != kFieldsEnd)
        ++n;
    return n;
}

}  // namespace zel::translators::dbase
