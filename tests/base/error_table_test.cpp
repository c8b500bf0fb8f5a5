/*
 * Checks the message lookup by error number, the exceptions that carry an error or a plain return
 * to READY, and the spelling of column letters and cell addresses.
 */
#include <gtest/gtest.h>

#include "base/error_table.h"
#include "base/restart.h"
#include "sheet/cell_types.h"

namespace zel {

TEST(ErrorTable, MessagesByNumber) {
    EXPECT_STREQ(error_message(0), "Memory full");
    EXPECT_STREQ(error_message(Error::FormulaTooLong), error_message(Error::ParseStackFull));
    EXPECT_STREQ(error_message(36), "Illegal \"\\nnn\" code in setup string");
    EXPECT_STREQ(error_message(45), "Directory does not exist");
    // Numbers outside the table, on either side, give an empty text.
    EXPECT_STREQ(error_message(46), "");
    EXPECT_STREQ(error_message(-1), "");
}

TEST(ErrorTable, RaiseErrorThrowsRestartWithNumber) {
    try {
        raise_error(Error::ProtectedCell);
        // Reached only if raise_error returns.
        FAIL();
    } catch (const Restart& r) {
        EXPECT_EQ(r.error, 30);
        EXPECT_TRUE(r.is_error());
    }
    try {
        restart_ready();
    } catch (const Restart& r) {
        EXPECT_FALSE(r.is_error());
    }
}

TEST(CellTypes, ColumnLetters) {
    EXPECT_EQ(column_letters(0), "A");
    EXPECT_EQ(column_letters(25), "Z");
    EXPECT_EQ(column_letters(26), "AA");
    EXPECT_EQ(column_letters(51), "AZ");
    EXPECT_EQ(column_letters(52), "BA");
    EXPECT_EQ(column_letters(255), "IV");
    EXPECT_EQ(address_text({255, 2047}), "IV2048");
    // The column is cut to its low byte: 256 gives 0, A, and 32767 gives 255, IV.
    EXPECT_EQ(column_letters(256), "A");
    EXPECT_EQ(column_letters(32767), "IV");
}

}  // namespace zel
