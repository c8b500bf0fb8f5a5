// Arbitrary text through brevin's line converter into a worksheet in memory,
// and the whole text, whatever its length, through the formula converter as
// one formula. Every formula written must be whole formula code: each
// instruction complete, every consumer finding its values, one value left
// at the end opcode, which is the last byte. Anything else aborts.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "files/byte_stream.h"
#include "files/record_types.h"
#include "formula/formula_decompile.h"
#include "formula/opcode_table.h"
#include "translators/brevin.h"
#include "translators/visicalc_formula.h"

namespace {

using namespace zel;

void check_code(const std::uint8_t* code, std::size_t len, CellAddr cell) {
    int depth = 0;
    std::size_t pos = 0;
    while (pos < len) {
        const OpInfo& info = opcode_info(code[pos]);
        if (info.shape == OpShape::End) {
            if (pos + 1 != len || depth != 1) std::abort();
            formula_decompile(code, len, cell);
            return;
        }
        const auto n = instruction_length(code, len, pos);
        if (!n) std::abort();
        if (info.is_operand()) {
            ++depth;
        } else if (info.is_consumer()) {
            const int args = consumer_args(code, pos);
            if (args < 1 || depth < args) std::abort();
            depth -= args - 1;
        } else {
            std::abort();
        }
        pos += *n;
    }
    std::abort();   // no end opcode
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace zel::translators;
    SpanInput in({data, size});
    ByteReader reader(in);
    MemoryOutput out;
    StringMessages report, err;
    visicalc_to_worksheet(reader, out, report, err);

    const std::vector<std::uint8_t>& b = out.bytes;
    std::size_t pos = 0;
    while (pos + 4 <= b.size()) {
        const std::uint16_t type = get_u16(&b[pos]);
        const std::uint16_t len = get_u16(&b[pos + 2]);
        if (pos + 4 + len > b.size()) std::abort();
        const std::uint8_t* d = &b[pos + 4];
        if (type == rec::FORMULA_CELL) {
            if (len < 15 || get_u16(d + 13) != len - 15 || len > rec::kFormulaCellMax) std::abort();
            check_code(d + 15, len - 15, CellAddr{get_u16(d + 1), get_u16(d + 3)});
        }
        if (type == rec::LABEL_CELL && (len < 7 || len > rec::kLabelCellMax || d[len - 1] != 0)) std::abort();
        pos += 4 + len;
        if (type == rec::FILE_END) break;
    }
    if (pos != b.size()) std::abort();

    const CellAddr cell{static_cast<std::uint16_t>(size % 256), static_cast<std::uint16_t>(size % 2048)};
    VisicalcCompiler compiler;
    if (compiler.compile(std::string_view(reinterpret_cast<const char*>(data), size), cell)) {
        if (compiler.code().size() > kVisicalcCodeMax) std::abort();
        check_code(compiler.code().data(), compiler.code().size(), cell);
    }
    return 0;
}
