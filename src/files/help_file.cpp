/*
 * Decodes help screens from a source of 128-byte blocks, which may be a host file or bytes in
 * memory. HelpFile::open must succeed first: it loads the decoding tree and checks it, and screen
 * then follows the tree without testing its indexes again. The header, tree and screens are all
 * read through byte_at, which keeps the last block so that reading forward fetches each block
 * once. Decoded characters go to a TextArea, which clips them.
 */
#include "files/help_file.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

#include "base/byte_order.h"
#include "base/restart.h"

namespace zel {

namespace {

// Owns the descriptor and closes it when destroyed; copying is deleted because two copies would
// close it twice.
class HostHelpBlocks final : public HelpBlocks {
public:
    explicit HostHelpBlocks(int fd) : fd_(fd) {}
    ~HostHelpBlocks() override { ::close(fd_); }
    HostHelpBlocks(const HostHelpBlocks&) = delete;
    HostHelpBlocks& operator=(const HostHelpBlocks&) = delete;

    int read_block(std::uint32_t number, std::span<std::uint8_t, kHelpBlockSize> out) override {
        const off_t at = static_cast<off_t>(number) * static_cast<off_t>(kHelpBlockSize);
        std::size_t got = 0;
        while (got < out.size()) {
            // pread takes the position as an argument, so blocks can be read in any order without
            // a seek. Short reads are joined until the block is full or the file ends.
            const ssize_t n = ::pread(fd_, out.data() + got, out.size() - got, at + static_cast<off_t>(got));
            if (n < 0 && errno == EINTR) continue;
            if (n < 0) return -1;
            if (n == 0) break;
            got += static_cast<std::size_t>(n);
        }
        return static_cast<int>(got);
    }

private:
    int fd_;
};

[[noreturn]] void cannot_read() { raise_error(Error::CannotReadHelpFile); }

// Where decoded text goes: the lines of an area, everything outside it
// dropped. A run's count can be large; only what fits is written.
class TextArea {
public:
    TextArea(std::vector<std::string>& lines, int width, int height)
        : lines_(lines), width_(std::max(width, 0)), height_(std::max(height, 0)) {}

    // Adds the first line, which put relies on: while line_ is below height_, lines_ holds line_ +
    // 1 strings.
    void start() {
        if (height_ > 0) lines_.emplace_back();
    }

