/*
 * Rebuilds formula text from postfix code in one forward walk, without a stack of partial strings.
 * Before each operand it looks ahead for the operators, brackets and functions whose text must
 * come first; when the walk reaches such a consumer itself, only its closing text is left to
 * print. Reference words are resolved against the cell that holds the formula, so the same code
 * gives different text in different cells.
 */
#include "formula/formula_decompile.h"

#include <algorithm>
#include <vector>

#include "base/byte_order.h"
#include "formula/opcode_table.h"
#include "formula/reference_word.h"
#include "sheet/number_entry_text.h"

namespace zel {

namespace {

// The text a consumer prints before its argument k (1-based).
const char* before_text(const OpInfo& c, int k) {
    switch (c.shape) {
        case OpShape::Parens: return "(";
        case OpShape::Unary: return c.name;
        case OpShape::Binary: return k == 1 ? "" : c.name;
        case OpShape::Function: return k == 1 ? c.name : ",";
        default: return "";
    }
}

// The text a consumer prints after its last argument.
const char* after_text(const OpInfo& c) {
    return (c.shape == OpShape::Parens || c.shape == OpShape::Function) ? ")" : "";
}

class Decompiler {
public:
    Decompiler(const std::uint8_t* code, std::size_t len, CellAddr cell, const RangeNames* names)
        : code_(code), len_(len), cell_(cell), names_(names) {}

    std::string run();
    // False when a number constant has no text that reads back as it.
    bool exact() const { return exact_; }

private:
    void put(const char* s) {
        // Empty text must not set printed_, or a formula such as A1+B1 would lose its leading
        // plus: the before-text of a first binary argument is empty.
        if (*s == '\0') return;
        out_ += s;
        printed_ = true;
    }
    void put(const std::string& s) { put(s.c_str()); }
    void put_befores(std::size_t after);
    void put_operand(std::size_t pos);
    void put_reference(std::size_t pos, bool range);
    void put_word(std::uint16_t w, bool column);

