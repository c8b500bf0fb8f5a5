#pragma once
// VisiCalc formulas to formula code. VisiCalc works its operators strictly
// from left to right, all of equal precedence, so the code follows the text
// in that order and every binary operation is marked with the parentheses
// opcode: the spreadsheet then shows the order it was worked in
// (+A1+B1*2 reads back as ((A1+B1)*2)). Function names are VisiCalc's
// spellings of the opcode table's functions; @LOOKUP becomes @VLOOKUP or
// @HLOOKUP with an offset of 1. Column words are always relative; a row
// written with "$" is absolute.
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string_view>
#include <vector>

#include "base/byte_order.h"
#include "files/record_types.h"
#include "sheet/cell_types.h"
#include "sheet/number_stack.h"

namespace zel::translators {

// The longest code a formula cell record carries whole: after the cell's
// head, its value and the code length.
inline constexpr std::size_t kVisicalcCodeMax = rec::kFormulaCellMax - rec::kCellHeadSize - 8 - 2;

// The opcode a VisiCalc function name at the start of `text` stands for
// (letters in either case), with the length of the name up to and without
// its "("; nothing when no name matches. @LOOKUP answers kLookup.
inline constexpr std::uint8_t kLookup = 0;
struct VisicalcFunction {
    std::uint8_t opcode;
    std::size_t length;
};
std::optional<VisicalcFunction> find_visicalc_function(std::string_view text);

class VisicalcCompiler {
public:
    // A VisiCalc number and nothing else: an optional "$", an optional sign,
    // digits with at most one point and at least one digit. No exponent.
    std::optional<double> number(std::string_view text);

    // Compiles `text` for a formula held in `cell`. False when the text is
    // not a formula the spreadsheet can hold.
    bool compile(std::string_view text, CellAddr cell);
    // The code of the last successful compile, ending with the end opcode.
    std::span<const std::uint8_t> code() const { return code_; }

private:
    enum class Kind : std::uint8_t { Begin, Value, Function, Operator, Open, Close, Comma, End };
    // A cell reference as written: where it points and whether its row is absolute.
    struct Corner {
        int col = 0, row = 0;
        bool row_absolute = false;
    };
    struct Item {
        Kind kind = Kind::Begin;
        bool range = false;        // Value: a range
        bool bare_range = false;   // Value: exactly the range reference last emitted
        std::uint8_t code = 0;     // Function: opcode (kLookup); Operator: index into operator_tokens()
        int args = 0;              // Function: arguments closed by commas
        std::size_t code_at = 0;   // Value: where its code starts
        Corner first, last;        // bare range: its corners
    };
    enum class Step { Read, Done, Fail };
    static Item item(Kind kind) {
        Item i;
        i.kind = kind;
        return i;
    }

    bool read_token();
    bool read_number();
    bool read_reference();
    std::optional<Corner> read_corner();
    Step reduce();
    Step close_call(bool end_on_top);
    bool lookup_rewrite(const Item& range, std::uint8_t& opcode);

    Item& at(std::size_t k) { return stack_[stack_.size() - 1 - k]; }   // k = 0 is the top
    void emit(std::uint8_t b) { code_.push_back(b); }
    void emit_word(std::uint16_t w) {
        std::uint8_t b[2];
        put_u16(b, w);
        for (const std::uint8_t x : b) emit(x);
    }
    std::optional<std::uint64_t> number_bits(std::string_view digits);

    std::string_view text_;
    std::size_t pos_ = 0;
    CellAddr cell_;
    std::vector<Item> stack_;
    std::vector<std::uint8_t> code_;
    NumberStack numbers_;
};

}  // namespace zel::translators
