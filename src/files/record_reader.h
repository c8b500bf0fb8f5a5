#pragma once
// The one record reader: a table says, for each record type it accepts, where
// the data goes, how many bytes to keep and what to do next. Worksheet files
// and the configuration file are both read through it.
#include <cstddef>
#include <cstdint>
#include <functional>
#include <span>

#include "files/byte_stream.h"

namespace zel {

enum class RecordStep { GoOn, Stop };

struct RecordRule {
    std::uint16_t type;
    std::uint8_t* dest;      // receives min(length, max) bytes; may be null when max is 0
    std::size_t max;
    // Runs after the data is in dest; gets the number of bytes kept. No
    // handler means "go on".
    std::function<RecordStep(std::size_t kept)> handler;
};

// Reads records until a handler answers Stop. The first record must be of
// type 0, else error 19 "Illegal file format". Types not in the table are
// passed over; data beyond a rule's maximum is read and dropped. A file that
// ends inside a record fails as the source does (the open file: error 8).
void read_records(ByteSource& in, std::span<const RecordRule> table);

// Writes one record: type, length, data.
void write_record(ByteSink& out, std::uint16_t type, const void* data, std::uint16_t length);

}  // namespace zel
