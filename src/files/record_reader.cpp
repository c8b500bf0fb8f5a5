/*
 * Splits a byte stream into typed records in two ways, and writes single ones. With RecordReader
 * the caller reads a head first and then its data, because read_data works from the head that
 * read_head left behind. Both add what they consumed to one running count, which gives the record
 * positions. read_records instead runs the whole loop itself and fills a rule's destination before
 * calling its handler.
 */
#include "files/record_reader.h"

#include <array>

#include "base/restart.h"
#include "files/record_types.h"

namespace zel {

RecordReader::Status RecordReader::read_head() {
    record_start_ = taken_;
    std::uint8_t head[rec::kHeadSize];
    const std::size_t got = in_.read(head, sizeof head);
    taken_ += got;
    if (got < 2) return Status::EndInType;
    // With 2 or 3 bytes the type is there but the length is cut short. head_ then keeps the
    // previous record's values.
    if (got < sizeof head) return Status::EndInLength;
    head_ = record_head(head);
    return Status::Ok;
}

RecordReader::Status RecordReader::read_data(std::uint8_t* dest, std::size_t max) {
    const std::size_t length = head_.length;
    const std::size_t kept = length < max ? length : max;
    std::size_t got = kept ? in_.read(dest, kept) : 0;
    // The rest is skipped only when the kept part came whole. With length 10 and max 4, 4 bytes
    // are read, 6 skipped, and taken_ grows by 10.
    if (got == kept && length > kept) got += in_.skip(length - kept);
    taken_ += got;
    return got == length ? Status::Ok : Status::EndInData;
}

RecordReader::Status RecordReader::read_data() {
    data_.resize(head_.length);
    return read_data(data_.data(), data_.size());
}

void read_records(ByteSource& in, std::span<const RecordRule> table) {
    // Types are small numbers; index them once so each record costs one lookup.
    constexpr std::size_t kIndexed = 64;
    std::array<const RecordRule*, kIndexed> index{};
    // The first rule listed for a type wins.
    for (const RecordRule& r : table)
        if (r.type < kIndexed && !index[r.type]) index[r.type] = &r;

    bool first = true;
    for (;;) {
        std::uint8_t bytes[rec::kHeadSize];
        in.read_exact(bytes, sizeof bytes);
        const RecordHead head = record_head(bytes);
        if (first && head.type != 0) raise_error(Error::IllegalFileFormat);
        first = false;

        const RecordRule* rule = head.type < kIndexed ? index[head.type] : nullptr;
        if (!rule) {
            in.skip(head.length);
            continue;
        }
        const std::size_t kept = head.length < rule->max ? head.length : rule->max;
        if (kept) in.read_exact(rule->dest, kept);
        if (head.length > kept) in.skip(head.length - kept);
        if (rule->handler && rule->handler(kept) == RecordStep::Stop) return;
    }
}

void write_record(ByteSink& out, std::uint16_t type, const void* data, std::uint16_t length) {
    std::uint8_t head[rec::kHeadSize];
    put_u16(head, type);
    put_u16(head + 2, length);
    out.write(head, sizeof head);
    if (length) out.write(static_cast<const std::uint8_t*>(data), length);
}

}  // namespace zel
