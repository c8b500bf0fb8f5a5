/*
 * Makes worksheet files as bytes and takes them apart again, so tests need no files on disk. The
 * cell helpers fill in SheetCells, WorksheetBuilder collects them with widths, names and a range
 * through chained calls, and bytes() writes everything as records. Cells and names are sorted on
 * copies there, so a builder can be extended and written again. add_cell_record encodes a single
 * cell and also serves tests that want an order of their own. parse_sheet goes the other way and
 * collects what it finds without judging order or content.
 */
#pragma once
// Test helpers: worksheet files in the exact layout the spreadsheet's writer
// produces (begin, active range, the settings records in their order, the
// cells row by row, end, 0x1A and zero padding to 128 bytes), and a plain
// parser of the worksheet files the translators write.
#include <algorithm>
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "files/byte_stream.h"
#include "files/record_reader.h"
#include "files/record_types.h"
#include "formula/opcode_table.h"

namespace zel::translators::testing {

// Column and row count from 0. The kind decides which of the other fields are written: a label
// ignores value, a number ignores label and code.
struct SheetCell {
    enum Kind { Blank, Integer, Number, Label, Formula } kind = Blank;
    int col = 0, row = 0;
    // On a blank cell 0xFF also means that the cell doesn't count towards the used range.
    std::uint8_t format = 0xFF;
    double value = 0;             // Integer, Number, Formula
    std::string label;            // with its prefix character
    // The shortest code there is, one end mark, so a formula cell can be written without giving it
    // a real formula.
    std::vector<std::uint8_t> code = {op::End};
};

// The value is kept as a double and narrowed to 16 bits when written, so v must lie within -32768
// to 32767.
inline SheetCell integer_cell(int col, int row, int v, std::uint8_t format = 0xFF) {
    SheetCell c;
    c.kind = SheetCell::Integer, c.col = col, c.row = row, c.value = v, c.format = format;
    return c;
}
inline SheetCell number_cell(int col, int row, double v, std::uint8_t format = 0xFF) {
    SheetCell c;
    c.kind = SheetCell::Number, c.col = col, c.row = row, c.value = v, c.format = format;
    return c;
}
// The prefix isn't added here: the text x has to be given as "'x".
inline SheetCell label_cell(int col, int row, std::string text_with_prefix) {
    SheetCell c;
    c.kind = SheetCell::Label, c.col = col, c.row = row, c.label = std::move(text_with_prefix);
    return c;
}
// v is the stored result. The code stays at its default, so the two have nothing to do with each
// other.
inline SheetCell formula_cell(int col, int row, double v, std::uint8_t format = 0xFF) {
    SheetCell c;
    c.kind = SheetCell::Formula, c.col = col, c.row = row, c.value = v, c.format = format;
    return c;
}
// The format has no default here, because a blank with 0xFF would be left out of the used range.
inline SheetCell blank_cell(int col, int row, std::uint8_t format) {
    SheetCell c;
    c.kind = SheetCell::Blank, c.col = col, c.row = row, c.format = format;
    return c;
}

// Each cell record starts with the same 5 bytes: format, column, row. The kind then decides what
// follows and how long the record is.
inline void add_cell_record(VectorSink& out, const SheetCell& c) {
    std::vector<std::uint8_t> d(5);
    d[0] = c.format;
    // The column comes before the row, and neither is checked, so a test can write 0xFFFF or a
    // place outside the range.
    put_u16(d.data() + 1, static_cast<std::uint16_t>(c.col));
    put_u16(d.data() + 3, static_cast<std::uint16_t>(c.row));
    std::uint16_t type = rec::BLANK_CELL;
    switch (c.kind) {
        case SheetCell::Blank: break;
        case SheetCell::Integer:
            type = rec::INTEGER_CELL;
            d.resize(7);
            // Goes through the signed type first, since turning a negative double straight into an
            // unsigned integer is undefined. -1 is written as 0xFFFF.
            put_u16(d.data() + 5, static_cast<std::uint16_t>(static_cast<std::int16_t>(c.value)));
            break;
        case SheetCell::Number:
            type = rec::NUMBER_CELL;
            d.resize(13);
            put_f64(d.data() + 5, c.value);
            break;
        case SheetCell::Label:
            type = rec::LABEL_CELL;
            // The text and a closing zero follow the common bytes: "'x" makes a record of 5 + 2 +
            // 1 = 8 bytes.
            d.insert(d.end(), c.label.begin(), c.label.end());
            d.push_back(0);
            break;
        case SheetCell::Formula:
            type = rec::FORMULA_CELL;
            // 5 common bytes, 8 for the value and 2 for the length of the code. With the default
            // code the record is 16 bytes long.
            d.resize(15);
            put_f64(d.data() + 5, c.value);
            put_u16(d.data() + 13, static_cast<std::uint16_t>(c.code.size()));
            d.insert(d.end(), c.code.begin(), c.code.end());
            break;
    }
    write_record(out, type, d.data(), static_cast<std::uint16_t>(d.size()));
}

// Both corners belong to the range, and columns and rows count from 0: A1..B2 is 0, 0, 1, 1.
struct SheetRange {
    int c1, r1, c2, r2;
};

// Collects the parts of a file in any order; bytes() puts them into the order of the format.
// Values are taken as given, without checks, so damaged or odd files can be made too.
class WorksheetBuilder {
public:
    WorksheetBuilder& cell(SheetCell c) {
        cells_.push_back(std::move(c));
        return *this;
    }
    WorksheetBuilder& global_width(std::uint8_t w) {
        global_width_ = w;
        return *this;
    }
    WorksheetBuilder& width(int col, std::uint8_t w) {
        // A second width for the same column replaces the first.
        widths_[col] = w;
        return *this;
    }
    WorksheetBuilder& name(std::string n, SheetRange r) {
        names_.emplace_back(std::move(n), r);
        return *this;
    }
    // The range written as ACTIVE_RANGE instead of the one the cells give.
    WorksheetBuilder& active(SheetRange r) {
        active_ = r;
        return *this;
    }