    // `count` times the character `ch` (10: new lines).
    void put(std::uint8_t ch, std::uint32_t count) {
        if (count == 0) return;
        if (ch == kHelpSymbolNewLine) {
            // Stopping at the bottom of the area means a run of 65535 new lines takes at most
            // height_ rounds; text after that is dropped.
            for (std::uint32_t i = 0; i < count && line_ < height_; ++i) {
                ++line_;
                if (line_ < height_) lines_.emplace_back();
            }
            col_ = 0;
            return;
        }
        if (line_ >= height_ || col_ >= width_) return;
        // Text past the right edge is not wrapped: at column 38 of width 40, a run of 500 appends
        // 2 characters.
        const std::uint32_t n = std::min(count, static_cast<std::uint32_t>(width_ - col_));
        lines_[static_cast<std::size_t>(line_)].append(n, static_cast<char>(ch));
        col_ += static_cast<int>(n);
    }

private:
    std::vector<std::string>& lines_;
    int width_, height_;
    int line_ = 0, col_ = 0;
};

}  // namespace

std::unique_ptr<HelpBlocks> open_help_blocks(const std::string& host_path) {
    const int fd = ::open(host_path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return nullptr;
    return std::make_unique<HostHelpBlocks>(fd);
}

int MemoryHelpBlocks::read_block(std::uint32_t number, std::span<std::uint8_t, kHelpBlockSize> out) {
    const std::uint64_t at = static_cast<std::uint64_t>(number) * kHelpBlockSize;
    // Keeps the subtraction below from going under zero. With 300 bytes, block 2 starts at 256 and
    // gives 44 bytes, and block 3 gives 0.
    if (at >= bytes_.size()) return 0;
    const std::size_t n = static_cast<std::size_t>(std::min<std::uint64_t>(kHelpBlockSize, bytes_.size() - at));
    std::memcpy(out.data(), bytes_.data() + at, n);
    return static_cast<int>(n);
}

bool HelpFile::byte_at(std::uint64_t offset, std::uint8_t& out) {
    const std::uint64_t number = offset / kHelpBlockSize;
    if (number > 0xFFFFFFFFu) return false;
    if (static_cast<std::int64_t>(number) != block_number_) {
        // Forgotten before the read, because a failed read may have overwritten part of block_;
        // the next call then reads afresh.
        block_number_ = -1;
        const int n = blocks_->read_block(static_cast<std::uint32_t>(number), block_);
        if (n < 0) return false;
        block_number_ = static_cast<std::int64_t>(number);
        block_valid_ = std::min(n, static_cast<int>(kHelpBlockSize));
    }
    const std::size_t in_block = static_cast<std::size_t>(offset % kHelpBlockSize);
    if (in_block >= static_cast<std::size_t>(block_valid_)) return false;
    out = block_[in_block];
    return true;
}

bool HelpFile::word_at(std::uint64_t offset, std::uint16_t& out) {
    std::uint8_t b[2];
    // Fetched byte by byte, since a word may lie across two blocks, as at offset 127.
    if (!byte_at(offset, b[0]) || !byte_at(offset + 1, b[1])) return false;
    out = get_u16(b);
    return true;
}

bool HelpFile::open(std::unique_ptr<HelpBlocks> blocks) {
    blocks_ = std::move(blocks);
    block_number_ = -1;
    tree_.clear();
    if (!blocks_) return false;
    std::uint16_t version = 0, size = 0;
    // The first failed test ends the chain. At least 4 bytes means the root pair exists, and a
    // multiple of 4 means whole pairs: 12 bytes are 6 words, or 3 pairs.
    bool ok = word_at(0, version) && version == kHelpFileVersion && word_at(4, size) && size >= 4 && size % 4 == 0;
    if (ok) {
        tree_bytes_ = size;
        tree_.resize(size / 2);
        for (std::size_t i = 0; ok && i < tree_.size(); ++i) {
            std::uint16_t w = 0;
            ok = word_at(kHelpTreeOffset + 2 * i, w);
            tree_[i] = static_cast<std::int16_t>(w);
        }
    }
    if (!ok || !tree_is_sound()) {
        blocks_.reset();
        tree_.clear();
        return false;
    }
    return true;
}

bool HelpFile::tree_is_sound() const {
    const std::size_t pairs = tree_.size() / 2;
    // Has to pass before the walk below, which uses these numbers as indexes. Widening to int lets
    // -32768 be negated.
    for (std::int16_t w : tree_)
        if (w < 0 && static_cast<std::size_t>(-static_cast<int>(w)) >= pairs) return false;
    // No path from the root may come back to a pair it passed: depth-first
    // over the pairs with an explicit stack; 1 = on the path, 2 = done.
    std::vector<std::uint8_t> state(pairs, 0);
    struct Frame {
        std::size_t pair;
        int next;  // the word of the pair to follow next (0, 1; 2 = both done)
    };
    std::vector<Frame> stack{{0, 0}};
    state[0] = 1;
    while (!stack.empty()) {
        Frame& f = stack.back();
        if (f.next == 2) {
            state[f.pair] = 2;
            stack.pop_back();
            continue;
        }
        const std::int16_t w = tree_[2 * f.pair + static_cast<std::size_t>(f.next)];
        // Advanced before the push below, which may move the stack's storage and leave f dangling.
        ++f.next;
        if (w >= 0) continue;
        const std::size_t to = static_cast<std::size_t>(-static_cast<int>(w));
        // A pair still on the path means a cycle. A finished pair may be shared by several words
        // and is not walked again, so each pair is pushed at most once.
        if (state[to] == 1) return false;
        if (state[to] == 0) {
            state[to] = 1;
            stack.push_back({to, 0});
        }
    }
    return true;
}

HelpScreen HelpFile::screen(std::uint16_t number, int width, int height) {
    if (!blocks_) cannot_read();
    std::uint8_t b[4];
    const std::uint64_t entry = kHelpTreeOffset + std::uint64_t{tree_bytes_} + 4ull * number;
    for (int i = 0; i < 4; ++i)
        if (!byte_at(entry + static_cast<std::uint64_t>(i), b[i])) cannot_read();
    std::uint64_t at = get_u32(b);

    HelpScreen out;
    std::uint8_t count = 0;
    if (!byte_at(at++, count)) cannot_read();
    if (count > kHelpTopicsMax) cannot_read();
    for (int t = 0; t < count; ++t) {
        std::uint8_t raw[5];
        for (auto& byte : raw)
            if (!byte_at(at++, byte)) cannot_read();
        out.topics.push_back(HelpTopic{get_u16(raw), raw[2], raw[3], raw[4]});
    }
    std::uint16_t symbols = 0;
    if (!word_at(at, symbols)) cannot_read();
    at += 2;

    // The bit stream: one byte at a time, its bits from the top down.
    std::uint8_t byte = 0;
    // Kept outside the lambda, so that the next symbol starts at the bit where the last one ended.
    int bits_left = 0;
    const std::size_t pairs = tree_.size() / 2;
    auto next_symbol = [&]() -> std::uint16_t {
        std::size_t pair = 0;
        // The tree has no cycle, so a symbol takes at most one step a pair.
        for (std::size_t step = 0; step <= pairs; ++step) {
            if (bits_left == 0) {
                if (!byte_at(at++, byte)) cannot_read();
                bits_left = 8;
            }
            const bool bit = (byte >> --bits_left) & 1;
            // With words 65, -1 in pair 0 and 66, 10 in pair 1, bit 1 gives 65, bits 0 1 give 66
            // and bits 0 0 give 10, a new line.
            const std::int16_t w = tree_[2 * pair + (bit ? 0 : 1)];
            if (w >= 0) return static_cast<std::uint16_t>(w);
            pair = static_cast<std::size_t>(-static_cast<int>(w));
        }
        cannot_read();
    };
    auto character = [&](std::uint16_t symbol) -> std::uint8_t {
        // Tested before narrowing, which would turn 321 into 65.
        if (symbol > 255) cannot_read();
        return static_cast<std::uint8_t>(symbol);
    };

    TextArea area(out.lines, width, height);
    // A screen without symbols gets no lines at all, not one empty line.
    if (symbols > 0) area.start();
    for (std::uint32_t i = 0; i < symbols; ++i) {
        const std::uint16_t s = next_symbol();
        if (s == kHelpSymbolRun) {
            const std::uint16_t n = next_symbol();
            const std::uint8_t ch = character(next_symbol());
            // The screen's count is of coded symbols, not of characters produced, so a run uses up
            // three: two here and one in the loop header.
            i += 2;
            area.put(ch, n);
        } else {
            area.put(character(s), 1);
        }
    }
    return out;
}

}  // namespace zel
