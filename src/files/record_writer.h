#pragma once
// Records written straight into one buffer: each record's head and data are
// put in place at the buffer's end, and the buffer goes to the sink in large
// pieces, when it is full and when the writing is done. A file of many
// small records then costs one pass over its bytes and a few large writes,
// not two writes (with their copies) a record.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <memory>

#include "base/byte_order.h"
#include "files/byte_stream.h"
#include "files/record_types.h"

namespace zel {

class RecordWriter {
public:
    explicit RecordWriter(ByteSink& out)
        : out_(out), buf_(std::make_unique_for_overwrite<std::uint8_t[]>(kBufferSize)) {}
    RecordWriter(const RecordWriter&) = delete;
    RecordWriter& operator=(const RecordWriter&) = delete;

    // A record of that type with `length` data bytes: its head is written
    // and the data bytes, to be filled in place, are returned.
    std::uint8_t* record(std::uint16_t type, std::uint16_t length) {
        if (kBufferSize - used_ < rec::kHeadSize + length) flush();
        std::uint8_t* p = buf_.get() + used_;
        put_u16(p, type);
        put_u16(p + 2, length);
        used_ += rec::kHeadSize + length;
        return p + rec::kHeadSize;
    }

    // A whole record from its data.
    void write(std::uint16_t type, const void* data, std::uint16_t length) {
        std::uint8_t* p = record(type, length);
        if (length) std::memcpy(p, data, length);
    }

    // Hands what the buffer holds to the sink (whose errors are raised
    // here). Whoever writes calls it at the end: the records not handed
    // over are dropped with the writer.
    void flush() {
        if (used_ == 0) return;
        const std::size_t n = used_;
        used_ = 0;
        out_.write(buf_.get(), n);
    }

private:
    // Larger than the largest record (4 + 65535 bytes).
    static constexpr std::size_t kBufferSize = 256 * 1024;

    ByteSink& out_;
    std::unique_ptr<std::uint8_t[]> buf_;
    std::size_t used_ = 0;
};

}  // namespace zel
