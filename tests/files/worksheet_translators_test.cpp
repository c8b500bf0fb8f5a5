// Worksheet files written by the spreadsheet's own writer, read by the
// translators that take worksheets: sapnor to DIF and ketrin to dBASE II
// give the same files as for the translators' reference worksheets.
#include <gtest/gtest.h>

#include "files/fixtures/sample_sheet.h"
#include "support/scratch_dir.h"
#include "support/session.h"

namespace zel {
namespace {

using namespace zel::testing;
using namespace zel::wks_test;

std::vector<std::uint8_t> translator_fixture(const std::string& name) {
    return read_bytes(std::string(ZEL_SOURCE_DIR) + "/tests/translators/fixtures/" + name);
}

void write_to(const ScratchDir& tree, const std::string& name, const Worksheet& ws) {
    const auto bytes = saved(ws);
    tree.write_file(name, std::string(bytes.begin(), bytes.end()));
}

TEST(WorksheetTranslators, SapnorTurnsASavedWorksheetIntoItsDif) {
    ScratchDir tree;
    Sheet s;
    s.cells().store_integer({0, 0}, 5);
    s.cells().store_label({1, 1}, "'x");
    s.name("ALL", {0, 0, 1, 1});
    write_to(tree, "A1B2.WKS", s.ws);
    const SessionResult r = Session::run_program(program_path("sapnor"), {"A1B2.WKS", "a1b2.dif"}, tree.root());
    EXPECT_EQ(r.exit_status, 0) << r.output;
    EXPECT_EQ(r.output, "");
    EXPECT_EQ(read_bytes(tree.path("a1b2.dif")), translator_fixture("a1b2.dif"));
}

TEST(WorksheetTranslators, KetrinTurnsASavedWorksheetIntoItsDatabase) {
    ScratchDir tree;
    Sheet s;
    CellStore& c = s.cells();
    c.store_label({0, 0}, "'NAME");
    c.store_label({1, 0}, "'AMOUNT");
    c.store_label({0, 1}, "'Smith");
    c.store_double({1, 1}, 12.5);
    c.entry({1, 1}).set_format(0x02);
    c.store_label({0, 2}, "'Jones");
    c.store_integer({1, 2}, 7);
    // Settings the stand-in worksheets lack must not disturb the translator.
    s.ws.settings.split = WindowSplit::Vertical;
    s.ws.settings.windows[1] = s.ws.settings.windows[0];
    s.ws.settings.windows[1].widths[4] = 20;
    s.ws.named_graphs.add("G");
    s.ws.settings.print.range = {0, 0, 1, 2};
    write_to(tree, "amounts.WKS", s.ws);
    const SessionResult r = Session::run_program(program_path("ketrin"), {"amounts", "out"}, tree.root(),
                                                 {{"ZEL_TODAY", "1984-02-03"}});
    EXPECT_EQ(r.exit_status, 0) << r.output;
    EXPECT_EQ(r.output, "EOF\n");
    EXPECT_EQ(read_bytes(tree.path("out.DBF")), translator_fixture("amounts.dbf"));
}

}  // namespace
}  // namespace zel
