// Arbitrary bytes through the record reader with a table that keeps a few
// types in small buffers.
#include <cstddef>
#include <cstdint>

#include "base/restart.h"
#include "files/record_reader.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::uint8_t a[2], b[8], c[300];
    zel::RecordRule table[] = {
        {0, a, sizeof a, nullptr},
        {6, b, sizeof b, nullptr},
        {7, c, sizeof c, nullptr},
        {1, nullptr, 0, [](std::size_t) { return zel::RecordStep::Stop; }},
    };
    zel::MemorySource src({data, size});
    try {
        zel::read_records(src, table);
    } catch (const zel::Restart&) {
    }
    return 0;
}
