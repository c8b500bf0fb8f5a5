#pragma once
// Help files made byte by byte for the tests of the help reader and the
// viewer, without the help compiler: a decoding tree given word by word,
// and screens given as symbols, each coded with the path the tree gives it.
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "base/byte_order.h"
#include "files/help_file.h"

namespace zel::testing {

// A complete tree over the symbols 0 to 255: eight bits a symbol.
inline std::vector<std::int16_t> byte_tree() {
    std::vector<std::int16_t> words;
    for (int pair = 0; pair < 255; ++pair) {
        for (int side = 0; side < 2; ++side) {
            const int child = 2 * pair + 1 + side;  // heap order; 255 and up are leaves
            words.push_back(child < 255 ? static_cast<std::int16_t>(-child) : static_cast<std::int16_t>(child - 255));
        }
    }
    return words;
}

// Text as symbols: every character itself, '\n' the new-line symbol 10.
inline std::vector<std::uint16_t> text_symbols(const std::string& text) {
    std::vector<std::uint16_t> out;
    for (unsigned char c : text) out.push_back(c);
    return out;
}

struct HandScreen {
    std::vector<HelpTopic> topics;
    std::vector<std::uint16_t> symbols;
    std::optional<std::uint16_t> symbol_count;  // what the file says; the symbols' count when unset
};

// The codes the tree gives its leaves (the first path to each).
inline std::map<std::uint16_t, std::vector<bool>> tree_codes(const std::vector<std::int16_t>& tree) {
    std::map<std::uint16_t, std::vector<bool>> codes;
    struct Step {
        std::size_t pair;
        std::vector<bool> path;
    };
    std::vector<Step> todo{{0, {}}};
    while (!todo.empty()) {
        Step s = todo.back();
        todo.pop_back();
        // A looping tree: its leaves are found before this; a pair past the tree has none.
        if (s.path.size() > 64 || 2 * s.pair + 1 >= tree.size()) continue;
        for (int side = 0; side < 2; ++side) {
            std::vector<bool> path = s.path;
            path.push_back(side == 0);
            const std::int16_t w = tree[2 * s.pair + static_cast<std::size_t>(side)];
            if (w >= 0)
                codes.emplace(static_cast<std::uint16_t>(w), path);
            else
                todo.push_back({static_cast<std::size_t>(-static_cast<int>(w)), path});
        }
    }
    return codes;
}

// The file: header, tree, an index entry for each screen in order, the screens.
inline std::vector<std::uint8_t> hand_help_file(const std::vector<std::int16_t>& tree,
                                                const std::vector<HandScreen>& screens,
                                                std::uint16_t version = kHelpFileVersion) {
    const auto codes = tree_codes(tree);
    std::vector<std::uint8_t> out(6);
    put_u16(out.data(), version);
    put_u16(out.data() + 4, static_cast<std::uint16_t>(tree.size() * 2));
    for (std::int16_t w : tree) {
        out.push_back(static_cast<std::uint8_t>(static_cast<std::uint16_t>(w) & 0xFF));
        out.push_back(static_cast<std::uint8_t>(static_cast<std::uint16_t>(w) >> 8));
    }
    const std::size_t index = out.size();
    out.resize(out.size() + 4 * screens.size());
    for (std::size_t k = 0; k < screens.size(); ++k) {
        const HandScreen& s = screens[k];
        put_u32(out.data() + index + 4 * k, static_cast<std::uint32_t>(out.size()));
        out.push_back(static_cast<std::uint8_t>(s.topics.size()));
        for (const HelpTopic& t : s.topics) {
            out.push_back(static_cast<std::uint8_t>(t.target & 0xFF));
            out.push_back(static_cast<std::uint8_t>(t.target >> 8));
            out.insert(out.end(), {t.column, t.line, t.width});
        }
        const std::uint16_t count = s.symbol_count.value_or(static_cast<std::uint16_t>(s.symbols.size()));
        out.push_back(static_cast<std::uint8_t>(count & 0xFF));
        out.push_back(static_cast<std::uint8_t>(count >> 8));
        int used = 0;
        for (std::uint16_t sym : s.symbols)
            for (bool b : codes.at(sym)) {
                if (used == 0) out.push_back(0);
                if (b) out.back() |= static_cast<std::uint8_t>(0x80 >> used);
                used = (used + 1) % 8;
            }
    }
    return out;
}

// The offset of screen k's index entry in a file made with `tree`.
inline std::size_t index_entry(const std::vector<std::int16_t>& tree, std::size_t k) {
    return 6 + tree.size() * 2 + 4 * k;
}

}  // namespace zel::testing