    std::vector<std::uint8_t> bytes() const {
        VectorSink out;
        // Writes a range as 8 bytes: first column, first row, last column, last row.
        auto rec8 = [&](std::uint16_t type, SheetRange r) {
            std::uint8_t d[8];
            put_u16(d, static_cast<std::uint16_t>(r.c1));
            put_u16(d + 2, static_cast<std::uint16_t>(r.r1));
            put_u16(d + 4, static_cast<std::uint16_t>(r.c2));
            put_u16(d + 6, static_cast<std::uint16_t>(r.r2));
            write_record(out, type, d, 8);
        };
        // For records whose content is one repeated byte.
        auto fill = [&](std::uint16_t type, std::size_t n, std::uint8_t byte) {
            std::vector<std::uint8_t> d(n, byte);
            write_record(out, type, d.data(), static_cast<std::uint16_t>(n));
        };
        // Column 0xFFFF marks a range that isn't set.
        const SheetRange unset{0xFFFF, 0, 0xFFFF, 0};

        std::uint8_t version[2] = {4, 4};
        write_record(out, rec::FILE_BEGIN, version, 2);
        // Comes right after the begin record and before the cells, which a reader can't place
        // without it. A range given by active() wins even if cells lie outside it.
        rec8(rec::ACTIVE_RANGE, active_ ? *active_ : used_range());
        fill(rec::ITERATION_COUNT, 1, 1);
        fill(rec::RECALC_METHOD, 1, 0xFF);
        fill(rec::RECALC_ORDER, 1, 0);
        fill(rec::WINDOW_SPLIT, 1, 0);
        fill(rec::SCROLL_SYNC, 1, 0xFF);
        std::uint8_t window[31] = {};
        window[4] = 0x71;
        window[6] = global_width_;
        put_u16(window + 8, 8);
        put_u16(window + 10, 20);
        put_u16(window + 24, 4);
        put_u16(window + 26, 4);
        put_u16(window + 28, 72);
        // The width of column 0 is repeated in this record, with 0 if none was set. at() is needed
        // because operator[] would insert and can't be used on a const map.
        window[30] = widths_.count(0) ? widths_.at(0) : 0;
        write_record(out, rec::WINDOW_ONE, window, 31);
        // The map hands the columns out in ascending order, whatever order they were set in.
        for (const auto& [col, w] : widths_) {
            std::uint8_t d[3];
            put_u16(d, static_cast<std::uint16_t>(col));
            d[2] = w;
            write_record(out, rec::COLUMN_WIDTH_ONE, d, 3);
        }
        auto sorted_names = names_;
        std::sort(sorted_names.begin(), sorted_names.end(),
                  [](const auto& a, const auto& b) { return a.first < b.first; });
        for (const auto& [n, r] : sorted_names) {
            std::uint8_t d[24] = {};
            // The name has the first 16 bytes to itself and must fit there, as the corners start
            // at 16. The zeros of the array fill the rest.
            std::copy(n.begin(), n.end(), d);
            put_u16(d + 16, static_cast<std::uint16_t>(r.c1));
            put_u16(d + 18, static_cast<std::uint16_t>(r.r1));
            put_u16(d + 20, static_cast<std::uint16_t>(r.c2));
            put_u16(d + 22, static_cast<std::uint16_t>(r.r2));
            write_record(out, rec::RANGE_NAME, d, 24);
        }
        fill(rec::TABLE_SETTINGS, 25, 0);
        fill(rec::QUERY_SETTINGS, 25, 0);
        rec8(rec::PRINT_RANGE, unset);
        fill(rec::PRINT_FORMATTING, 1, 0);
        rec8(rec::FILL_RANGE, unset);
        rec8(rec::SORT_RANGE, unset);
        fill(rec::SORT_PRIMARY_KEY, 9, 0xFF);
        fill(rec::SORT_SECONDARY_KEY, 9, 0xFF);
        fill(rec::DISTRIBUTION_SETTINGS, 16, 0xFF);
        fill(rec::GLOBAL_PROTECTION, 1, 0);
        fill(rec::PRINT_FOOTER, 242, 0);
        fill(rec::PRINT_HEADER, 242, 0);
        fill(rec::PRINT_SETUP, 40, 0);
        std::uint8_t margins[10];
        put_u16(margins, 4), put_u16(margins + 2, 76), put_u16(margins + 4, 66), put_u16(margins + 6, 2),
            put_u16(margins + 8, 2);
        write_record(out, rec::PRINT_MARGINS, margins, 10);
        fill(rec::GLOBAL_LABEL_PREFIX, 1, '\'');
        fill(rec::PRINT_BORDERS, 16, 0xFF);
        fill(rec::CURRENT_GRAPH, 437, 0);
        auto ordered = cells_;
        // By row and then column, so B1 comes before A2. The stable sort leaves two cells at the
        // same place in the order they were added.
        std::stable_sort(ordered.begin(), ordered.end(), [](const SheetCell& a, const SheetCell& b) {
            return std::pair(a.row, a.col) < std::pair(b.row, b.col);
        });
        for (const SheetCell& c : ordered) add_cell_record(out, c);
        write_record(out, rec::FILE_END, nullptr, 0);
        // From here on the bytes are no records. The 0x1A counts towards the block: if the file is
        // 300 bytes long with it, 84 zeros bring it to 384.
        out.bytes.push_back(0x1A);
        while (out.bytes.size() % 128) out.bytes.push_back(0);
        return out.bytes;
    }

private:
    // Runs from A1 to the highest column and row in use, which may come from different cells: C1
    // and A5 give A1..C5. A blank in the default format doesn't count, and if nothing counts the
    // end is 0xFFFF, the sign of an empty sheet.
    SheetRange used_range() const {
        int c2 = -1, r2 = -1;
        for (const SheetCell& c : cells_) {
            if (c.kind == SheetCell::Blank && c.format == 0xFF) continue;
            c2 = std::max(c2, c.col);
            r2 = std::max(r2, c.row);
        }
        if (c2 < 0) return {0, 0, 0xFFFF, 0xFFFF};
        return {0, 0, c2, r2};
    }

