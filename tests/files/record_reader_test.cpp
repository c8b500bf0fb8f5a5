#include <gtest/gtest.h>

#include <vector>

#include "base/restart.h"
#include "files/record_reader.h"
#include "support/raised.h"

namespace zel {
namespace {

using testing::error_of;

std::vector<std::uint8_t> records(std::initializer_list<std::vector<std::uint8_t>> recs) {
    VectorSink sink;
    for (const auto& r : recs) {
        // r: type lo, type hi, then data
        std::uint16_t type = static_cast<std::uint16_t>(r[0] | (r[1] << 8));
        write_record(sink, type, r.data() + 2, static_cast<std::uint16_t>(r.size() - 2));
    }
    return sink.bytes;
}


struct Reader {
    std::uint8_t begin[2] = {};
    std::uint8_t small[3] = {};
    std::size_t small_kept = 0;
    int small_seen = 0;
    bool ended = false;
    std::vector<RecordRule> table() {
        return {
            {0, begin, 2, nullptr},
            {5, small, 3, [this](std::size_t k) { small_kept = k; ++small_seen; return RecordStep::GoOn; }},
            {1, nullptr, 0, [this](std::size_t) { ended = true; return RecordStep::Stop; }},
        };
    }
};

TEST(RecordReader, KeepsAtMostMaxAndSkipsTheRest) {
    auto bytes = records({{0, 0, 4, 4}, {5, 0, 1, 2, 3, 4, 5}, {5, 0, 9}, {1, 0}});
    bytes.push_back(0x1A);  // never looked at
    Reader r;
    MemorySource src(bytes);
    auto t = r.table();
    read_records(src, t);
    EXPECT_TRUE(r.ended);
    EXPECT_EQ(r.begin[0], 4);
    EXPECT_EQ(r.small_seen, 2);
    EXPECT_EQ(r.small_kept, 1u);  // a shorter record replaces only its first bytes
    EXPECT_EQ(r.small[0], 9);
    EXPECT_EQ(r.small[1], 2);
    EXPECT_EQ(src.position(), bytes.size() - 1);
}

TEST(RecordReader, UnknownTypesArePassedOver) {
    auto bytes = records({{0, 0, 4, 4}, {200, 0, 1, 2, 3}, {0xFF, 0xFF}, {77, 0, 5}, {1, 0}});
    Reader r;
    MemorySource src(bytes);
    auto t = r.table();
    read_records(src, t);
    EXPECT_TRUE(r.ended);
    EXPECT_EQ(r.small_seen, 0);
}

TEST(RecordReader, DamagedInput) {
    struct Case {
        const char* what;
        std::vector<std::uint8_t> bytes;
        int error;
    } cases[] = {
        {"empty file", {}, 8},
        {"first record not a file begin", records({{5, 0, 1}, {1, 0}}), 19},
        {"ends inside a record head", {0, 0, 2}, 8},
        {"ends inside the data", {0, 0, 2, 0, 4}, 8},
        {"huge length past the end", {0, 0, 2, 0, 4, 4, 5, 0, 0xFF, 0xFF, 1, 2}, 8},
        {"no end record", records({{0, 0, 4, 4}, {5, 0, 1}}), 8},
    };
    for (auto& c : cases) {
        Reader r;
        MemorySource src(c.bytes);
        auto t = r.table();
        EXPECT_EQ(error_of([&] { read_records(src, t); }), c.error) << c.what;
        EXPECT_FALSE(r.ended) << c.what;
    }
}

TEST(ByteStream, LittleEndianFields) {
    std::uint8_t b[8];
    put_u16(b, 0x1234);
    EXPECT_EQ(b[0], 0x34);
    EXPECT_EQ(get_i16(b), 0x1234);
    put_f64(b, 1.0);
    EXPECT_EQ(b[7], 0x3F);
    EXPECT_EQ(b[6], 0xF0);
    EXPECT_EQ(get_f64(b), 1.0);
}

}  // namespace
}  // namespace zel
