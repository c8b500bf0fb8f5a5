/*
 * Translates formula text to postfix code in one pass from left to right. An operand's code is
 * emitted as soon as it is read, and a token standing for it is pushed; operators, brackets and
 * commas are pushed and then trigger reduce, which emits an opcode once its operands are complete.
 * So 1+2*3 becomes 1, 2, 3, multiply, add. The number stack is only scratch space for constants,
 * emptied after each one.
 */
#include "formula/formula_compile.h"

#include <cstring>
#include <optional>

#include "base/ascii.h"
#include "base/byte_order.h"
#include "base/restart.h"
#include "formula/opcode_table.h"
#include "formula/ref_parse.h"
#include "sheet/number_parse.h"
#include "sheet/number_stack.h"

namespace zel {

namespace {

enum class Kind : std::uint8_t { Start, End, Operand, Range, Operator, Open, Close, Comma, Function };

struct Token {
    Kind kind = Kind::Start;
    std::uint8_t value = 0;    // operator: index into operator_tokens(); function: its opcode
    std::uint16_t commas = 0;  // function: arguments seen so far, less one
};

constexpr std::size_t kParseStack = 99;
constexpr int kHighest = 255;  // #NOT# as the next operator: higher than every precedence

bool is_value(const Token& t) { return t.kind == Kind::Operand || t.kind == Kind::Range; }

class Compiler {
public:
    Compiler(std::string_view text, CellAddr current, NumberStack& stack, FormulaBuffer& out,
             const RangeNames* names)
        : text_(text), current_(current), numbers_(stack), out_(out), names_(names) {}

    CompileResult run();

private:
    enum class Step { Continue, Done, Fail, Wait };

    void push(Token t) {
        // raise_error must not return, since the write below has no other bound; the same holds in
        // emit.
        if (depth_ >= kParseStack) raise_error(Error::ParseStackFull);
        stack_[depth_++] = t;
    }
    void emit(std::uint8_t b) {
        if (length_ >= kMaxCodeLength) raise_error(Error::FormulaTooLong);
        out_[length_++] = b;
    }
    void emit_word(std::uint16_t w) {
        std::uint8_t b[2];
        put_u16(b, w);
        for (const std::uint8_t x : b) emit(x);
    }
    Token& at(std::size_t k) { return stack_[depth_ - 1 - k]; }  // k = 0 is the top

    bool read_number();
    bool read_function();
    bool read_reference();
    std::optional<std::uint8_t> match_operator() const;  // index into operator_tokens()
    Step reduce();
    Step reduce_operator();

