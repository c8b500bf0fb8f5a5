#pragma once
// Byte streams that the record reader and writer work over. The spreadsheet's
// open file implements both; translators and tests use the memory forms.
#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

#include "base/byte_order.h"

namespace zel {

class ByteSource {
public:
    virtual ~ByteSource() = default;
    // Reads exactly n bytes or raises (the open file raises "Part of file is missing").
    virtual void read_exact(std::uint8_t* buf, std::size_t n) = 0;
    // Passes over n bytes, with the same failure as read_exact.
    virtual void skip(std::size_t n) = 0;
};

class ByteSink {
public:
    virtual ~ByteSink() = default;
    virtual void write(const std::uint8_t* buf, std::size_t n) = 0;
};

// Reads from a byte span; a read past its end raises "Part of file is missing".
class MemorySource final : public ByteSource {
public:
    explicit MemorySource(std::span<const std::uint8_t> data) : data_(data) {}
    void read_exact(std::uint8_t* buf, std::size_t n) override;
    void skip(std::size_t n) override;
    std::size_t position() const { return pos_; }
    bool at_end() const { return pos_ >= data_.size(); }

private:
    std::span<const std::uint8_t> data_;
    std::size_t pos_ = 0;
};

class VectorSink final : public ByteSink {
public:
    void write(const std::uint8_t* buf, std::size_t n) override { bytes.insert(bytes.end(), buf, buf + n); }
    std::vector<std::uint8_t> bytes;
};

}  // namespace zel
