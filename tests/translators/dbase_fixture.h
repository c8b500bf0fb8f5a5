#pragma once
// Test helper: dBASE II files built byte by byte.
#include <cstdint>
#include <string>
#include <vector>

namespace zel::translators::testing {

struct DbfField {
    std::string name;   // up to 11 bytes
    char type;
    int length;
    int decimals = 0;
};

// A file with the given fields and records (each record's text is its
// deletion flag and its fields, padded or cut to the record length), the
// record count `count` (or the number of records), and the end byte.
inline std::vector<std::uint8_t> dbf_file(const std::vector<DbfField>& fields, const std::vector<std::string>& records,
                                          int count = -1, int record_length = -1) {
    std::vector<std::uint8_t> b(521, 0);
    int length = 1;
    for (const DbfField& f : fields) length += f.length;
    if (record_length < 0) record_length = length;
    if (count < 0) count = static_cast<int>(records.size());
    b[0] = 2;
    b[1] = static_cast<std::uint8_t>(count), b[2] = static_cast<std::uint8_t>(count >> 8);
    b[3] = 7, b[4] = 15, b[5] = 99;
    b[6] = static_cast<std::uint8_t>(record_length), b[7] = static_cast<std::uint8_t>(record_length >> 8);
    for (std::size_t i = 0; i < fields.size(); ++i) {
        std::uint8_t* d = &b[8 + 16 * i];
        std::copy(fields[i].name.begin(), fields[i].name.end(), d);
        d[11] = static_cast<std::uint8_t>(fields[i].type);
        d[12] = static_cast<std::uint8_t>(fields[i].length);
        d[15] = static_cast<std::uint8_t>(fields[i].decimals);
    }
    if (fields.size() < 32) b[8 + 16 * fields.size()] = 0x0D;
    for (std::string r : records) {
        r.resize(static_cast<std::size_t>(record_length), ' ');
        b.insert(b.end(), r.begin(), r.end());
    }
    b.push_back(0x1A);
    return b;
}

}  // namespace zel::translators::testing
