#pragma once
// A small worksheet for the formula tests: cells, number stack, settings,
// recalculation and a list of range names, with entry as the user types it.
#include <cstring>
#include <functional>
#include <initializer_list>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "base/restart.h"
#include "formula/formula_compile.h"
#include "formula/formula_decompile.h"
#include "formula/formula_eval.h"
#include "formula/opcode_table.h"
#include "sheet/range_names.h"
#include "formula/recalc.h"
#include "formula/typed_entry.h"
#include "sheet/cell_store.h"
#include "sheet/number_stack.h"
#include "sheet/worksheet_settings.h"
#include "support/raised.h"

namespace zel::testing {

// Range names kept in a sorted map, as the name list keeps them.
class FakeNames final : public RangeNames {
public:
    void add(const std::string& name, Range r) { names_[upper(name)] = r; }
    std::optional<Range> find(std::string_view name) const override {
        auto it = names_.find(upper(std::string(name)));
        if (it == names_.end()) return std::nullopt;
        return it->second;
    }
    std::optional<std::string> name_for(const Range& r) const override {
        for (const auto& [n, g] : names_)
            if (g == r) return n;
        return std::nullopt;
    }

private:
    static std::string upper(std::string s) {
        for (char& c : s)
            if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 32);
        return s;
    }
    std::map<std::string, Range> names_;
};

// "B2" -> column 1, row 1 (the tests only write plain addresses).
inline CellAddr at(const char* text) {
    int col = 0;
    const char* p = text;
    col = *p++ - 'A';
    if (*p >= 'A' && *p <= 'Z') col = 26 * (col + 1) + (*p++ - 'A');
    return CellAddr{static_cast<std::uint16_t>(col), static_cast<std::uint16_t>(std::atoi(p) - 1)};
}

using testing::error_of;

// The bytes of a compiled formula, or an empty vector when it does not compile.
inline std::vector<std::uint8_t> compile(const std::string& text, CellAddr cell = {0, 0},
                                         const RangeNames* names = nullptr) {
    NumberStack s;
    FormulaBuffer buf{};
    CompileResult r = formula_compile(text, cell, s, buf, names);
    if (!r.ok) return {};
    return std::vector<std::uint8_t>(buf.begin(), buf.begin() + static_cast<std::ptrdiff_t>(r.length));
}

inline std::uint64_t bits_of(double d) {
    std::uint64_t b;
    std::memcpy(&b, &d, sizeof b);
    return b;
}

// Formula code for the tests: the constant opcode op::Number and the eight
// bytes of a double (given as its bit pattern or as the double), and pieces joined.
inline std::vector<std::uint8_t> constant_code(std::uint64_t bits) {
    std::vector<std::uint8_t> b{op::Number};
    for (int i = 0; i < 8; ++i) b.push_back(static_cast<std::uint8_t>(bits >> (8 * i)));
    return b;
}
inline std::vector<std::uint8_t> number_code(double d) { return constant_code(bits_of(d)); }
inline std::vector<std::uint8_t> code(std::initializer_list<std::vector<std::uint8_t>> parts) {
    std::vector<std::uint8_t> out;
    for (const auto& p : parts) out.insert(out.end(), p.begin(), p.end());
    return out;
}

struct Sheet {
    CellStore cells{1u << 20};
    NumberStack stack;
    WorksheetSettings settings;
    Recalc recalc{cells, stack, settings};
    FakeNames names;

    // Types `text` into the cell as the entry line would: a number when the
    // whole text is one, otherwise a formula (a leading plus dropped).
    void enter(const char* cell, const std::string& text) {
        if (!enter_value(EntryTarget{cells, stack, recalc, &names}, at(cell), text).stored)
            throw std::runtime_error("does not compile: " + text);
    }

    // Stores raw code as a formula, as a damaged file could.
    FormulaRecord store_code(const char* cell, const std::vector<std::uint8_t>& code) {
        FormulaRecord f = cells.store_formula(at(cell), code.data(), static_cast<std::uint16_t>(code.size()));
        recalc.mark_changed();
        return f;
    }

    void label(const char* cell, const char* text) {
        cells.store_label(at(cell), text);
        recalc.mark_changed();
    }

    // The value the cell shows: the formula's stored value or the number.
    double value(const char* cell) const {
        const CellView v = cells.lookup(at(cell));
        switch (v.kind()) {
            case CellKind::Formula: return v.formula().value();
            case CellKind::Integer: return v.integer();
            case CellKind::Number: return v.number();
            default: return 0;
        }
    }

    std::string text(const char* cell, bool with_names = false) const {
        const FormulaRecord f = cells.formula_at(at(cell));
        return formula_decompile(f.code(), f.code_length(), at(cell), with_names ? &names : nullptr);
    }

    // Evaluates a formula typed at `cell` without storing it.
    double eval(const std::string& text, const char* cell = "A1") {
        if (!evaluate_typed(cells, stack, &names, at(cell), text))
            throw std::runtime_error("does not compile: " + text);
        return stack.pop_double();
    }
    double eval_code(const std::vector<std::uint8_t>& code, const char* cell = "A1") {
        stack.reset();
        formula_eval(stack, cells, code.data(), code.size(), at(cell));
        return stack.pop_double();
    }
};

inline bool is_err(double d) { return bits_of(d) == 0x7FF0000000000000ULL; }
inline bool is_na(double d) { return bits_of(d) == 0xFFF0000000000000ULL; }

}  // namespace zel::testing
