/*
 * Turns the text of a formula into byte code with a shift-reduce parser. compile pushes one token
 * at a time through read_token, and reduce then folds the top of the stack until no rule fits.
 * Operands emit their code when read, operators and functions when folded, so the code comes out
 * in postfix order and the stack carries only kinds, flags and code positions. The methods share
 * text_, pos_, cell_, stack_ and code_, which compile sets anew for each formula; numbers_ is
 * emptied after each number.
 */
#include "translators/visicalc_formula.h"

#include <bit>
#include <cstring>

#include "base/ascii.h"
#include "base/byte_order.h"
#include "formula/opcode_table.h"
#include "formula/reference_word.h"
#include "sheet/number_parse.h"

namespace zel::translators {

namespace {

// VisiCalc's names where they differ from the opcode table's; every other
// function keeps the table's name.
struct Spelling {
    std::uint8_t opcode;
    const char* name;
};
// A name that ends in "(" is matched with it, but find_visicalc_function leaves it out of the
// length.
constexpr Spelling kSpellings[] = {
    {op::Err, "@ERROR"},     {op::Log, "@LOG10("},   {op::Choose, "@CHOOSEX("},
    {op::IsErr, "@ISERROR("}, {op::Avg, "@AVERAGE("}, {op::DAvg, "@DAVERAGE("},
};
// Searched after all the others; it becomes @VLOOKUP or @HLOOKUP.
constexpr const char* kLookupName = "@LOOKUP(";
constexpr int kLookupArgs = 2;
constexpr std::int16_t kLookupOffset = 1;

const char* visicalc_name(std::uint8_t opcode) {
    for (const Spelling& s : kSpellings)
        if (s.opcode == opcode) return s.name;
    return opcode_info(opcode).name;
}

// Digits with at most one point, at least one digit: the length, or 0.
std::size_t number_length(std::string_view text, std::size_t pos) {
    std::size_t i = pos, digits = 0;
    bool point = false;
    for (; i < text.size(); ++i) {
        if (is_ascii_digit(text[i])) {
            ++digits;
        } else if (text[i] == '.' && !point) {
            point = true;
        } else {
            break;
        }
    }
    // "12." gives 3, "." alone gives 0, and "1.2.3" gives 3, leaving ".3" unread.
    return digits ? i - pos : 0;
}

// kLookup stands for @LOOKUP until close_call chooses the real opcode, so it is tested before the
// opcode table is asked.
bool takes_ranges(std::uint8_t opcode) { return opcode == kLookup || opcode_info(opcode).takes_ranges; }

}  // namespace

std::optional<VisicalcFunction> find_visicalc_function(std::string_view text) {
    auto found = [](std::uint8_t opcode, const char* name) {
        std::size_t n = std::strlen(name);
        if (name[n - 1] == '(') --n;   // the "(" is read as the next token
        return VisicalcFunction{opcode, n};
    };
    for (int opcode = op::FirstFunction; opcode <= op::LastOpcode; ++opcode) {
        const auto code = static_cast<std::uint8_t>(opcode);
        const OpShape shape = opcode_info(code).shape;
        if (shape != OpShape::Function && shape != OpShape::Function0) continue;
        const char* name = visicalc_name(code);
        if (starts_with_name(text, name)) return found(code, name);
    }
    if (starts_with_name(text, kLookupName)) return found(kLookup, kLookupName);
    return std::nullopt;
}

// The digits read by the spreadsheet's own number parser, correctly
// rounded: 0.07 from a VisiCalc file is then the 0.07 typed into a cell.
// (Building the value digit by digit and dividing by ten once for each
// decimal gives 0.06999999999999999, which @INT(100*x) shows as 6.)
std::optional<std::uint64_t> VisicalcCompiler::number_bits(std::string_view digits) {
    // Digits that the parser takes only in part are refused, and numbers_ is emptied on each way
    // out so that nothing stays for the next number.
    const auto used = num_parse(digits, numbers_);
    if (!used || *used != digits.size()) {
        numbers_.reset();
        return std::nullopt;
    }
    const std::uint64_t bits = numbers_.pop_bits();
    numbers_.reset();
    if ((bits & kErrBits) == kErrBits) return std::nullopt;   // beyond the largest double
    return bits;
}

std::optional<double> VisicalcCompiler::number(std::string_view text) {
    std::size_t i = 0;
    if (i < text.size() && text[i] == '$') ++i;
    // The "$" is dropped but the sign goes to the parser with the digits: "$-1.5" is read as
    // "-1.5", while "-$5" is refused.
    const std::size_t sign_at = i;
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) ++i;
    const std::size_t n = number_length(text, i);
    if (n == 0 || i + n != text.size()) return std::nullopt;
    const auto bits = number_bits(text.substr(sign_at));
    if (!bits) return std::nullopt;
    return std::bit_cast<double>(*bits);
}

