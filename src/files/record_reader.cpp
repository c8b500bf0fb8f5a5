#include "files/record_reader.h"

#include <array>

#include "base/restart.h"

namespace zel {

void read_records(ByteSource& in, std::span<const RecordRule> table) {
    // Types are small numbers; index them once so each record costs one lookup.
    constexpr std::size_t kIndexed = 64;
    std::array<const RecordRule*, kIndexed> index{};
    for (const RecordRule& r : table)
        if (r.type < kIndexed && !index[r.type]) index[r.type] = &r;

    bool first = true;
    for (;;) {
        std::uint8_t head[4];
        in.read_exact(head, 4);
        const std::uint16_t type = get_u16(head);
        const std::size_t length = get_u16(head + 2);
        if (first && type != 0) raise_error(Error::IllegalFileFormat);
        first = false;

        const RecordRule* rule = type < kIndexed ? index[type] : nullptr;
        if (!rule) {
            in.skip(length);
            continue;
        }
        const std::size_t kept = length < rule->max ? length : rule->max;
        if (kept) in.read_exact(rule->dest, kept);
        if (length > kept) in.skip(length - kept);
        if (rule->handler && rule->handler(kept) == RecordStep::Stop) return;
    }
}

void write_record(ByteSink& out, std::uint16_t type, const void* data, std::uint16_t length) {
    std::uint8_t head[4];
    put_u16(head, type);
    put_u16(head + 2, length);
    out.write(head, 4);
    if (length) out.write(static_cast<const std::uint8_t*>(data), length);
}

}  // namespace zel
