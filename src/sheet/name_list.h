#pragma once
// An ordered list of names of at most 15 characters (upper case), each with
// a payload of fixed size: a range for range names, a graph settings block
// for named graphs. Nodes live in the worksheet's arena; the list is kept in
// ascending byte order of the names.
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "sheet/range_names.h"
#include "sheet/arena.h"
#include "sheet/cell_types.h"

namespace zel {

inline constexpr std::size_t kNameMax = 15;
inline constexpr std::size_t kNameField = 16;

enum class NameMatch {
    Exact,    // the key and the name end together (or agree in 15 characters)
    Formula,  // the key may go on after the name with , ) + - * / ^ # < > = or its end
};

class NameList {
public:
    using Node = Arena::Offset;
    static constexpr Node kNone = 0;

    NameList(Arena& arena, std::size_t payload_size);
    NameList(const NameList&) = delete;
    NameList& operator=(const NameList&) = delete;

    struct Found {
        Node node = kNone;    // the equal name, or kNone
        Node before = kNone;  // when not found: the node the key would go before (kNone: the end)
    };
    Found lookup(std::string_view key, NameMatch mode = NameMatch::Exact) const;

    // Adds the key's first 15 characters, upper-cased, with a zeroed
    // payload: "Range name already exists" when it is there, "Memory full"
    // when the arena has no room.
    Node add(std::string_view key);
    void remove(Node node);
    // Removes every node, giving back its memory.
    void reset();
    // Forgets every node without freeing (the arena itself was emptied).
    void forget();

    Node first() const { return head_next_; }
    Node next(Node n) const;
    std::size_t size() const { return count_; }
    bool empty() const { return count_ == 0; }

    std::string name(Node n) const;
    // The 16-byte name field as stored (NUL-terminated).
    const std::uint8_t* name_field(Node n) const;
    std::uint8_t* payload(Node n);
    const std::uint8_t* payload(Node n) const;
    std::size_t payload_size() const { return payload_size_; }

private:
    std::size_t node_size() const { return 8 + kNameField + payload_size_; }
    Node link(Node n, int which) const;
    void set_link(Node n, int which, Node to);

    Arena& arena_;
    std::size_t payload_size_;
    Node head_next_ = kNone, head_prev_ = kNone;
    std::size_t count_ = 0;
};

// Comparison of a key with a stored name (see NameMatch); <0, 0, >0.
int compare_name(std::string_view key, const std::uint8_t* stored, NameMatch mode);

// Range names: a name list whose payload is a range (8 bytes). It is what
// the formula compiler and decompiler look names up in.
class RangeNameList : public NameList, public RangeNames {
public:
    explicit RangeNameList(Arena& arena) : NameList(arena, 8) {}
    Range range(Node n) const;
    void set_range(Node n, const Range& r);
    std::optional<Range> find(std::string_view name) const override;
    // The first name in list order whose range equals `r`.
    std::optional<std::string> name_for(const Range& r) const override;
};

}  // namespace zel
