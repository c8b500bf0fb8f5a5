// Arbitrary bytes as a worksheet file through ketrin's table builder, with
// and without a range name (the first byte decides).
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>

#include "translators/ketrin.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace zel::translators;
    std::optional<std::string> name;
    if (size > 0) {
        if (data[0] & 1) name = "TABLE";
        ++data, --size;
    }
    SpanInput in({data, size});
    ByteReader reader(in);
    MemoryOutput out;
    StringMessages msg;
    worksheet_to_dbase(reader, out, name, DbaseDate{1984, 2, 3}, msg);
    return 0;
}
