#include "files/byte_stream.h"

#include <bit>
#include <cstring>

#include "app/restart.h"

namespace zel {

void MemorySource::read_exact(std::uint8_t* buf, std::size_t n) {
    if (n > data_.size() - pos_) {
        pos_ = data_.size();
        raise_error(Error::PartOfFileMissing);
    }
    if (n) std::memcpy(buf, data_.data() + pos_, n);
    pos_ += n;
}

void MemorySource::skip(std::size_t n) {
    if (n > data_.size() - pos_) {
        pos_ = data_.size();
        raise_error(Error::PartOfFileMissing);
    }
    pos_ += n;
}

double get_f64(const std::uint8_t* p) {
    std::uint64_t bits = 0;
    for (int i = 7; i >= 0; --i) bits = (bits << 8) | p[i];
    return std::bit_cast<double>(bits);
}

void put_f64(std::uint8_t* p, double v) {
    auto bits = std::bit_cast<std::uint64_t>(v);
    for (int i = 0; i < 8; ++i) p[i] = static_cast<std::uint8_t>(bits >> (8 * i));
}

}  // namespace zel
