// Arbitrary text through dorval's DIF reader into a worksheet in memory. The
// first byte picks the order, the placement and whether the output can be
// rewritten (a file) or not (a pipe).
#include <cstddef>
#include <cstdint>

#include "translators/dorval.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace zel::translators;
    DorvalOptions options;
    MemoryOutput out;
    if (size > 0) {
        options.order = (data[0] & 1) ? DifOrder::ByColumns : DifOrder::ByRows;
        options.start_col = (data[0] & 2) ? 254 : 0;
        options.start_row = (data[0] & 4) ? 2046 : 0;
        out.can_rewrite = (data[0] & 8) == 0;
        ++data, --size;
    }
    SpanInput in({data, size});
    ByteReader reader(in);
    StringMessages msg;
    dif_to_worksheet(reader, out, options, msg);
    return 0;
}