bool VisicalcCompiler::compile(std::string_view text, CellAddr cell) {
    text_ = text;
    pos_ = 0;
    cell_ = cell;
    stack_.clear();
    code_.clear();
    stack_.push_back(item(Kind::Begin));
    for (;;) {
        if (!read_token()) return false;
        const Step step = reduce();
        if (step == Step::Fail) return false;
        // reduce has just added op::End, so the length is checked again with it included.
        if (step == Step::Done) return code_.size() <= kVisicalcCodeMax;
        if (code_.size() > kVisicalcCodeMax) return false;
    }
}

bool VisicalcCompiler::read_token() {
    if (pos_ >= text_.size()) {
        // With End on top, reduce returns only Done or Fail, so no token is read after it.
        stack_.push_back(item(Kind::End));
        return true;
    }
    const char c = text_[pos_];
    // The dots of a range are taken by read_reference, so a "." met here can only start a number.
    if (is_ascii_digit(c) || c == '.') return read_number();
    if (c == '@') {
        const auto f = find_visicalc_function(text_.substr(pos_));
        if (!f) return false;
        pos_ += f->length;
        // A function without arguments is complete at once and becomes a value; the others wait on
        // the stack for their closing parenthesis.
        if (f->opcode != kLookup && opcode_info(f->opcode).shape == OpShape::Function0) {
            Item v = item(Kind::Value);
            v.code_at = code_.size();
            emit(f->opcode);
            stack_.push_back(v);
        } else {
            Item fn = item(Kind::Function);
            fn.code = f->opcode;
            stack_.push_back(fn);
        }
        return true;
    }
    const auto& tokens = operator_tokens();
    // The first match wins, so the table's order decides between operators that begin alike.
    for (std::size_t i = 0; i < tokens.size(); ++i) {
        if (!starts_with_name(text_.substr(pos_), tokens[i].text)) continue;
        pos_ += std::strlen(tokens[i].text);
        Item t;
        switch (tokens[i].token) {
            case tok::Open: t.kind = Kind::Open; break;
            case tok::Close: t.kind = Kind::Close; break;
            case tok::Comma: t.kind = Kind::Comma; break;
            default:
                t.kind = Kind::Operator;
                // This is the index into operator_tokens(), not an opcode: only reduce can tell
                // whether the operator has one operand or two.
                t.code = static_cast<std::uint8_t>(i);
                break;
        }
        stack_.push_back(t);
        return true;
    }
    if (is_ascii_letter(c) || c == '$') return read_reference();
    return false;
}

bool VisicalcCompiler::read_number() {
    const std::size_t n = number_length(text_, pos_);
    if (n == 0) return false;
    const auto bits = number_bits(text_.substr(pos_, n));
    if (!bits) return false;
    pos_ += n;
    Item v = item(Kind::Value);
    v.code_at = code_.size();
    emit(op::Number);
    std::uint8_t b[8];
    put_u64(b, *bits);
    for (const std::uint8_t x : b) emit(x);
    stack_.push_back(v);
    return true;
}

std::optional<VisicalcCompiler::Corner> VisicalcCompiler::read_corner() {
    std::size_t i = pos_;
    // A "$" before the column is passed over and not kept; read_reference passes false for the
    // column in every case.
    if (i < text_.size() && text_[i] == '$') ++i;
    if (i >= text_.size() || !is_ascii_letter(text_[i])) return std::nullopt;
    int col = ascii_letter_index(text_[i++]);
    // Columns count from 0: "Z" is 25, "AA" is 26 * (0 + 1) + 0 = 26 and "IV" is 26 * (8 + 1) + 21
    // = 255.
    if (i < text_.size() && is_ascii_letter(text_[i])) col = 26 * (col + 1) + ascii_letter_index(text_[i++]);
    Corner corner;
    if (i < text_.size() && text_[i] == '$') {
        corner.row_absolute = true;
        ++i;
    }
    int row = 0;
    std::size_t digits = 0;
    // Once row exceeds kRows no more digits are added, so a long run of them cannot overflow the
    // int; they are still passed over and the check below refuses the row.
    for (; i < text_.size() && is_ascii_digit(text_[i]); ++i, ++digits)
        if (row <= kRows) row = row * 10 + (text_[i] - '0');
    // Row 0 names no cell, with "$" or without: a relative word for it
    // would point round the worksheet's edge.
    if (digits == 0 || row < 1 || row > kRows || col >= kColumns) return std::nullopt;
    corner.col = col;
    corner.row = row - 1;
    // pos_ moves only when the whole corner was accepted.
    pos_ = i;
    return corner;
}

