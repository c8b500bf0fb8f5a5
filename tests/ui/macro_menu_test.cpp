// The menu an /XM builds from cells: names in a row up to a blank cell,
// descriptions below, first letters upper-cased, and the limits of error 21.
#include <gtest/gtest.h>

#include <string>

#include "sheet/cell_store.h"
#include "sheet/cell_store_number.h"
#include "support/raised.h"
#include "ui/macro_menu.h"

namespace zel::testing {
namespace {

CellAddr at(int c, int r) { return CellAddr{static_cast<std::uint16_t>(c), static_cast<std::uint16_t>(r)}; }

class MacroMenu : public ::testing::Test {
protected:
    // Items in row 1 from B1, descriptions in row 2.
    void item(int i, const std::string& name, const std::string& description = {}) {
        cells.store_label(at(1 + i, 0), "'" + name);
        if (!description.empty()) cells.store_label(at(1 + i, 1), "'" + description);
    }
    int error(int width = 80) {
        return error_of([&] { macro_menu_items(cells, at(1, 0), fmt::kDefault, width); });
    }
    CellStore cells{1u << 20};
};

TEST_F(MacroMenu, NamesAndDescriptionsFromTheCells) {
    item(0, "add", "add a record");
    item(1, "Delete", "");
    cells.store_integer(at(3, 0), 5);
    cells.store_double(at(3, 1), 0.25);
    cells.entry(at(3, 1)).set_format(0x02);  // Fixed, 2 decimals
    item(5, "beyond the blank");
    const auto items = macro_menu_items(cells, at(1, 0), fmt::kDefault, 80);
    ASSERT_EQ(items.size(), 3u);
    EXPECT_EQ(items[0].name, "Add");
    EXPECT_EQ(items[0].description, "Add a record");
    EXPECT_EQ(items[1].name, "Delete");
    EXPECT_EQ(items[1].description, "");
    EXPECT_EQ(items[2].name, "5");
    EXPECT_EQ(items[2].description, "0.25");
}

TEST_F(MacroMenu, IllegalMenus) {
    EXPECT_EQ(error(), error_number(Error::IllegalMenu));  // no item
    for (int i = 0; i < 8; ++i) item(i, std::string(7, static_cast<char>('a' + i)));
    EXPECT_EQ(error(), kReturned);                          // 8 x (7 + 2) = 72 < 80
    EXPECT_EQ(error(72), error_number(Error::IllegalMenu)); // the names must end before the last column
    EXPECT_EQ(error(73), kReturned);
    item(8, "i");
    EXPECT_EQ(error(200), error_number(Error::IllegalMenu)); // a ninth item
}

TEST_F(MacroMenu, TextsOfMoreThan2039BytesAreIllegal) {
    // Eight names of one letter (2 bytes each) and descriptions of 240
    // characters (241 each): 16 + 1928 = 1944 bytes; a name of 95 more makes 2039.
    for (int i = 0; i < 8; ++i) item(i, std::string(1, static_cast<char>('a' + i)), std::string(240, 'd'));
    EXPECT_EQ(error(400), kReturned);
    item(0, std::string(96, 'a'), std::string(240, 'd'));
    EXPECT_EQ(error(400), kReturned);  // 2039 bytes
    item(0, std::string(97, 'a'), std::string(240, 'd'));
    EXPECT_EQ(error(400), error_number(Error::IllegalMenu));
}

}  // namespace
}  // namespace zel::testing
