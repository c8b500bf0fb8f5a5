// A range extracted by the spreadsheet itself (/File Xtract of C5..D7, cells
// counted from the range's corner) through the translators and back: to DIF
// with sapnor and back with dorval -c, to dBASE II with ketrin and back with
// lumbra. The values come back, at A1.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "files/record_types.h"
#include "support/session_test.h"
#include "translators/worksheet_builder.h"

namespace zel::translators {
namespace {

using zel::testing::ProgramRun;
using zel::testing::Session;
using zel::testing::SessionTest;
using testing::ParsedSheet;

class XtractRoundTrip : public SessionTest {
protected:
    ProgramRun translate(const std::string& program, const std::vector<std::string>& args) const {
        return Session::run_program_apart(zel::testing::program_path(program), args, s.work(),
                                          {{"ZEL_TODAY", "2026-05-17"}});
    }
    ParsedSheet sheet(const std::string& name) const { return testing::parse_sheet(zel::testing::read_bytes(s.work() + "/" + name)); }
};

// The table typed into C5..D7 with D6..D7 in Fixed 1 and column C 12 wide,
// extracted (formulas kept) to TABLE.WKS.
constexpr const char* kTypeAndExtract =
    "{GOTO}C5~/wcs12~NAME~{RIGHT}QTY~"
    "{GOTO}C6~say \"hi\"~{RIGHT}12.5~"
    "{GOTO}C7~Jones~{RIGHT}+D6*2-0.5~"
    "/rff1~D6..D7~"
    "/fxftable~C5..D7~";

void expect_label(const ParsedSheet& s, int col, int row, const std::string& text) {
    const auto* c = s.at(col, row);
    ASSERT_NE(c, nullptr) << col << "," << row;
    EXPECT_EQ(c->type, rec::LABEL_CELL);
    EXPECT_EQ(c->label.substr(1), text);   // whatever the prefix
}

void expect_value(const ParsedSheet& s, int col, int row, double v) {
    const auto* c = s.at(col, row);
    ASSERT_NE(c, nullptr) << col << "," << row;
    EXPECT_EQ(c->value, v) << col << "," << row;
}

TEST_F(XtractRoundTrip, ThroughDifWithSapnorAndDorval) {
    run(kTypeAndExtract);
    const ParsedSheet extract = sheet("TABLE.WKS");
    ASSERT_TRUE(extract.active);
    ASSERT_EQ(extract.active->c1, 2);   // the range where it stood, the cells from its corner
    ASSERT_NE(extract.at(0, 0), nullptr);

    ProgramRun r = translate("sapnor", {"TABLE.WKS", "TABLE.DIF"});
    ASSERT_EQ(r.status, 0) << r.err;
    r = translate("dorval", {"TABLE.DIF", "BACK", "-c"});
    ASSERT_EQ(r.status, 0) << r.out;
    const ParsedSheet back = sheet("BACK.WKS");
    ASSERT_TRUE(back.ended);
    expect_label(back, 0, 0, "NAME");
    expect_label(back, 1, 0, "QTY");
    expect_label(back, 0, 1, "say \"hi\"");
    expect_value(back, 1, 1, 12.5);
    expect_label(back, 0, 2, "Jones");
    expect_value(back, 1, 2, 24.5);   // the formula's value
    EXPECT_EQ(back.cells.size(), 6u);
    ASSERT_TRUE(back.active);
    EXPECT_EQ(back.active->c2, 1);
    EXPECT_EQ(back.active->r2, 2);
}

TEST_F(XtractRoundTrip, ThroughDbaseWithKetrinAndLumbra) {
    run(kTypeAndExtract);
    ProgramRun r = translate("ketrin", {"TABLE"});   // writes TABLE.DBF
    ASSERT_EQ(r.status, 0) << r.out;
    EXPECT_EQ(r.out, "EOF\n");
    // lumbra's own name for the output, TABLE.WKS, is the extract: refused.
    r = translate("lumbra", {"TABLE"});
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.out, "output file: \"TABLE.WKS\" exists; to replace it, give \"TABLE.WKS\" as the output file\n");
    r = translate("lumbra", {"TABLE", "BACK"});
    ASSERT_EQ(r.status, 0) << r.out;
    const ParsedSheet back = sheet("BACK.WKS");
    ASSERT_TRUE(back.ended);
    expect_label(back, 0, 0, "NAME");
    expect_label(back, 1, 0, "QTY");
    expect_label(back, 0, 1, "say \"hi\"");
    expect_value(back, 1, 1, 12.5);
    expect_label(back, 0, 2, "Jones");
    expect_value(back, 1, 2, 24.5);
    EXPECT_EQ(back.widths.at(0), 12);   // column C's width, counted from the extract's corner
    EXPECT_EQ(back.at(1, 1)->format, 0x81);   // Fixed 1
}

}  // namespace
}  // namespace zel::translators
