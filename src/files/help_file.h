#pragma once
// The help file ZEL.HLP and reading its screens. The file (little-endian):
// a version word, a word not used, the size N of the decoding tree, the
// tree (N bytes of 16-bit word pairs), then the screen index (for screen k
// a 32-bit file offset at 6 + N + 4k). A screen: a topic count, 5 bytes a
// topic (target screen, column, line, width), a 16-bit symbol count and the
// symbols as a bit stream coded with the tree, starting on a fresh byte.
//
// The tree: a word that is 0 or positive is a leaf, the symbol; a negative
// word -k goes on at the pair at byte offset 4k. Bit 1 takes the pair's
// first word, bit 0 the second; bits are read from each byte's most
// significant bit down. Symbol 0 starts a run (a count and a character
// follow: the character count times), 10 a new line, any other symbol up
// to 255 is a character.
//
// The file is read as hostile input: the tree is checked when the file is
// opened (every pair it names lies inside it and no path leads back into
// itself), and a screen whose topic count is above 50, whose index entry,
// topics or symbols lie past the end of the file or that holds a symbol no
// character can be, is a read failure. Decoded text is clipped to the area
// it is decoded for.
#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <vector>

namespace zel {

inline constexpr std::uint16_t kHelpFileVersion = 0x0404;
inline constexpr std::uint32_t kHelpTreeOffset = 6;        // the tree follows the three header words
inline constexpr std::size_t kHelpBlockSize = 128;
inline constexpr int kHelpTopicsMax = 50;                  // a screen's topic table holds no more
inline constexpr std::uint16_t kHelpSymbolRun = 0;         // count and character follow
inline constexpr std::uint16_t kHelpSymbolNewLine = 10;
inline constexpr std::uint32_t kHelpTreeBytesMax = 0xFFFC;  // N is a 16-bit count of whole pairs

// Where the help file's bytes come from: random access by 128-byte block.
class HelpBlocks {
public:
    virtual ~HelpBlocks() = default;
    // Block `number` into `out`: the count of bytes it holds (fewer than
    // 128 in the file's last block, 0 past the end), or -1 when the read
    // failed.
    virtual int read_block(std::uint32_t number, std::span<std::uint8_t, kHelpBlockSize> out) = 0;
};

// A host file kept open for reading; nullptr when it cannot be opened.
std::unique_ptr<HelpBlocks> open_help_blocks(const std::string& host_path);

// Bytes in memory (tests, fuzzing, the help compiler's checks).
class MemoryHelpBlocks final : public HelpBlocks {
public:
    explicit MemoryHelpBlocks(std::vector<std::uint8_t> bytes) : bytes_(std::move(bytes)) {}
    int read_block(std::uint32_t number, std::span<std::uint8_t, kHelpBlockSize> out) override;

private:
    std::vector<std::uint8_t> bytes_;
};

struct HelpTopic {
    std::uint16_t target = 0;  // the screen it leads to
    std::uint8_t column = 0;   // on the screen
    std::uint8_t line = 0;     // counted from the help area's first line
    std::uint8_t width = 0;
    friend bool operator==(const HelpTopic&, const HelpTopic&) = default;
};

// A decoded screen: its topics as the file has them and its text as far as
// it falls inside the area (at most `height` lines of at most `width`
// characters; lines past the last one written are not there).
struct HelpScreen {
    std::vector<HelpTopic> topics;
    std::vector<std::string> lines;
};

class HelpFile {
public:
    // Takes the blocks and reads the version word and the decoding tree:
    // false (help unavailable) for another version, a tree that is damaged
    // or a file too short to hold them.
    bool open(std::unique_ptr<HelpBlocks> blocks);
    void close() { blocks_.reset(); }
    bool available() const { return blocks_ != nullptr; }

    // Screen `number` decoded for an area of width x height. A failed read,
    // data past the end of the file or a damaged screen: error "Cannot read
    // help file" (does not return).
    HelpScreen screen(std::uint16_t number, int width, int height);

private:
    // The byte at `offset`; false when the read failed or it lies past the end.
    bool byte_at(std::uint64_t offset, std::uint8_t& out);
    bool word_at(std::uint64_t offset, std::uint16_t& out);
    bool tree_is_sound() const;

    std::unique_ptr<HelpBlocks> blocks_;
    std::vector<std::int16_t> tree_;  // the words, two a pair
    std::uint32_t tree_bytes_ = 0;
    // The block read last.
    std::array<std::uint8_t, kHelpBlockSize> block_{};
    std::int64_t block_number_ = -1;
    int block_valid_ = 0;
};

}  // namespace zel