bool VisicalcCompiler::read_reference() {
    const auto first = read_corner();
    if (!first) return false;
    Corner last = *first;
    if (pos_ < text_.size() && text_[pos_] == '.') {
        while (pos_ < text_.size() && text_[pos_] == '.') ++pos_;
        const auto second = read_corner();
        if (!second) return false;
        last = *second;
    }
    auto col_word = [&](const Corner& k) { return typed_word(k.col, cell_.col, false); };
    auto row_word = [&](const Corner& k) { return typed_word(k.row, cell_.row, k.row_absolute); };
    Item v = item(Kind::Value);
    v.code_at = code_.size();
    // A range whose corners are the same cell, such as A1...A1, becomes a plain cell and is then
    // allowed where ranges are not.
    if (first->col == last.col && first->row == last.row) {
        emit(op::Cell);
        emit_word(col_word(*first));
        emit_word(row_word(*first));
    } else {
        v.range = v.bare_range = true;
        v.first = *first;
        v.last = last;
        // These 9 bytes are the opcode and four words in the order first column, first row, last
        // column, last row; lookup_rewrite counts on that layout.
        emit(op::Range);
        emit_word(col_word(*first));
        emit_word(row_word(*first));
        emit_word(col_word(last));
        emit_word(row_word(last));
    }
    stack_.push_back(v);
    return true;
}

// The range argument of @LOOKUP gets the column (a single column) or the
// row beside its first one as its last, and the call becomes @VLOOKUP or
// @HLOOKUP of that range with an offset of 1.
bool VisicalcCompiler::lookup_rewrite(const Item& range, std::uint8_t& opcode) {
    // The range must be the last code emitted, since its words are patched in place and the offset
    // has to follow it directly.
    if (!range.bare_range || range.code_at + 9 != code_.size()) return false;
    std::uint8_t* words = code_.data() + range.code_at + 1;
    // A1...A5 becomes A1...B5 for @VLOOKUP: only the last column, 4 bytes into the words, changes.
    if (range.first.col == range.last.col) {
        const int col = range.first.col + 1;
        if (col >= kColumns) return false;
        put_u16(words + 4, typed_word(col, cell_.col, false));
        opcode = op::VLookup;
    } else {
        // A1...E1 becomes A1...E2 for @HLOOKUP. The new last row is counted from the first row,
        // whatever the old last row was, and takes over its "$".
        const int row = range.first.row + 1;
        if (row >= kRows) return false;
        put_u16(words + 6, typed_word(row, cell_.row, range.first.row_absolute));
        opcode = op::HLookup;
    }
    emit(op::Integer);
    emit_word(static_cast<std::uint16_t>(kLookupOffset));
    return true;
}

VisicalcCompiler::Step VisicalcCompiler::close_call(bool end_on_top) {
    // The stack holds function, "(", last argument and the closing item, counted down from at(3).
    // The two items are copied because the stack is cut below.
    const Item fn = at(3);
    const Item arg = at(1);
    if (arg.range && !takes_ranges(fn.code)) return Step::Fail;
    // Commas counted the arguments before the last one: for @SUM(A1,B1,C1) fn.args is 2, which
    // makes 3.
    const int args = fn.args + 1;
    std::uint8_t opcode = fn.code;
    if (fn.code == kLookup) {
        if (args != kLookupArgs || !lookup_rewrite(arg, opcode)) return Step::Fail;
        emit(opcode);
    } else {
        const OpInfo& info = opcode_info(fn.code);
        emit(fn.code);
        // A function with a variable number of arguments is followed by a count byte, hence the
        // limit of 255; the others must match the table's number exactly.
        if (info.variable()) {
            if (args > 255) return Step::Fail;
            emit(static_cast<std::uint8_t>(args));
        } else if (args != info.args) {
            return Step::Fail;
        }
    }
    stack_.resize(stack_.size() - 4);
    stack_.push_back(item(Kind::Value));
    // The end of the text closes all parentheses still open, so End goes back on top to close the
    // next one out.
    if (end_on_top) stack_.push_back(item(Kind::End));
    return Step::Read;
}

