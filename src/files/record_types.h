/*
 * Numbers the worksheet records and fixes the sizes that their readers and writers share. The
 * values are those that stand in the files, so changing one breaks the reading of existing files.
 * Every type here is below 64, the size of the index in read_records; a higher one would be passed
 * over as unknown.
 */
#pragma once
// Worksheet file record types: 16-bit type, 16-bit length, data. The same
// framing carries the configuration file, whose types are its own.
#include <cstddef>
#include <cstdint>

namespace zel::rec {

enum Type : std::uint16_t {
    FILE_BEGIN = 0,
    FILE_END = 1,
    RECALC_METHOD = 2,
    RECALC_ORDER = 3,
    WINDOW_SPLIT = 4,
    SCROLL_SYNC = 5,
    ACTIVE_RANGE = 6,
    WINDOW_ONE = 7,
    COLUMN_WIDTH_ONE = 8,
    WINDOW_TWO = 9,
    COLUMN_WIDTH_TWO = 10,
    RANGE_NAME = 11,
    BLANK_CELL = 12,
    INTEGER_CELL = 13,
    NUMBER_CELL = 14,
    LABEL_CELL = 15,
    FORMULA_CELL = 16,
    TABLE_SETTINGS = 24,
    QUERY_SETTINGS = 25,
    PRINT_RANGE = 26,
    SORT_RANGE = 27,
    FILL_RANGE = 28,
    SORT_PRIMARY_KEY = 29,
    DISTRIBUTION_SETTINGS = 32,
    SORT_SECONDARY_KEY = 35,
    GLOBAL_PROTECTION = 36,
    PRINT_FOOTER = 37,
    PRINT_HEADER = 38,
    PRINT_SETUP = 39,
    PRINT_MARGINS = 40,
    GLOBAL_LABEL_PREFIX = 41,
    PRINT_BORDERS = 42,
    CURRENT_GRAPH = 45,
    NAMED_GRAPH = 46,
    ITERATION_COUNT = 47,
    PRINT_FORMATTING = 48,
    CURSOR_WINDOW = 49,
};

inline constexpr std::uint16_t kWorksheetVersion = 0x0404;   // FILE_BEGIN data 04 04
// 2049 is 0x0801, and the low byte is stored first.
inline constexpr std::uint16_t kConfigVersion = 2049;        // FILE_BEGIN data 01 08
inline constexpr std::size_t kHeadSize = 4;                  // type, length
inline constexpr std::size_t kCellHeadSize = 5;              // format, column, row
inline constexpr std::size_t kWindowBlockSize = 286;
inline constexpr std::size_t kWindowWritten = 31;
inline constexpr std::size_t kGraphBlockSize = 437;
inline constexpr std::size_t kNameSize = 16;
// 5 bytes of cell head, 241 characters and a closing NUL.
inline constexpr std::size_t kLabelCellMax = 247;
// After the cell head, an 8-byte value and a 2-byte code length, 2033 bytes are left for code.
inline constexpr std::size_t kFormulaCellMax = 2048;
inline constexpr std::uint8_t kEndOfFile = 0x1A;
inline constexpr std::size_t kBlockSize = 128;

}  // namespace zel::rec
