// EDIT then Enter on a cell stores it again as it was: the worksheet saved
// before and after is the same, byte for byte.
#include <gtest/gtest.h>

#include <cfloat>
#include <string>
#include <vector>

#include "command_session.h"

namespace zel::testing {
namespace {

class EditRoundTrip : public CommandSession {
protected:
    // Saves, edits the cell with EDIT and Enter, saves again; true when
    // both files hold the same bytes.
    bool edit_keeps_file(const std::string& cell) {
        const std::string replace = saved_once_ ? "r" : "";
        run("{GOTO}" + cell + "~/fsbefore~" + replace + "{EDIT}~/fsafter~" + replace);
        saved_once_ = true;
        const std::vector<std::uint8_t> before = read_bytes(work_ + "/BEFORE.WKS");
        EXPECT_FALSE(before.empty());
        return before == read_bytes(work_ + "/AFTER.WKS");
    }

    bool saved_once_ = false;
};

std::string repeat(const std::string& s, int n) {
    std::string out;
    for (int i = 0; i < n; ++i) out += s;
    return out;
}

std::string zeros(int n) { return std::string(static_cast<std::size_t>(n), '0'); }

TEST_F(EditRoundTrip, TypedNumbersFormulasAndLabelsComeBackTheSame) {
    const struct {
        const char* what;
        std::string typed;
        std::string shown;  // as the control panel shows it and EDIT loads it
    } cases[] = {
        {"a constant past General's digits", "+A1*1.23456789012345", "+A1*1.23456789012345"},
        {"a number past General's digits", "0.1234567890123", "0.1234567890123"},
        {"a number past General's field", "123456789012345", "123456789012345"},
        {"2^53+2", "9007199254740994", "9007199254740994"},
        {"2^53+2 worked out", "2^53+2", "2^53+2"},
        {"0.1+0.2", "+0.1+0.2", "0.1+0.2"},
        {"minus zero", "-0", "0"},
        {"a constant minus zero", "+A1*-0", "+A1*-0"},
        {"1E-150 in a formula", "0." + zeros(50) + "1E-99*A1", "0." + zeros(50) + "1E-99*A1"},
        {"1E-150", "0." + zeros(50) + "1E-99", "0." + zeros(50) + "1E-99"},
        {"1E-300", "0." + zeros(200) + "1E-99", "0." + zeros(200) + "1E-99"},
        {"1E-300 in a formula", "0." + zeros(200) + "1E-99*A1", "0." + zeros(200) + "1E-99*A1"},
        {"1E300", "1" + zeros(201) + "E99", "1" + zeros(201) + "E+99"},
        {"1E300 in a formula", "1" + zeros(201) + "E99*A1", "1" + zeros(201) + "E+99*A1"},
        {"238 characters of .1 terms, 317 shown", "(.1" + repeat("+.1", 78) + ")",
         "(0.1" + repeat("+0.1", 78) + ")"},
        {"240 characters typed as a label", std::string(240, 'w'), "'" + std::string(240, 'w')},
    };
    run("2~");  // A1
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        const std::string cell = "B" + std::to_string(i + 1);
        run("{GOTO}" + cell + "~" + cases[i].typed + "~");
        EXPECT_EQ(contents(cell), cases[i].shown) << cases[i].what;
    }
    const int beeps = d.beeps;
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        const std::string cell = "B" + std::to_string(i + 1);
        EXPECT_TRUE(edit_keeps_file(cell)) << cases[i].what;
        EXPECT_EQ(contents(cell), cases[i].shown) << cases[i].what;
    }
    EXPECT_EQ(d.beeps, beeps);
}

// Number cells as another program's file or a worked-out value leaves
// them: each comes back the same; one the number reader cannot give back
// (17 digits near the smallest double) makes EDIT beep and stays as it was.
TEST_F(EditRoundTrip, StoredNumbersComeBackTheSameOrEditRefuses) {
    const struct {
        double value;
        bool editable;
    } cases[] = {
        {0.1 + 0.2, true},    {1.0 / 3.0, true},     {9007199254740994.0, true},
        {1e300, true},        {1e-300, true},        {DBL_MAX, true},
        {-2.5e-7, true},      {123456.789e10, true}, {2.2250738585072014e-308, false},
        {1.2345678901234567e-300, false},
    };
    for (std::size_t i = 0; i < std::size(cases); ++i)
        sheet.cells.store_double(CellAddr{1, static_cast<std::uint16_t>(i)}, cases[i].value);
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        const std::string cell = "B" + std::to_string(i + 1);
        const int beeps = d.beeps;
        EXPECT_TRUE(edit_keeps_file(cell)) << cases[i].value;
        EXPECT_EQ(d.beeps, beeps + (cases[i].editable ? 0 : 1)) << cases[i].value;
        EXPECT_EQ(sheet.cells.lookup(CellAddr{1, static_cast<std::uint16_t>(i)}).number(), cases[i].value);
        EXPECT_EQ(contents(cell).find('*'), std::string::npos) << contents(cell);
    }
}

}  // namespace
}  // namespace zel::testing
