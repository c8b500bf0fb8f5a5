#pragma once
// The worksheet records the translators write, and what they take from the
// cell records they read (through files/record_reader): built on the record
// framing and the type numbers of files/.
#include <cstdint>
#include <span>
#include <string_view>

#include "files/byte_stream.h"
#include "files/record_types.h"
#include "translators/translator_io.h"

namespace zel::translators {

// Characters of a label after its prefix: a label cell record holds the
// head, the prefix, the text and a NUL.
inline constexpr std::size_t kLabelTextMax = rec::kLabelCellMax - rec::kCellHeadSize - 2;   // 240

void write_file_begin(ByteSink& out);
void write_file_end(ByteSink& out);
// Range words as given; an end column or row below its start is the
// "no cells" form (0xFFFF, 0xFFFF) whatever the start.
void write_active_range(ByteSink& out, int c1, int r1, int c2, int r2);
void write_column_width(ByteSink& out, int column, std::uint8_t width);
// An empty cell that carries a format byte.
void write_blank_cell(ByteSink& out, std::uint8_t format, int col, int row);
void write_number_cell(ByteSink& out, std::uint8_t format, int col, int row, double value);
// The text is cut at a NUL and at 240 characters.
void write_label_cell(ByteSink& out, std::uint8_t format, int col, int row, char prefix,
                      std::string_view text);
void write_formula_cell(ByteSink& out, std::uint8_t format, int col, int row, double value,
                        std::span<const std::uint8_t> code);

// The 5-byte head of a cell record.
struct CellHead {
    std::uint8_t format;
    std::uint16_t col, row;
};
CellHead cell_head(const std::uint8_t* data);

// Smallest data length of each cell record type (0 for other types): the
// head and the value the translators read.
std::size_t cell_record_minimum(std::uint16_t type);

// The label text of a LABEL_CELL record's data without its prefix
// character: up to the NUL, or to the end of the data.
std::string_view label_text(std::span<const std::uint8_t> data);

}  // namespace zel::translators
