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
    if (got < sizeof head) return Status::EndInLength;
    type_ = get_u16(head);
    length_ = get_u16(head + 2);
    return Status::Ok;
}

RecordReader::Status RecordReader::read_data(std::uint8_t* dest, std::size_t max) {
    const std::size_t kept = length_ < max ? length_ : max;
    std::size_t got = kept ? in_.read(dest, kept) : 0;
    if (got == kept && length_ > kept) got += in_.skip(length_ - kept);
    taken_ += got;
    return got == length_ ? Status::Ok : Status::EndInData;
}

RecordReader::Status RecordReader::read_data() {
    data_.resize(length_);
    return read_data(data_.data(), data_.size());
}

namespace {

// A source that raises when it ends, as the reader's input.
class SourceInput final : public RecordInput {
public:
    explicit SourceInput(ByteSource& in) : in_(in) {}
    std::size_t read(std::uint8_t* buf, std::size_t n) override {
        in_.read_exact(buf, n);
        return n;
    }
    std::size_t skip(std::size_t n) override {
        in_.skip(n);
        return n;
    }

private:
    ByteSource& in_;
};

}  // namespace

void read_records(ByteSource& in, std::span<const RecordRule> table) {
    // Types are small numbers; index them once so each record costs one lookup.
    constexpr std::size_t kIndexed = 64;
    std::array<const RecordRule*, kIndexed> index{};
    for (const RecordRule& r : table)
        if (r.type < kIndexed && !index[r.type]) index[r.type] = &r;

    SourceInput input(in);
    RecordReader reader(input);
    bool first = true;
    for (;;) {
        // The source raises when it ends; these checks hold any other to the same rule.
        if (reader.read_head() != RecordReader::Status::Ok) raise_error(Error::PartOfFileMissing);
        const std::uint16_t type = reader.type();
        if (first && type != 0) raise_error(Error::IllegalFileFormat);
        first = false;

        const RecordRule* rule = type < kIndexed ? index[type] : nullptr;
        const std::size_t max = rule ? rule->max : 0;
        const std::size_t kept = reader.length() < max ? reader.length() : max;
        if (reader.read_data(rule ? rule->dest : nullptr, max) != RecordReader::Status::Ok)
            raise_error(Error::PartOfFileMissing);
        if (rule && rule->handler && rule->handler(kept) == RecordStep::Stop) return;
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