    std::vector<SheetCell> cells_;
    std::uint8_t global_width_ = 9;
    std::map<int, std::uint8_t> widths_;
    std::vector<std::pair<std::string, SheetRange>> names_;
    // Empty until active() is called; bytes() then works the range out from the cells.
    std::optional<SheetRange> active_;
};

// A worksheet file as the tests look at it.
struct ParsedSheet {
    struct Cell {
        std::uint16_t type = 0;
        std::uint8_t format = 0;
        double value = 0;        // integer, number and formula cells
        std::string label;       // label cells, with the prefix
        std::vector<std::uint8_t> code;
    };
    std::vector<std::uint16_t> types;                 // every record's type, in order
    std::optional<SheetRange> active;
    std::map<int, int> widths;                        // COLUMN_WIDTH_ONE
    // Keyed with the row first, so going through the map visits the cells row by row. If a cell
    // appears twice the later one stays.
    std::map<std::pair<int, int>, Cell> cells;        // by (row, col)
    bool ended = false;                               // FILE_END seen
    bool well_formed = true;                          // every record complete

    // Takes the column first, like the cell helpers, and turns the pair round for the map. The
    // pointer is null if there is no such cell and otherwise points into this sheet, so it must
    // not outlive it.
    const Cell* at(int col, int row) const {
        auto it = cells.find({row, col});
        return it == cells.end() ? nullptr : &it->second;
    }
};

inline ParsedSheet parse_sheet(const std::vector<std::uint8_t>& b) {
    ParsedSheet s;
    std::size_t pos = 0;
    // Goes on while a whole 4-byte head is left. Fewer bytes than that are judged after the loop.
    while (pos + 4 <= b.size()) {
        const std::uint16_t type = get_u16(&b[pos]);
        const std::uint16_t len = get_u16(&b[pos + 2]);
        // The record claims more data than there is. What was read before it is still returned.
        if (pos + 4 + len > b.size()) {
            s.well_formed = false;
            return s;
        }
        const std::uint8_t* d = &b[pos + 4];
        s.types.push_back(type);
        // Moved on before the type is looked at, so that after the end record pos stands behind
        // it.
        pos += 4 + len;
        if (type == rec::FILE_END) {
            s.ended = true;
            break;
        }
        // A range of another length is listed in types but not decoded.
        if (type == rec::ACTIVE_RANGE && len == 8)
            s.active = SheetRange{get_u16(d), get_u16(d + 2), get_u16(d + 4), get_u16(d + 6)};
        if (type == rec::COLUMN_WIDTH_ONE && len == 3) s.widths[get_u16(d)] = d[2];
        if (type >= rec::BLANK_CELL && type <= rec::FORMULA_CELL && len >= 5) {
            ParsedSheet::Cell c;
            c.type = type;
            c.format = d[0];
            if (type == rec::INTEGER_CELL) c.value = get_i16(d + 5);
            if (type == rec::NUMBER_CELL || type == rec::FORMULA_CELL) c.value = get_f64(d + 5);
            // 5 common bytes and the closing zero are taken off: a record of 8 bytes holds a label
            // of 2.
            if (type == rec::LABEL_CELL) c.label.assign(reinterpret_cast<const char*>(d + 5), len - 6);
            if (type == rec::FORMULA_CELL) c.code.assign(d + 15, d + len);
            s.cells[{get_u16(d + 3), get_u16(d + 1)}] = c;
        }
    }
    // Bytes left over are fine after an end record, as they are the padding; without one they are
    // a broken head. A file that stops exactly between two records stays well_formed with ended
    // false, so a test for a complete file has to look at both.
    if (pos != b.size()) s.well_formed = s.well_formed && s.ended;
    return s;
}

inline std::vector<std::uint8_t> bytes_of(std::string_view text) {
    return {text.begin(), text.end()};
}

// Zero bytes are kept, so the zeros at the end of a DIF file can be compared as well.
inline std::string text_of(const std::vector<std::uint8_t>& b) { return {b.begin(), b.end()}; }

}  // namespace zel::translators::testing