    const std::uint8_t* code_;
    std::size_t len_;
    CellAddr cell_;
    const RangeNames* names_;
    std::string out_;
    bool printed_ = false;
    bool exact_ = true;
    std::vector<const char*> befores_;
};

std::string Decompiler::run() {
    std::size_t pos = 0;
    while (pos < len_) {
        auto n = instruction_length(code_, len_, pos);
        // Code whose next instruction has no length ends the walk, and the text built so far is
        // returned.
        if (!n) break;
        const OpInfo& info = opcode_info(code_[pos]);
        if (info.is_consumer()) {
            put(after_text(info));
        } else {
            put_befores(pos + *n);
            put_operand(pos);
        }
        pos += *n;
    }
    return std::move(out_);
}

// Looks ahead from `pos` for the consumers that begin at the operand just
// before it, and prints their before-texts, outermost first.
void Decompiler::put_befores(std::size_t pos) {
    befores_.clear();
    // Counts the values standing to the right of the current operand. A consumer that brings it to
    // 0 or below takes the current value as argument 1 - counter. For A1 B1 add, seen from A1 the
    // count goes 1, 0, so A1 is argument 1; seen from B1 it goes to -1, so B1 is argument 2 and
    // "+" precedes it.
    int counter = 0;
    while (pos < len_) {
        auto n = instruction_length(code_, len_, pos);
        if (!n) break;
        const OpInfo& info = opcode_info(code_[pos]);
        if (info.is_consumer()) {
            counter -= consumer_args(code_, pos) - 1;
            if (counter <= 0) {
                befores_.push_back(before_text(info, 1 - counter));
                // Below 0 the consumer began at an earlier operand, and so did everything around
                // it. At 0 its result also begins here, so the search goes on outwards.
                if (counter < 0) break;
            }
        } else {
            ++counter;
        }
        pos += *n;
    }
    // The consumers were found innermost first, so they are printed in reverse: a negated bracket
    // gives "-" and then "(".
    for (auto it = befores_.rbegin(); it != befores_.rend(); ++it) put(*it);
}

void Decompiler::put_operand(std::size_t pos) {
    const std::uint8_t opcode = code_[pos];
    const OpInfo& info = opcode_info(opcode);
    const std::uint8_t* p = code_ + pos + 1;
    switch (info.shape) {
        case OpShape::Number: {
            const double value = get_f64(p);
            if (std::optional<std::string> text = exact_number_text(value)) {
                put(*text);
            } else {
                // The nearest text is still printed for display; the flag lets formula_edit_text
                // refuse it, as reading it back would change the constant.
                exact_ = false;
                put(number_entry_text(value));
            }
            break;
        }
        case OpShape::Integer:
            put(std::to_string(get_i16(p)));
            break;
        case OpShape::Function0:
            put(info.name);
            break;
        case OpShape::Cell:
            put_reference(pos, false);
            break;
        case OpShape::Range:
            put_reference(pos, true);
            break;
        default:  // an unused opcode, which evaluates to ERR
            put("@ERR");
            break;
    }
}

void Decompiler::put_reference(std::size_t pos, bool range) {
    const std::uint8_t* p = code_ + pos + 1;
    std::uint16_t w[4] = {get_u16(p), get_u16(p + 2), 0, 0};
    if (range) {
        w[2] = get_u16(p + 4);
        w[3] = get_u16(p + 6);
    } else {
        // A single cell is treated as a range with equal corners, so that one name lookup serves
        // both.
        w[2] = w[0];
        w[3] = w[1];
    }
    if (!printed_) put("+");
    if (w[0] == kDeletedWord || w[2] == kDeletedWord) {
        put("ERR");
        return;
    }
    if (names_ != nullptr) {
        const CellAddr a = resolve_cell(w[0], w[1], cell_);
        const CellAddr b = resolve_cell(w[2], w[3], cell_);
        // The corners may resolve in either order, so they are sorted for the lookup; without a
        // name, they are printed in the order the code holds them.
        const Range r{std::min(a.col, b.col), std::min(a.row, b.row), std::max(a.col, b.col), std::max(a.row, b.row)};
        if (auto name = names_->name_for(r)) {
            if (!is_relative(w[0]) && !is_relative(w[1]) && !is_relative(w[2]) && !is_relative(w[3])) put("$");
            put(*name);
            return;
        }
    }
    put_word(w[0], true);
    put_word(w[1], false);
    if (range) {
        put("..");
        put_word(w[2], true);
        put_word(w[3], false);
    }
}

void Decompiler::put_word(std::uint16_t w, bool column) {
    if (!is_relative(w)) put("$");
    if (column) {
        put(column_letters(resolve_column(w, cell_.col)));
    } else {
        // Rows count from 0 in the code and from 1 in the text.
        put(std::to_string(resolve_row(w, cell_.row) + 1));
    }
}

}  // namespace

std::string formula_decompile(const std::uint8_t* code, std::size_t len, CellAddr cell, const RangeNames* names) {
    return Decompiler(code, len, cell, names).run();
}

std::optional<std::string> formula_edit_text(FormulaRecord f, CellAddr cell) {
    // Without names, references come out as plain addresses.
    Decompiler d(f.code(), f.code_length(), cell, nullptr);
    std::string text = d.run();
    if (!d.exact()) return std::nullopt;
    return text;
}

std::string formula_text_field(const std::uint8_t* code, std::size_t len, CellAddr cell, const RangeNames* names,
                               int width) {
    std::string s = formula_decompile(code, len, cell, names);
    if (width <= 0) return s;
    // The last column of the field is always a space: with width 5, "+A1+B1" is cut to "+A1+" and
    // padded by one.
    const auto keep = static_cast<std::size_t>(width - 1);
    if (s.size() > keep) s.resize(keep);
    s.resize(static_cast<std::size_t>(width), ' ');
    return s;
}

}  // namespace zel
