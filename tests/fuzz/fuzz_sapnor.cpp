// Arbitrary bytes as a worksheet file through sapnor's reader and DIF writer.
#include <cstddef>
#include <cstdint>

#include "translators/sapnor.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace zel::translators;
    SpanInput in({data, size});
    ByteReader reader(in);
    MemoryOutput out;
    StringMessages msg;
    worksheet_to_dif(reader, out, msg);
    return 0;
}
