/*
 * Feeds hand-made record streams to both ways of reading them. read_records is driven by a table
 * of rules, copies data to the places the rules name, calls their functions and raises an error on
 * damage, while RecordReader is pulled by its caller and answers with a status. A record is a
 * 16-bit type and a 16-bit length, low byte first, then the data. A caller of RecordReader reads a
 * head, then its data, then the next head. The last test covers the byte helpers underneath.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "base/restart.h"
#include "files/record_reader.h"
#include "support/raised.h"

namespace zel {
namespace {

using testing::error_of;

// Entries need at least two bytes, the type; the length is worked out from the rest. {5, 0, 9}
// becomes the bytes 5, 0, 1, 0, 9.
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
    // The rules point into this object and their functions capture it, so a Reader must outlive
    // its table and stay where it is meanwhile. A rule gives the type, the destination, the most
    // bytes to keep and a function told how many were kept. Stop from type 1 ends the reading.
    std::vector<RecordRule> table() {
        return {
            {0, begin, 2, nullptr},
            {5, small, 3, [this](std::size_t k) { small_kept = k; ++small_seen; return RecordStep::GoOn; }},
            {1, nullptr, 0, [this](std::size_t) { ended = true; return RecordStep::Stop; }},
        };
    }
};

TEST(RecordReader, KeepsAtMostMaxAndSkipsTheRest) {
    // The first type 5 record has five data bytes for three places. The second has one, which
    // replaces the 1 and leaves the 2 and 3 of the record before.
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
    // Reading stops right behind the end record, so the position is one short of the size and the
    // extra byte is still unread.
    EXPECT_EQ(src.position(), bytes.size() - 1);
}

TEST(RecordReader, UnknownTypesArePassedOver) {
    // The unknown records carry three bytes, none and one. Reaching the end record shows that
    // their lengths were used to step over them.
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
    // Error 8 stands for input that ends too early, 19 for a stream that starts with the wrong
    // record. The end rule's function must not run in either case, even where an end record is
    // present further on.
    for (auto& c : cases) {
        Reader r;
        MemorySource src(c.bytes);
        auto t = r.table();
        EXPECT_EQ(error_of([&] { read_records(src, t); }), c.error) << c.what;
        EXPECT_FALSE(r.ended) << c.what;
    }
}

// An input that ends quietly, as a translator's does: reads come short.
class SpanInput final : public RecordInput {
public:
    explicit SpanInput(std::vector<std::uint8_t> bytes) : bytes_(std::move(bytes)) {}
    // Gives what is left when asked for more and says how much that was. The clamp also keeps pos_
    // from passing the end, so the subtraction cannot wrap.
    std::size_t read(std::uint8_t* buf, std::size_t n) override {
        n = std::min(n, bytes_.size() - pos_);
        std::copy_n(bytes_.begin() + static_cast<std::ptrdiff_t>(pos_), n, buf);
        pos_ += n;
        return n;
    }
    std::size_t skip(std::size_t n) override {
        n = std::min(n, bytes_.size() - pos_);
        pos_ += n;
        return n;
    }

private:
    std::vector<std::uint8_t> bytes_;
    std::size_t pos_ = 0;
};

TEST(RecordReader, PullsRecordsOneAtATime) {
    SpanInput in(records({{0, 0, 4, 4}, {5, 0, 1, 2, 3, 4, 5}, {200, 1}, {1, 0}}));
    RecordReader r(in);
    using S = RecordReader::Status;

    ASSERT_EQ(r.read_head(), S::Ok);
    EXPECT_EQ(r.type(), 0);
    EXPECT_EQ(r.length(), 2);
    ASSERT_EQ(r.read_data(), S::Ok);
    EXPECT_EQ(std::vector<std::uint8_t>(r.data().begin(), r.data().end()), (std::vector<std::uint8_t>{4, 4}));

    // Part of the data kept, the rest passed over.
    ASSERT_EQ(r.read_head(), S::Ok);
    // A head takes 4 bytes. The records start at 0, 4 + 2 = 6, 6 + 4 + 5 = 15 and 15 + 4 = 19, and
    // the input ends at 19 + 4 = 23.
    EXPECT_EQ(r.record_start(), 6u);
    std::uint8_t two[2] = {};
    ASSERT_EQ(r.read_data(two, sizeof two), S::Ok);
    EXPECT_EQ(two[0], 1);
    EXPECT_EQ(two[1], 2);

    ASSERT_EQ(r.read_head(), S::Ok);
    // The type bytes are 200 and 1, low byte first: 200 + 256 = 456.
    EXPECT_EQ(r.type(), 456);
    EXPECT_EQ(r.record_start(), 15u);
    ASSERT_EQ(r.read_data(nullptr, 0), S::Ok);   // empty data

    ASSERT_EQ(r.read_head(), S::Ok);
    EXPECT_EQ(r.type(), 1);
    ASSERT_EQ(r.read_data(), S::Ok);
    EXPECT_TRUE(r.data().empty());
    // An input that ends between two records answers just as one that ends inside a type.
    // record_start then gives the place where the next record would have begun.
    EXPECT_EQ(r.read_head(), S::EndInType);
    EXPECT_EQ(r.record_start(), 23u);
}

TEST(RecordReader, TellsWhereTheInputEnded) {
    using S = RecordReader::Status;
    struct Case {
        const char* what;
        std::vector<std::uint8_t> bytes;
        S head, data;   // what read_head and then read_data (all, or the first byte) answer
    } cases[] = {
        {"empty", {}, S::EndInType, S::Ok},
        {"one byte of the type", {6}, S::EndInType, S::Ok},
        {"the type only", {6, 0}, S::EndInLength, S::Ok},
        {"one byte of the length", {6, 0, 8}, S::EndInLength, S::Ok},
        {"part of the data", {6, 0, 8, 0, 1, 2}, S::Ok, S::EndInData},
        {"whole", {6, 0, 2, 0, 1, 2}, S::Ok, S::Ok},
    };
    for (const Case& c : cases) {
        // Taking the data whole and keeping one byte of it are separate calls, and both must
        // notice that data was cut off.
        for (const bool whole : {true, false}) {
            SpanInput in(c.bytes);
            RecordReader r(in);
            EXPECT_EQ(r.read_head(), c.head) << c.what;
            EXPECT_EQ(r.record_start(), 0u) << c.what;
            if (c.head != S::Ok) continue;
            std::uint8_t first = 0;
            EXPECT_EQ(whole ? r.read_data() : r.read_data(&first, 1), c.data) << c.what << (whole ? "" : ", kept in part");
        }
    }
}

TEST(ByteStream, LittleEndianFields) {
    std::uint8_t b[8];
    put_u16(b, 0x1234);
    EXPECT_EQ(b[0], 0x34);
    EXPECT_EQ(get_i16(b), 0x1234);
    put_f64(b, 1.0);
    // 1.0 as an IEEE double is 0x3FF0000000000000, so its top two bytes, 3F and F0, end up last.
    EXPECT_EQ(b[7], 0x3F);
    EXPECT_EQ(b[6], 0xF0);
    EXPECT_EQ(get_f64(b), 1.0);
}

}  // namespace
}  // namespace zel
