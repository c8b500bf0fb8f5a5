/*
 * Serves bytes from a span held in memory.
 */
#include "files/byte_stream.h"

#include <cstring>

#include "base/restart.h"

namespace zel {

void MemorySource::read_exact(std::uint8_t* buf, std::size_t n) {
    // Subtracting cannot wrap, because pos_ never passes the size; adding n to pos_ could.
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

}  // namespace zel
