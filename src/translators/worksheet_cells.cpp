/*
 * Packs cells and settings into worksheet records and takes cell records apart again. Each writer
 * hands its bytes to write_record with a type and a length; the cell writers begin with put_head,
 * so what follows the head starts at byte 5. On the reading side the caller first compares the
 * record's length with cell_record_minimum and only then calls cell_head, which does not see the
 * length.
 */
#include "translators/worksheet_cells.h"

#include <cstring>

#include "files/record_reader.h"
#include "files/record_types.h"
#include "translators/translator_io.h"

namespace zel::translators {

namespace {

// Keeps the low 16 bits, so -1 becomes 0xFFFF.
std::uint16_t word(int v) { return static_cast<std::uint16_t>(v); }

void put_head(std::uint8_t* p, std::uint8_t format, int col, int row) {
    p[0] = format;
    put_u16(p + 1, word(col));
    put_u16(p + 3, word(row));
}

}  // namespace

void write_file_begin(ByteSink& out) {
    std::uint8_t v[2];
    put_u16(v, rec::kWorksheetVersion);
    write_record(out, rec::FILE_BEGIN, v, 2);
}

void write_file_end(ByteSink& out) { write_record(out, rec::FILE_END, nullptr, 0); }

void write_active_range(ByteSink& out, int c1, int r1, int c2, int r2) {
    // One end below its start is enough to set both: columns 3 to 2 with rows 0 to 9 are written
    // as 3, 0, 0xFFFF, 0xFFFF.
    if (c2 < c1 || r2 < r1) c2 = r2 = 0xFFFF;
    std::uint8_t d[8];
    put_u16(d, word(c1));
    put_u16(d + 2, word(r1));
    put_u16(d + 4, word(c2));
    put_u16(d + 6, word(r2));
    write_record(out, rec::ACTIVE_RANGE, d, 8);
}

void write_column_width(ByteSink& out, int column, std::uint8_t width) {
    std::uint8_t d[3];
    put_u16(d, word(column));
    d[2] = width;
    write_record(out, rec::COLUMN_WIDTH_ONE, d, 3);
}

void write_blank_cell(ByteSink& out, std::uint8_t format, int col, int row) {
    std::uint8_t d[5];
    put_head(d, format, col, row);
    write_record(out, rec::BLANK_CELL, d, 5);
}

void write_number_cell(ByteSink& out, std::uint8_t format, int col, int row, double value) {
    std::uint8_t d[13];
    put_head(d, format, col, row);
    put_f64(d + 5, value);
    write_record(out, rec::NUMBER_CELL, d, 13);
}

void write_label_cell(ByteSink& out, std::uint8_t format, int col, int row, char prefix,
                      std::string_view text) {
    // label_text stops at the first NUL, so text behind one could not be read back.
    const std::size_t nul = text.find('\0');
    if (nul != std::string_view::npos) text = text.substr(0, nul);
    if (text.size() > kLabelTextMax) text = text.substr(0, kLabelTextMax);
    std::uint8_t d[5 + 1 + kLabelTextMax + 1];
    put_head(d, format, col, row);
    d[5] = static_cast<std::uint8_t>(prefix);
    // An empty view may hold a null pointer, which memcpy must not be given even for 0 bytes.
    if (!text.empty()) std::memcpy(d + 6, text.data(), text.size());
    d[6 + text.size()] = 0;
    // 7 counts the head, the prefix and the NUL: "abc" makes 10 bytes.
    write_record(out, rec::LABEL_CELL, d, static_cast<std::uint16_t>(7 + text.size()));
}

void write_formula_cell(ByteSink& out, std::uint8_t format, int col, int row, double value,
                        std::span<const std::uint8_t> code) {
    // 15 is the head (5), the value (8) and the code length (2). The record length is a 16-bit
    // word, so the code may have at most 65520 bytes.
    std::vector<std::uint8_t> d(15 + code.size());
    put_head(d.data(), format, col, row);
    put_f64(d.data() + 5, value);
    put_u16(d.data() + 13, static_cast<std::uint16_t>(code.size()));
    if (!code.empty()) std::memcpy(d.data() + 15, code.data(), code.size());
    write_record(out, rec::FORMULA_CELL, d.data(), static_cast<std::uint16_t>(d.size()));
}

CellHead cell_head(const std::uint8_t* data) {
    return {data[0], get_u16(data + 1), get_u16(data + 3)};
}

std::size_t cell_record_minimum(std::uint16_t type) {
    switch (type) {
        case rec::BLANK_CELL: return rec::kCellHeadSize;
        case rec::INTEGER_CELL: return rec::kCellHeadSize + 2;
        case rec::NUMBER_CELL: return rec::kCellHeadSize + 8;
        // A label may stop after its head; label_text then gives an empty text.
        case rec::LABEL_CELL: return rec::kCellHeadSize;
        case rec::FORMULA_CELL: return rec::kCellHeadSize + 8;
        default: return 0;
    }
}

std::string_view label_text(std::span<const std::uint8_t> data) {
    if (data.size() <= rec::kCellHeadSize) return {};
    const char* text = reinterpret_cast<const char*>(data.data() + rec::kCellHeadSize);
    std::size_t n = 0;
    const std::size_t max = data.size() - rec::kCellHeadSize;
    while (n < max && text[n] != '\0') ++n;
    // Without this, n - 1 would wrap round for data whose first byte after the head is NUL. The
    // prefix counts in n: 'abc gives n = 4 and a text of 3. The view points into data and lives no
    // longer than those bytes.
    if (n == 0) return {};
    return std::string_view(text + 1, n - 1);   // the prefix character goes
}

}  // namespace zel::translators
