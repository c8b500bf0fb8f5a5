#pragma once
// The one record reader. Every record is a 16-bit type, a 16-bit length and
// that many bytes of data. Two ways to read them, on the same head:
//   - read_records, driven by a table that says, for each record type it
//     accepts, where the data goes, how many bytes to keep and what to do
//     next: the spreadsheet's worksheet files and configuration file, over a
//     source that raises when it ends;
//   - RecordReader, one record at a time, telling where the input ended:
//     the translators' worksheet input, which may end anywhere.
#include <cstddef>
#include <cstdint>
#include <functional>
#include <span>
#include <vector>

#include "files/byte_stream.h"

namespace zel {

// Where the record reader takes its bytes from, front to back.
class RecordInput {
public:
    virtual ~RecordInput() = default;
    // Reads up to n bytes; fewer only when the input has ended.
    virtual std::size_t read(std::uint8_t* buf, std::size_t n) = 0;
    // Passes over up to n bytes; fewer only when the input has ended.
    virtual std::size_t skip(std::size_t n) = 0;
};

// The head of every record: its type and the length of the data after it.
struct RecordHead {
    std::uint16_t type;
    std::uint16_t length;
};
inline RecordHead record_head(const std::uint8_t* p) { return {get_u16(p), get_u16(p + 2)}; }

// Reads records one at a time: the head, then the data, telling where the
// input ended when it ends inside a record.
class RecordReader {
public:
    explicit RecordReader(RecordInput& in) : in_(in) {}
    enum class Status { Ok, EndInType, EndInLength, EndInData };

    // Reads the type and the length of the next record.
    Status read_head();
    // Reads the data of the record whose head was read last: min(length,
    // max) bytes into dest (which may be null when max is 0), passing over
    // the rest.
    Status read_data(std::uint8_t* dest, std::size_t max);
    // Reads all of that record's data into data().
    Status read_data();

    std::uint16_t type() const { return head_.type; }
    std::uint16_t length() const { return head_.length; }
    // The bytes taken before the head of the record read last: its position
    // in the input when the reader started at the input's start.
    std::uint64_t record_start() const { return record_start_; }
    // The bytes the last read_data() read.
    std::span<const std::uint8_t> data() const { return data_; }

private:
    RecordInput& in_;
    RecordHead head_{0, 0};
    std::uint64_t taken_ = 0;
    std::uint64_t record_start_ = 0;
    std::vector<std::uint8_t> data_;
};

enum class RecordStep { GoOn, Stop };

struct RecordRule {
    std::uint16_t type;
    std::uint8_t* dest;      // receives min(length, max) bytes; may be null when max is 0
    std::size_t max;
    // Runs after the data is in dest; gets the number of bytes kept. No
    // handler means "go on".
    std::function<RecordStep(std::size_t kept)> handler;
};

// Reads records until a handler answers Stop: the spreadsheet's reading,
// over a source that raises when it ends. The first record must be of
// type 0, else error 19 "Illegal file format". Types not in the table are
// passed over; data beyond a rule's maximum is read and dropped. A file that
// ends inside a record fails as the source does (the open file: error 8).
void read_records(ByteSource& in, std::span<const RecordRule> table);

// Writes one record: type, length, data.
void write_record(ByteSink& out, std::uint16_t type, const void* data, std::uint16_t length);

}  // namespace zel
