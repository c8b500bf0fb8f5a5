#pragma once
// The formula record: the contents block of a formula cell, kept in the
// arena. A record is 20 header bytes followed by its formula code, and it
// costs exactly that (20 + code length) in the memory accounting.
//
// Layout of the header (offsets in bytes):
//    0  value        8  the last computed value, a double in the machine's
//                       own byte order (copied with memcpy; the worksheet
//                       file writer converts it to little-endian itself)
//    8  code length  2  unsigned, little-endian
//   10  next         3  link to the next record on its list
//   13  previous     3  link to the previous record on its list
//   16  column word  2  little-endian; bits 0..13 the column, bit 15 the
//                       "in progress" mark, bit 14 the "ordered" mark
//   18  row word     2  little-endian; bits 0..10 the row, bits 11..15 the
//                       check tag
//   20  code         code length bytes
//
// The check tag is what the recalculation found out about the code when it
// first checked it (formula/code_check.h says what its values mean); a
// fresh record has tag 0, "not checked". The tag describes the opcodes and
// the count bytes only: rewriting the words of the code's references (as
// Move, Insert, Delete and Combine do) leaves it true. Whoever changes
// anything else in the code of a stored record must set the tag back to 0.
//
// Links are packed cell addresses (column in bits 11..18, row in bits
// 0..10; 0xFFFFFF is "none"): one cell lookup finds the record, and three
// bytes hold any address, where arena offsets of a large arena would not.
// Because a link names a cell, whoever moves a formula cell's entry must
// relink its neighbours; CellStore::move_entry does that.
//
// A FormulaRecord is a handle (a pointer into the arena); it does not own
// the bytes. Records never move while they exist, so a handle stays valid
// until its cell is cleared or the worksheet is reset.
#include <cstdint>
#include <cstring>

#include "base/byte_order.h"
#include "sheet/cell_types.h"

namespace zel {

using FormulaLink = std::uint32_t;
inline constexpr FormulaLink kNoLink = 0xFFFFFF;

constexpr FormulaLink pack_link(CellAddr a) {
    return (static_cast<FormulaLink>(a.col & 0xFF) << 11) | (a.row & 0x7FF);
}
constexpr CellAddr unpack_link(FormulaLink l) {
    return CellAddr{static_cast<std::uint16_t>((l >> 11) & 0xFF), static_cast<std::uint16_t>(l & 0x7FF)};
}

class FormulaRecord {
public:
    static constexpr std::size_t kHeaderBytes = 20;
    static constexpr std::uint16_t kInProgress = 0x8000;
    static constexpr std::uint16_t kOrdered = 0x4000;
    static constexpr std::uint16_t kMarks = kInProgress | kOrdered;
    static constexpr std::uint16_t kColumnMask = 0x3FFF;
    static constexpr std::uint16_t kRowMask = 0x07FF;
    static constexpr unsigned kTagShift = 11;

    FormulaRecord() = default;
    explicit FormulaRecord(std::uint8_t* bytes) : p_(bytes) {}

    bool valid() const { return p_ != nullptr; }
    explicit operator bool() const { return valid(); }
    std::uint8_t* bytes() const { return p_; }
    friend bool operator==(const FormulaRecord&, const FormulaRecord&) = default;

    // Writes a fresh header: value 0, the code length, no links, no marks,
    // the cell's column and row. The code bytes are not touched.
    static FormulaRecord init(std::uint8_t* bytes, CellAddr cell, std::uint16_t code_length);

    double value() const {
        double v;
        std::memcpy(&v, p_, sizeof v);
        return v;
    }
    void set_value(double v) const { std::memcpy(p_, &v, sizeof v); }

    std::uint16_t code_length() const { return get_u16(p_ + 8); }
    std::uint8_t* code() const { return p_ + kHeaderBytes; }
    // Bytes the record occupies (and costs): 20 + code length.
    std::size_t size() const { return kHeaderBytes + code_length(); }

    FormulaLink next() const { return get_u24(p_ + 10); }
    FormulaLink prev() const { return get_u24(p_ + 13); }
    void set_next(FormulaLink l) const { put_u24(p_ + 10, l); }
    void set_prev(FormulaLink l) const { put_u24(p_ + 13, l); }

    std::uint16_t column_word() const { return get_u16(p_ + 16); }
    void set_column_word(std::uint16_t w) const { put_u16(p_ + 16, w); }
    std::uint16_t column() const { return column_word() & kColumnMask; }
    std::uint16_t row() const { return get_u16(p_ + 18) & kRowMask; }
    CellAddr address() const { return CellAddr{column(), row()}; }
    FormulaLink link() const { return pack_link(address()); }
    // Changes the cell the record belongs to; the marks and the check tag
    // are kept.
    void set_address(CellAddr a) const {
        set_column_word(static_cast<std::uint16_t>((column_word() & kMarks) | (a.col & kColumnMask)));
        put_u16(p_ + 18, static_cast<std::uint16_t>((get_u16(p_ + 18) & ~kRowMask) | (a.row & kRowMask)));
    }

    // The check tag, 0..31 (0: not checked).
    std::uint8_t check_tag() const { return static_cast<std::uint8_t>(get_u16(p_ + 18) >> kTagShift); }
    void set_check_tag(std::uint8_t tag) const {
        put_u16(p_ + 18, static_cast<std::uint16_t>(row() | ((tag & 0x1F) << kTagShift)));
    }

    bool in_progress() const { return (column_word() & kInProgress) != 0; }
    bool ordered() const { return (column_word() & kOrdered) != 0; }
    void set_in_progress(bool on) const { set_mark(kInProgress, on); }
    void set_ordered(bool on) const { set_mark(kOrdered, on); }
    void clear_marks() const { set_column_word(column_word() & static_cast<std::uint16_t>(~kMarks)); }

private:
    void set_mark(std::uint16_t bit, bool on) const {
        std::uint16_t w = column_word();
        set_column_word(static_cast<std::uint16_t>(on ? (w | bit) : (w & ~bit)));
    }

    std::uint8_t* p_ = nullptr;
};

// A doubly linked list of formula records threaded through their links:
// the worksheet's formula list, or a list the ordering pass builds beside
// it. It holds no memory of its own; CellStore's chain operations keep it.
struct FormulaChain {
    FormulaLink head = kNoLink;
    FormulaLink tail = kNoLink;
    bool empty() const { return head == kNoLink; }
    friend bool operator==(const FormulaChain&, const FormulaChain&) = default;
};

}  // namespace zel