VisicalcCompiler::Step VisicalcCompiler::reduce() {
    for (;;) {
        // Each fold starts the rules over, because the new value may complete the item below it.
        // Read means that another token is needed.
        const std::size_t n = stack_.size();
        const Kind top = at(0).kind;

        // Finish: begin, value, end.
        if (n == 3 && at(2).kind == Kind::Begin && at(1).kind == Kind::Value && top == Kind::End) {
            // A range can be an argument but not the result of a formula.
            if (at(1).range) return Step::Fail;
            emit(op::End);
            return Step::Done;
        }
        // Comma: function, "(", value, "," counts one argument.
        if (n >= 4 && top == Kind::Comma && at(1).kind == Kind::Value && at(2).kind == Kind::Open) {
            Item& fn = at(3);
            if (fn.kind != Kind::Function) return Step::Fail;   // a comma in plain parentheses
            if (at(1).range && !takes_ranges(fn.code)) return Step::Fail;
            ++fn.args;
            // Only the value and the comma go; the function and its "(" stay, so the next argument
            // meets the same stack as the first.
            stack_.resize(n - 2);
            continue;
        }
        // Closing: "(", value, and ")" or the end of the text.
        if (n >= 4 && (top == Kind::Close || top == Kind::End) && at(1).kind == Kind::Value &&
            at(2).kind == Kind::Open) {
            const Kind below = at(3).kind;
            const bool end_on_top = top == Kind::End;
            if (below == Kind::Function) {
                if (close_call(end_on_top) == Step::Fail) return Step::Fail;
                continue;
            }
            // A value right before the parenthesis, as in A1(B2), is refused here.
            if (below != Kind::Operator && below != Kind::Begin && below != Kind::Open && below != Kind::Comma)
                return Step::Fail;
            emit(op::Parens);
            // The copy keeps the range flag, so a range in parentheses can still be an argument,
            // but it is no longer bare: op::Parens now follows its words and @LOOKUP cannot
            // rewrite it.
            Item v = at(1);
            v.bare_range = false;
            stack_.resize(n - 3);
            stack_.push_back(v);
            if (end_on_top) stack_.push_back(item(Kind::End));
            continue;
        }
        // Operator: reduced at once, strictly left to right.
        if (n >= 3 && top != Kind::Value && at(1).kind == Kind::Value && at(2).kind == Kind::Operator) {
            if (at(1).range) return Step::Fail;
            const OperatorToken& t = operator_tokens()[at(2).code];
            // Without a value below it the operator is a sign. In 2*-3 the minus has "*" below it
            // and is folded first as unary; the "*" then finds 2 and the new value.
            const bool binary = n >= 4 && at(3).kind == Kind::Value;
            // The item on top only triggered the fold; it is kept aside and pushed back over the
            // result.
            const Item z = at(0);
            if (binary) {
                // An opcode of 0 marks an operator that has no form with this number of operands.
                if (at(3).range || t.binary_op == 0) return Step::Fail;
                // 1+2*3 emits 1, 2, the addition, Parens, 3, the multiplication, Parens, and so
                // gives 9: the same code as for ((1+2)*3).
                emit(t.binary_op);
                emit(op::Parens);
                Item v = item(Kind::Value);
                // The result starts where its left operand's code starts.
                v.code_at = at(3).code_at;
                stack_.resize(n - 4);
                stack_.push_back(v);
            } else {
                if (t.unary_op == 0) return Step::Fail;
                emit(t.unary_op);
                Item v = item(Kind::Value);
                v.code_at = at(1).code_at;
                stack_.resize(n - 3);
                stack_.push_back(v);
            }
            stack_.push_back(z);
            continue;
        }
        // Items that no rule can fold wait on the stack, so a text such as "1+" fails only when
        // End arrives.
        return top == Kind::End ? Step::Fail : Step::Read;
    }
}

}  // namespace zel::translators
