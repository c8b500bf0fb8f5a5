// Stand-ins for the function handlers until each function is written: they
// take the function's arguments off the stack (ranges included, the count
// byte read for a variable function) and give ERR, so that every formula
// compiles, shows and evaluates end to end. A function's real handler
// replaces its line here.
#include "formula/eval_handlers.h"
#include "formula/formula_eval.h"
#include "formula/opcode_table.h"
#include "sheet/number_stack.h"

namespace zel::eval {

namespace {
// Keeps the stack in balance for whatever function the opcode names: n entries go and one comes. A
// count of 3 lowers the depth by 2, and a function without arguments raises it by 1. On the
// checked loop a consumer's n entries are known to be there, since the loop compares the same
// count with the depth before it calls the handler.
void placeholder(Evaluator& ev, std::uint8_t opcode) {
    const OpInfo& info = opcode_info(opcode);
    // read_byte also moves the position past the count, so the loop goes on with the next opcode;
    // a count left unread would be run as one. A fixed function has no count byte, and its number
    // of arguments comes from the table.
    const int n = info.variable() ? ev.read_byte() : info.args;
    // The entries are dropped without a look at them, so numbers, ERR, NA and ranges all end in
    // the same ERR.
    ev.stack().drop(n);
    ev.stack().push_err();
}
}  // namespace

// Each handler has its own name and the signature with which the loop calls OpInfo::handler. It
// passes its opcode on, which is how one body finds the argument count for all of them.
void fn_na(Evaluator& ev, std::uint8_t op) { placeholder(ev, op); }
void fn_err(Evaluator& ev, std::uint8_t op) { placeholder(ev, op); }
void fn_abs(Evaluator& ev, std::uint8_t op) { placeholder(ev, op); }
void fn_int(Evaluator& ev, std::uint8_t op) { placeholder(ev, op); }
void fn_sqrt(Evaluator& ev, std::uint8_t op) { placeholder(ev, op); }
void fn_log(Evaluator& ev, std::uint8_t op) { placeholder(ev, op); }
void fn_ln(Evaluator& ev, std::uint8_t op) { placeholder(ev, op); }
void fn_pi(Evaluator& ev, std::uint8_t op) { placeholder(ev, op); }
void fn_sin(Evaluator& ev, std::uint8_t op) { placeholder(ev, op); }
void fn_cos(Evaluator& ev, std::uint8_t op) { placeholder(ev, op); }
void fn_tan(Evaluator& ev, std::uint8_t op) { placeholder(ev, op); }
void fn_atan2(Evaluator& ev, std::uint8_t op) { placeholder(ev, op); }
void fn_atan(Evaluator& ev, std::uint8_t op) { placeholder(ev, op); }
void fn_asin(Evaluator& ev, std::uint8_t op) { placeholder(ev, op); }
void fn_acos(Evaluator& ev, std::uint8_t op) { placeholder(ev, op); }
void fn_exp(Evaluator& ev, std::uint8_t op) { placeholder(ev, op); }
void fn_mod(Evaluator& ev, std::uint8_t op) { placeholder(ev, op); }
void fn_choose(Evaluator& ev, std::uint8_t op) { placeholder(ev, op); }
void fn_isna(Evaluator& ev, std::uint8_t op) { placeholder(ev, op); }
void fn_iserr(Evaluator& ev, std::uint8_t op) { placeholder(ev, op); }
void fn_false(Evaluator& ev, std::uint8_t op) { placeholder(ev, op); }
void fn_true(Evaluator& ev, std::uint8_t op) { placeholder(ev, op); }
void fn_rand(Evaluator& ev, std::uint8_t op) { placeholder(ev, op); }
void fn_date(Evaluator& ev, std::uint8_t op) { placeholder(ev, op); }
void fn_today(Evaluator& ev, std::uint8_t op) { placeholder(ev, op); }
void fn_pmt(Evaluator& ev, std::uint8_t op) { placeholder(ev, op); }
void fn_pv(Evaluator& ev, std::uint8_t op) { placeholder(ev, op); }
void fn_fv(Evaluator& ev, std::uint8_t op) { placeholder(ev, op); }
// Like the other handlers it runs after its arguments, so nothing here can decide which of them
// get evaluated.
void fn_if(Evaluator& ev, std::uint8_t op) { placeholder(ev, op); }
void fn_day(Evaluator& ev, std::uint8_t op) { placeholder(ev, op); }
void fn_month(Evaluator& ev, std::uint8_t op) { placeholder(ev, op); }
void fn_year(Evaluator& ev, std::uint8_t op) { placeholder(ev, op); }
void fn_round(Evaluator& ev, std::uint8_t op) { placeholder(ev, op); }
// Whether the arguments are fixed or counted is not settled here: the table's entry for the opcode
// decides it, for placeholder as for the loop.
void fn_sum(Evaluator& ev, std::uint8_t op) { placeholder(ev, op); }
void fn_avg(Evaluator& ev, std::uint8_t op) { placeholder(ev, op); }
void fn_count(Evaluator& ev, std::uint8_t op) { placeholder(ev, op); }
void fn_min(Evaluator& ev, std::uint8_t op) { placeholder(ev, op); }
void fn_max(Evaluator& ev, std::uint8_t op) { placeholder(ev, op); }
void fn_vlookup(Evaluator& ev, std::uint8_t op) { placeholder(ev, op); }
void fn_npv(Evaluator& ev, std::uint8_t op) { placeholder(ev, op); }
void fn_var(Evaluator& ev, std::uint8_t op) { placeholder(ev, op); }
void fn_std(Evaluator& ev, std::uint8_t op) { placeholder(ev, op); }
void fn_irr(Evaluator& ev, std::uint8_t op) { placeholder(ev, op); }
void fn_hlookup(Evaluator& ev, std::uint8_t op) { placeholder(ev, op); }
// With a range among its arguments, this is reached from the checked loop only if the table's
// entry has takes_ranges; otherwise the loop gives the ERR itself and does not call it.
void fn_dsum(Evaluator& ev, std::uint8_t op) { placeholder(ev, op); }
void fn_davg(Evaluator& ev, std::uint8_t op) { placeholder(ev, op); }
void fn_dcount(Evaluator& ev, std::uint8_t op) { placeholder(ev, op); }
void fn_dmin(Evaluator& ev, std::uint8_t op) { placeholder(ev, op); }
void fn_dmax(Evaluator& ev, std::uint8_t op) { placeholder(ev, op); }
void fn_dvar(Evaluator& ev, std::uint8_t op) { placeholder(ev, op); }
void fn_dstd(Evaluator& ev, std::uint8_t op) { placeholder(ev, op); }

}  // namespace zel::eval
