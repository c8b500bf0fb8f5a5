// Arbitrary bytes as a dBASE II file through lumbra's reader into a worksheet.
#include <cstddef>
#include <cstdint>

#include "translators/lumbra.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace zel::translators;
    SpanInput in({data, size});
    ByteReader reader(in);
    StringMessages msg;
    if (const auto table = read_dbase_header(reader, msg)) {
        MemoryOutput out;
        dbase_to_worksheet(reader, *table, out, msg);
    }
    return 0;
}