    std::string_view text_;
    CellAddr current_;
    NumberStack& numbers_;
    FormulaBuffer& out_;
    const RangeNames* names_;
    std::array<Token, kParseStack> stack_{};
    std::size_t depth_ = 0;
    std::size_t length_ = 0;
    std::size_t pos_ = 0;
};

CompileResult Compiler::run() {
    push({Kind::Start});
    for (;;) {
        // Kept because the readers and the operator branch move pos_ before a failure is known.
        // For "1+" the End token fails, so the reported position is 2, the end of the text.
        const std::size_t token_start = pos_;
        bool ok = true;
        Step step = Step::Continue;
        if (pos_ >= text_.size()) {
            push({Kind::End});
            step = reduce();
        } else if (char c = text_[pos_]; is_ascii_digit(c) || c == '.') {
            ok = read_number();
        } else if (c == '@') {
            ok = read_function();
        } else if (auto index = match_operator()) {
            const OperatorToken& t = operator_tokens()[*index];
            pos_ += std::strlen(t.text);
            Kind k = t.token <= tok::LastOperator ? Kind::Operator
                     : t.token == tok::Open      ? Kind::Open
                     : t.token == tok::Close     ? Kind::Close
                                                 : Kind::Comma;
            push({k, *index});
            step = reduce();
        } else {
            ok = read_reference();
        }
        if (!ok || step == Step::Fail) return {false, 0, token_start};
        if (step == Step::Done) return {true, length_, 0};
    }
}

bool Compiler::read_number() {
    auto used = num_parse(text_.data() + pos_, text_.size() - pos_, numbers_);
    if (!used) return false;
    pos_ += *used;
    std::int16_t small = 0;
    // An integer constant takes 3 bytes of code, a double 9. Only the second branch pops the
    // value, so the reset below is what leaves the stack empty in both cases.
    if (numbers_.is_small_int(&small)) {
        emit(op::Integer);
        emit_word(static_cast<std::uint16_t>(small));
    } else {
        emit(op::Number);
        std::uint8_t b[8];
        put_u64(b, numbers_.pop_bits());
        for (const std::uint8_t x : b) emit(x);
    }
    numbers_.reset();
    push({Kind::Operand});
    return true;
}

bool Compiler::read_function() {
    auto f = find_function(text_.substr(pos_));
    if (!f) return false;
    const OpInfo& info = opcode_info(*f);
    const std::size_t name_len = std::strlen(info.name);
    // A function without arguments is a finished operand at once. One with arguments waits on the
    // token stack, because its opcode must follow the code of its arguments.
    if (info.shape == OpShape::Function0) {
        pos_ += name_len;
        emit(*f);
        push({Kind::Operand});
    } else {
        pos_ += name_len - 1;  // the "(" is read as the next token
        push({Kind::Function, *f, 0});
    }
    return true;
}

bool Compiler::read_reference() {
    auto ref = ref_parse(text_.substr(pos_), current_, true, names_);
    if (!ref) return false;
    pos_ += ref->length;
    emit(ref->is_range ? op::Range : op::Cell);
    const int words = ref->is_range ? 4 : 2;
    for (int i = 0; i < words; ++i) emit_word(ref->words[static_cast<std::size_t>(i)]);
    // Ranges keep a kind of their own so that reduce can refuse them as operands of operators, as
    // a whole formula, and as arguments of functions that do not take them.
    push({ref->is_range ? Kind::Range : Kind::Operand});
    return true;
}

std::optional<std::uint8_t> Compiler::match_operator() const {
    const std::string_view rest = text_.substr(pos_);
    const auto& tokens = operator_tokens();
    // The first match wins, so where one operator's text begins another's, the longer one must
    // come earlier in the table.
    for (std::size_t i = 0; i < tokens.size(); ++i)
        if (starts_with_name(rest, tokens[i].text)) return static_cast<std::uint8_t>(i);
    return std::nullopt;
}

// Applies one rule after another to the top of the stack until none fits, since each reduction may
// complete an enclosing one. An empty argument list fits no rule: its tokens stay on the stack,
// and the parse fails at End at the latest.
Compiler::Step Compiler::reduce() {
    for (;;) {
        const std::size_t n = depth_;
        const Token top = at(0);

        // start, operand, end
        if (n == 3 && stack_[0].kind == Kind::Start && stack_[1].kind == Kind::Operand && top.kind == Kind::End) {
            emit(op::End);
            return Step::Done;
        }

        // X ( operand , and X ( operand )
        if ((top.kind == Kind::Comma || top.kind == Kind::Close) && n >= 4 && is_value(at(1)) &&
            at(2).kind == Kind::Open) {
            Token& x = at(3);
            const bool range_arg = at(1).kind == Kind::Range;
            // The argument's code is already out, so only the count is kept: dropping the argument
            // and the comma leaves the function and its open bracket on top for the next argument.
            if (top.kind == Kind::Comma) {
                if (x.kind != Kind::Function) return Step::Fail;
                if (range_arg && !opcode_info(x.value).takes_ranges) return Step::Fail;
                ++x.commas;
                depth_ -= 2;
                continue;
            }
            // A value directly before the bracket, as in 2(3), is a syntax failure.
            if (is_value(x)) return Step::Fail;
            if (x.kind != Kind::Function) {
                // Brackets get an opcode of their own so that the text can be rebuilt from the
                // code. The inner token moves into the place of the open bracket with its kind
                // unchanged, so a bracketed range is still a range.
                emit(op::Parens);
                at(2) = at(1);
                depth_ -= 2;
                continue;
            }
            const OpInfo& info = opcode_info(x.value);
            if (range_arg && !info.takes_ranges) return Step::Fail;
            // Two arguments are separated by one comma, so commas = 1 gives a count of 2. A
            // function with a fixed count must match it exactly; a variable one has the count
            // written after its opcode.
            const int count = x.commas + 1;
            if (!info.variable() && count != info.args) return Step::Fail;
            emit(x.value);
            if (info.variable()) emit(static_cast<std::uint8_t>(count & 0xFF));
            x = Token{Kind::Operand};
            depth_ -= 3;
            continue;
        }

        // Y operator operand Z
        if (n >= 4 && at(2).kind == Kind::Operator && is_value(at(1)) && !is_value(top)) {
            Step s = reduce_operator();
            if (s == Step::Fail) return s;
            if (s == Step::Wait) return Step::Continue;  // more input first
            continue;
        }

        // End is pushed once, and with it on top reduce must finish or fail; otherwise run would
        // push it again.
        if (top.kind == Kind::End) return Step::Fail;
        return Step::Continue;
    }
}

// Returns Continue when it reduced (look again), Wait when a following
// operator binds more tightly, Fail on a syntax failure.
Compiler::Step Compiler::reduce_operator() {
    const Token y = at(3), operand = at(1), z = at(0);
    const OperatorToken& t = operator_tokens()[at(2).value];
    // The token before the operator decides its use: in 2*-3 the minus follows an operator, so it
    // is unary and is reduced before the multiplication.
    const bool binary = is_value(y);
    const std::uint8_t opcode = binary ? t.binary_op : t.unary_op;
    if (opcode == 0) return Step::Fail;
    const int prec = opcode_info(opcode).precedence;
    if (z.kind == Kind::Operator) {
        const OperatorToken& next = operator_tokens()[z.value];
        const int zprec = next.binary_op != 0 ? opcode_info(next.binary_op).precedence : kHighest;
        // Only a strictly higher precedence waits. Equal ones reduce at once and so group from the
        // left: 8-3-2 emits 8, 3, subtract, 2, subtract.
        if (zprec > prec) return Step::Wait;
    }
    if (operand.kind == Kind::Range) return Step::Fail;
    if (binary) {
        if (y.kind == Kind::Range) return Step::Fail;
        emit(opcode);
        // The result takes the left operand's place and z moves down beside it, still waiting to
        // be handled by the next round of reduce.
        at(3) = Token{Kind::Operand};
        at(2) = z;
        depth_ -= 2;
    } else {
        emit(opcode);
        at(2) = operand;
        at(1) = z;
        depth_ -= 1;
    }
    return Step::Continue;
}

}  // namespace

CompileResult formula_compile(std::string_view text, CellAddr current, NumberStack& stack, FormulaBuffer& out,
                              const RangeNames* names) {
    if (auto nul = text.find('\0'); nul != std::string_view::npos) text = text.substr(0, nul);
    Compiler c(text, current, stack, out, names);
    CompileResult r = c.run();
    // A failed number parse may leave entries behind, so the stack is emptied on failure too. The
    // output buffer may then hold partial code, with a reported length of 0.
    stack.reset();
    return r;
}

}  // namespace zel
