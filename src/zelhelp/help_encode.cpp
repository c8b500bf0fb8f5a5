/*
 * Turns a book of help screens into the bytes of one help file. Each screen's lines become
 * symbols, the counts of all symbols together give one prefix code, and the screens are then
 * written as bits of that code. The code therefore needs every screen's symbols before the first
 * screen can be written. The index is reserved ahead of the screens and filled last, when their
 * offsets are known.
 */
#include "zelhelp/help_encode.h"

#include <algorithm>
#include <deque>
#include <queue>
#include <stdexcept>
#include <tuple>

#include "base/byte_order.h"

namespace zel {

namespace {

constexpr std::size_t kRunMax = 0x7FFF;  // a count is a leaf word: 0 to 32767

// A prefix code: the decoding tree's words and each symbol's bits.
struct PrefixCode {
    // A word of 0 or more is a symbol, a negative one is minus the index of another pair. The root
    // is pair 0 and nobody's child, so a 0 can only mean symbol 0.
    std::vector<std::int16_t> tree;                    // two words a pair, the root first
    std::map<std::uint16_t, std::vector<bool>> bits;   // symbol -> code, first bit first
};

// Joins the two rarest nodes until one is left, then numbers the pairs and reads off the codes.
// With A once, B once and C twice, A and B are joined first and C then goes with that pair. The
// tree is C, -1, A, B, and the codes are C = 1, A = 01, B = 00.
PrefixCode build_code(const std::map<std::uint16_t, std::uint64_t>& frequencies) {
    struct Node {
        int symbol = -1;          // a leaf's symbol; -1 for a pair
        int one = -1, zero = -1;  // a pair's children: bit 1, bit 0
    };
    std::vector<Node> nodes;
    // Smallest frequency first; equal ones in the order they were made, so
    // the same texts always give the same file.
    using Entry = std::tuple<std::uint64_t, std::size_t, int>;  // frequency, order, node
    std::priority_queue<Entry, std::vector<Entry>, std::greater<>> queue;
    for (const auto& [symbol, count] : frequencies) {
        nodes.push_back({symbol, -1, -1});
        queue.emplace(count, nodes.size() - 1, static_cast<int>(nodes.size() - 1));
    }
    PrefixCode code;
    if (nodes.empty()) {
        // Without symbols there is still a whole root pair, so the tree is never zero bytes long.
        code.tree = {0, 0};
        return code;
    }
    if (nodes.size() == 1) {
        // One symbol still needs one bit a symbol: a root with it on both sides.
        nodes.push_back({-1, 0, 0});
        // The lone leaf is taken out so that the queue holds only the new root and the joining
        // loop has nothing to do.
        queue.pop();
        queue.emplace(0, nodes.size() - 1, static_cast<int>(nodes.size() - 1));
    }
    while (queue.size() > 1) {
        const auto [fa, oa, a] = queue.top();
        queue.pop();
        const auto [fb, ob, b] = queue.top();
        queue.pop();
        nodes.push_back({-1, a, b});
        queue.emplace(fa + fb, nodes.size() - 1, static_cast<int>(nodes.size() - 1));
    }
    const int root = std::get<2>(queue.top());

    // Pairs in breadth-first order from the root, which becomes pair 0.
    std::vector<int> pair_of(nodes.size(), -1);
    std::vector<int> order{root};
    pair_of[static_cast<std::size_t>(root)] = 0;
    for (std::size_t i = 0; i < order.size(); ++i) {
        const Node& n = nodes[static_cast<std::size_t>(order[i])];
        for (int child : {n.one, n.zero}) {
            if (nodes[static_cast<std::size_t>(child)].symbol >= 0 || pair_of[static_cast<std::size_t>(child)] >= 0)
                continue;
            // The size before the push is the place the child is about to take, so a pair's number
            // is also its position in the tree.
            pair_of[static_cast<std::size_t>(child)] = static_cast<int>(order.size());
            order.push_back(child);
        }
    }
    // A pair is two words of two bytes, hence 4 bytes each.
    if (order.size() * 4 > kHelpTreeBytesMax) throw std::length_error("help file: too many symbols");
    for (int id : order) {
        const Node& n = nodes[static_cast<std::size_t>(id)];
        for (int child : {n.one, n.zero}) {
            const Node& c = nodes[static_cast<std::size_t>(child)];
            code.tree.push_back(c.symbol >= 0 ? static_cast<std::int16_t>(c.symbol)
                                              : static_cast<std::int16_t>(-pair_of[static_cast<std::size_t>(child)]));
        }
    }
    // Each leaf's path from the root.
    struct Step {
        int node;
        std::vector<bool> path;
    };
    std::vector<Step> todo{{root, {}}};
    while (!todo.empty()) {
        Step s = std::move(todo.back());
        todo.pop_back();
        const Node& n = nodes[static_cast<std::size_t>(s.node)];
        if (n.symbol >= 0) {
            // emplace keeps the first path it gets. A lone symbol is reached twice, the zero side
            // first because the list is used as a stack, so its code is the single bit 0.
            code.bits.emplace(static_cast<std::uint16_t>(n.symbol), s.path);
            continue;
        }
        std::vector<bool> one = s.path, zero = s.path;
        one.push_back(true);
        zero.push_back(false);
        todo.push_back({n.one, std::move(one)});
        todo.push_back({n.zero, std::move(zero)});
    }
    return code;
}

// Packs bits from the top of each byte down: 1, 0, 1 gives 0xA0. It adds to the last byte of the
// shared vector, so nothing else may be appended between two puts. A new writer starts a new byte.
class BitWriter {
public:
    explicit BitWriter(std::vector<std::uint8_t>& out) : out_(out) {}
    void put(const std::vector<bool>& bits) {
        for (bool b : bits) {
            if (used_ == 0) out_.push_back(0);
            if (b) out_.back() |= static_cast<std::uint8_t>(0x80 >> used_);
            used_ = (used_ + 1) % 8;
        }
    }

private:
    std::vector<std::uint8_t>& out_;
    int used_ = 0;
};

// Low byte first: 0x1234 is stored as 34 12.
void put_u16_back(std::vector<std::uint8_t>& out, std::uint16_t v) {
    out.push_back(static_cast<std::uint8_t>(v & 0xFF));
    out.push_back(static_cast<std::uint8_t>(v >> 8));
}

}  // namespace

std::vector<std::uint16_t> help_symbols(const std::vector<std::string>& lines) {
    std::vector<std::uint16_t> out;
    for (std::size_t l = 0; l < lines.size(); ++l) {
        if (l > 0) out.push_back(kHelpSymbolNewLine);
        const std::string& text = lines[l];
        for (std::size_t i = 0; i < text.size();) {
            std::size_t n = 1;
            while (i + n < text.size() && text[i + n] == text[i] && n < kRunMax) ++n;
            // Going through an unsigned byte keeps characters above 127 positive; sign-extended
            // they would look like pair numbers in the tree.
            const auto ch = static_cast<std::uint8_t>(text[i]);
            if (n >= kHelpRunMin) {
                // "aaaaa" becomes the run symbol, 5 and 'a'. The count is coded like any other
                // symbol, so a count of 65 shares its code with 'A'. A run past kRunMax is split,
                // and the rest starts a new run or stands as single characters.
                out.insert(out.end(), {kHelpSymbolRun, static_cast<std::uint16_t>(n), ch});
            } else {
                out.insert(out.end(), n, ch);
            }
            i += n;
        }
    }
    return out;
}

std::vector<std::uint8_t> encode_help_file(const HelpBook& book) {
    std::map<std::uint16_t, std::vector<std::uint16_t>> symbols;
    std::map<std::uint16_t, std::uint64_t> frequencies;
    for (const auto& [number, screen] : book.screens) {
        std::vector<std::uint16_t>& s = symbols[number] = help_symbols(screen.lines);
        // The file holds the symbol count in 16 bits and the topic count in one byte, so larger
        // values would be cut off.
        if (s.size() > 0xFFFF || screen.topics.size() > static_cast<std::size_t>(kHelpTopicsMax))
            throw std::length_error("help file: screen too large");
        for (std::uint16_t sym : s) ++frequencies[sym];
    }
    const PrefixCode code = build_code(frequencies);

    std::size_t entries = 0;
    // Maps are sorted, so the last key is the highest number: screens 0 and 3 with a same_as for 7
    // make 8 entries.
    if (!book.screens.empty()) entries = std::max<std::size_t>(entries, book.screens.rbegin()->first + 1u);
    if (!book.same_as.empty()) entries = std::max<std::size_t>(entries, book.same_as.rbegin()->first + 1u);

    std::vector<std::uint8_t> out;
    put_u16_back(out, kHelpFileVersion);
    put_u16_back(out, 0);
    put_u16_back(out, static_cast<std::uint16_t>(code.tree.size() * 2));
    for (std::int16_t w : code.tree) put_u16_back(out, static_cast<std::uint16_t>(w));
    // Kept as a position, not a pointer, because the vector may move as the screens are appended.
    const std::size_t index_at = out.size();
    out.resize(out.size() + 4 * entries, 0);

    std::map<std::uint16_t, std::uint32_t> offset;
    for (const auto& [number, screen] : book.screens) {
        offset[number] = static_cast<std::uint32_t>(out.size());
        out.push_back(static_cast<std::uint8_t>(screen.topics.size()));
        for (const HelpTopic& t : screen.topics) {
            put_u16_back(out, t.target);
            out.insert(out.end(), {t.column, t.line, t.width});
        }
        const std::vector<std::uint16_t>& s = symbols[number];
        // The count is in symbols, not bytes. It marks the end of the text, since unused bits in
        // the last byte could otherwise be read as more symbols.
        put_u16_back(out, static_cast<std::uint16_t>(s.size()));
        BitWriter bits(out);
        for (std::uint16_t sym : s) bits.put(code.bits.at(sym));
    }
    // Numbers without a screen of their own share one empty screen.
    std::uint32_t empty = 0;
    bool have_empty = false;
    for (std::size_t k = 0; k < entries; ++k) {
        const auto number = static_cast<std::uint16_t>(k);
        std::uint32_t at = 0;
        if (auto s = offset.find(number); s != offset.end()) {
            at = s->second;
        } else if (auto a = book.same_as.find(number); a != book.same_as.end()) {
            // A same_as that names no screen makes at() throw.
            at = offset.at(a->second);
        } else {
            if (!have_empty) {
                empty = static_cast<std::uint32_t>(out.size());
                // No topics in one byte, then a symbol count of 0 in two.
                out.insert(out.end(), {0, 0, 0});
                have_empty = true;
            }
            at = empty;
        }
        put_u32(out.data() + index_at + 4 * k, at);
    }
    return out;
}

}  // namespace zel
