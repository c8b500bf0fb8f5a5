/*
 * Turns a worksheet into a stream of typed records and defines how each settings record is put in
 * and taken back. write_worksheet drives the writing through one RecordWriter: it claims a record
 * of known type and length, and a helper fills the bytes it gets. The settings live in two tables
 * of put and take functions; write_settings walks them calling put, while the take functions go
 * out through the span accessors and repair values as they store them. Windows, names and cells
 * have helpers of their own, called between and after the two tables.
 */
#include "files/worksheet_write.h"

#include <algorithm>
#include <array>
#include <cstring>

#include "files/record_reader.h"
#include "files/record_types.h"
#include "files/record_writer.h"
#include "sheet/range_ops.h"

namespace zel {

namespace {

// Only these two bytes are written for a flag, but the take functions compare with kOff alone, so
// a byte such as 0x01 also counts as on. Print formatting is stored in the opposite sense: kOff
// means formatted.
constexpr std::uint8_t kOn = 0xFF;
constexpr std::uint8_t kOff = 0x00;

// ---- ranges and small values -------------------------------------------

void put_order(std::uint8_t* p, std::uint8_t order) { *p = order == 0x00 ? 0x00 : 0xFF; }

// Copies the whole array, bytes after the terminator included, so N must not exceed the record's
// length. Record bytes beyond N keep the zeros write_settings put there.
template <std::size_t N>
void put_text(std::uint8_t* p, const std::array<char, N>& field) {
    std::memcpy(p, field.data(), N);
}

// A text field taken from `kept` bytes: the bytes there, the rest as it
// was, and always a terminator within the field (and within `max_text`).
template <std::size_t N>
void take_text(std::array<char, N>& field, const std::uint8_t* p, std::size_t kept, std::size_t max_text) {
    // The smaller of the two sizes bounds the copy, so a record longer than the field cannot write
    // past its end.
    const std::size_t n = std::min(kept, N);
    std::memcpy(field.data(), p, n);
    if (n < N) {
        // A short record ends the text where its data ends.
        field[n] = '\0';
    }
    // Clears from max_text to the end and in any case the last byte, so the field ends in a
    // terminator even when the record filled it. With a 40-byte field and max_text 39, only
    // field[39] is cleared here.
    for (std::size_t i = std::min(max_text, N - 1); i < N; ++i) field[i] = '\0';
}

// Moves a bad word to the nearer limit instead of refusing it: with limits 20 and 100, a page
// length of 5 becomes 20 and 300 becomes 100. lo must not be above hi, as std::clamp requires.
std::uint16_t clamp_word(std::uint16_t v, std::uint16_t lo, std::uint16_t hi) { return std::clamp(v, lo, hi); }

// ---- the settings table ------------------------------------------------

const SettingsRecord kLeading[] = {
    {rec::ITERATION_COUNT, 1, false,
     [](const Worksheet& w, std::uint8_t* p) { p[0] = w.settings.iteration_count; },
     [](Worksheet& w, const std::uint8_t* p, std::size_t) {
         // A count of 0 becomes 1 and one of 200 becomes 50, so the setting never leaves 1 to 50
         // by way of a file.
         w.settings.iteration_count = std::clamp<std::uint8_t>(p[0], 1, 50);
     }},
    {rec::RECALC_METHOD, 1, false,
     [](const Worksheet& w, std::uint8_t* p) { p[0] = w.settings.recalc_automatic ? kOn : kOff; },
     [](Worksheet& w, const std::uint8_t* p, std::size_t) { w.settings.recalc_automatic = p[0] != kOff; }},
    {rec::RECALC_ORDER, 1, false,
     [](const Worksheet& w, std::uint8_t* p) { p[0] = static_cast<std::uint8_t>(w.settings.recalc_order); },
     [](Worksheet& w, const std::uint8_t* p, std::size_t) {
         // The cast can give a value that no enumerator names, so the result is only compared with
         // the two accepted orders; anything else is stored as Natural.
         const auto o = static_cast<RecalcOrder>(p[0]);
         w.settings.recalc_order =
             (o == RecalcOrder::Columnwise || o == RecalcOrder::Rowwise) ? o : RecalcOrder::Natural;
     }},
    {rec::WINDOW_SPLIT, 1, false,
     [](const Worksheet& w, std::uint8_t* p) { p[0] = static_cast<std::uint8_t>(w.settings.split); },
     [](Worksheet& w, const std::uint8_t* p, std::size_t) {
         // An unknown byte ends up as None, the one state in which write_worksheet leaves out the
         // second window and the cursor record.
         const auto s = static_cast<WindowSplit>(p[0]);
         w.settings.split = (s == WindowSplit::Horizontal || s == WindowSplit::Vertical) ? s : WindowSplit::None;
     }},
    {rec::SCROLL_SYNC, 1, false,
     [](const Worksheet& w, std::uint8_t* p) { p[0] = w.settings.scroll_sync ? kOn : kOff; },
     [](Worksheet& w, const std::uint8_t* p, std::size_t) { w.settings.scroll_sync = p[0] != kOff; }},
};

// Array order is file order, since write_settings goes from front to back. An entry's length must
// cover the last byte its put writes and, where partial is false, the last byte its take reads,
// because those take functions ignore the count they are given.
const SettingsRecord kTrailing[] = {
    {rec::TABLE_SETTINGS, 25, false,
     [](const Worksheet& w, std::uint8_t* p) {
         // The kind byte comes first, which puts the three 8-byte ranges at the odd offsets 1, 9
         // and 17 and makes 1 + 3 * 8 = 25 bytes.
         const TableSettings& t = w.settings.table;
         p[0] = t.kind;
         put_range(p + 1, t.range);
         put_range(p + 9, t.input1);
         put_range(p + 17, t.input2);
     },
     [](Worksheet& w, const std::uint8_t* p, std::size_t) {
         TableSettings& t = w.settings.table;
         // A kind above 2 falls back to 0. Each range is checked by itself, so one that is out of
         // bounds becomes unset without disturbing the other two.
         t.kind = p[0] <= 2 ? p[0] : 0;
         t.range = sound_settings_range(get_range(p + 1));
         t.input1 = sound_settings_range(get_range(p + 9));
         t.input2 = sound_settings_range(get_range(p + 17));
     }},
    {rec::QUERY_SETTINGS, 25, false,
     [](const Worksheet& w, std::uint8_t* p) {
         // Also 25 bytes, but with the single byte last: the ranges start at 0, 8 and 16, and the
         // operation follows at 24.
         const QuerySettings& q = w.settings.query;
         put_range(p, q.input);
         put_range(p + 8, q.output);
         put_range(p + 16, q.criterion);
         p[24] = q.last_operation;
     },
     [](Worksheet& w, const std::uint8_t* p, std::size_t) {
         QuerySettings& q = w.settings.query;
         q.input = sound_settings_range(get_range(p));
         q.output = sound_settings_range(get_range(p + 8));
         q.criterion = sound_settings_range(get_range(p + 16));
         // Operations 0 to 4 are kept; a larger byte is stored as 0.
         q.last_operation = p[24] <= 4 ? p[24] : 0;
     }},
    {rec::PRINT_RANGE, 8, false,
     [](const Worksheet& w, std::uint8_t* p) { put_range(p, w.settings.print.range); },
     [](Worksheet& w, const std::uint8_t* p, std::size_t) {
         w.settings.print.range = sound_settings_range(get_range(p));
     }},
    {rec::PRINT_FORMATTING, 1, false,
     [](const Worksheet& w, std::uint8_t* p) { p[0] = w.settings.print.formatted ? kOff : kOn; },
     [](Worksheet& w, const std::uint8_t* p, std::size_t) { w.settings.print.formatted = p[0] == kOff; }},
    {rec::FILL_RANGE, 8, false,
     [](const Worksheet& w, std::uint8_t* p) { put_range(p, w.settings.fill.range); },
     [](Worksheet& w, const std::uint8_t* p, std::size_t) {
         w.settings.fill.range = sound_settings_range(get_range(p));
     }},
    {rec::SORT_RANGE, 8, false,
     [](const Worksheet& w, std::uint8_t* p) { put_range(p, w.settings.sort.data); },
     [](Worksheet& w, const std::uint8_t* p, std::size_t) {
         w.settings.sort.data = sound_settings_range(get_range(p));
     }},
    {rec::SORT_PRIMARY_KEY, 9, false,
     [](const Worksheet& w, std::uint8_t* p) {
         // The key range takes bytes 0 to 7 and the order byte 8, hence the length of 9.
         put_range(p, w.settings.sort.primary_key);
         put_order(p + 8, w.settings.sort.primary_order);
     },
     [](Worksheet& w, const std::uint8_t* p, std::size_t) {
         w.settings.sort.primary_key = sound_settings_range(get_range(p));
         // Any nonzero order becomes 0xFF, the same rule put_order applies on the way out, so
         // reading a file and writing it again gives a stable byte.
         w.settings.sort.primary_order = p[8] == 0x00 ? 0x00 : 0xFF;
     }},
    {rec::SORT_SECONDARY_KEY, 9, false,
     [](const Worksheet& w, std::uint8_t* p) {
         put_range(p, w.settings.sort.secondary_key);
         put_order(p + 8, w.settings.sort.secondary_order);
     },
     [](Worksheet& w, const std::uint8_t* p, std::size_t) {
         w.settings.sort.secondary_key = sound_settings_range(get_range(p));
         w.settings.sort.secondary_order = p[8] == 0x00 ? 0x00 : 0xFF;
     }},
    {rec::DISTRIBUTION_SETTINGS, 16, false,
     [](const Worksheet& w, std::uint8_t* p) {
         put_range(p, w.settings.distribution.values);
         put_range(p + 8, w.settings.distribution.bins);
     },
     [](Worksheet& w, const std::uint8_t* p, std::size_t) {
         w.settings.distribution.values = sound_settings_range(get_range(p));
         w.settings.distribution.bins = sound_settings_range(get_range(p + 8));
     }},
    // Taken back by the reader itself: the file's setting applies when the
    // reading ends (protection is off while cells are placed).
    {rec::GLOBAL_PROTECTION, 1, false,
     [](const Worksheet& w, std::uint8_t* p) { p[0] = w.cells.protection() ? kOn : kOff; }, nullptr},
    {rec::PRINT_FOOTER, 242, true, [](const Worksheet& w, std::uint8_t* p) { put_text(p, w.settings.print.footer); },
     [](Worksheet& w, const std::uint8_t* p, std::size_t kept) { take_text(w.settings.print.footer, p, kept, 240); }},
    {rec::PRINT_HEADER, 242, true, [](const Worksheet& w, std::uint8_t* p) { put_text(p, w.settings.print.header); },
     [](Worksheet& w, const std::uint8_t* p, std::size_t kept) { take_text(w.settings.print.header, p, kept, 240); }},
    {rec::PRINT_SETUP, 40, true, [](const Worksheet& w, std::uint8_t* p) { put_text(p, w.settings.print.setup); },
     [](Worksheet& w, const std::uint8_t* p, std::size_t kept) { take_text(w.settings.print.setup, p, kept, 39); }},
    {rec::PRINT_MARGINS, 10, false,
     [](const Worksheet& w, std::uint8_t* p) {
         // Five words in the order left, right, page length, top, bottom. The page length stands
         // between the two pairs of margins, and the take function must use the same offsets.
         const PrintSettings& s = w.settings.print;
         put_u16(p, s.left_margin);
         put_u16(p + 2, s.right_margin);
         put_u16(p + 4, s.page_length);
         put_u16(p + 6, s.top_margin);
         put_u16(p + 8, s.bottom_margin);
     },
     [](Worksheet& w, const std::uint8_t* p, std::size_t) {
         PrintSettings& s = w.settings.print;
         // Each word has its own limits and is clamped alone, so one bad margin does not cost the
         // user the other four values.
         s.left_margin = clamp_word(get_u16(p), 0, 240);
         s.right_margin = clamp_word(get_u16(p + 2), 0, 240);
         s.page_length = clamp_word(get_u16(p + 4), 20, 100);
         s.top_margin = clamp_word(get_u16(p + 6), 0, 10);
         s.bottom_margin = clamp_word(get_u16(p + 8), 0, 10);
     }},
    {rec::GLOBAL_LABEL_PREFIX, 1, false,
     [](const Worksheet& w, std::uint8_t* p) { p[0] = static_cast<std::uint8_t>(w.settings.label_prefix); },
     [](Worksheet& w, const std::uint8_t* p, std::size_t) {
         const char c = static_cast<char>(p[0]);
         // An unknown prefix leaves the present setting as it is, whereas the enum settings above
         // fall back to a default.
         if (c == kPrefixLeft || c == kPrefixRight || c == kPrefixCentre) w.settings.label_prefix = c;
     }},
    {rec::PRINT_BORDERS, 16, false,
     [](const Worksheet& w, std::uint8_t* p) {
         put_range(p, w.settings.print.border_rows);
         put_range(p + 8, w.settings.print.border_columns);
     },
     [](Worksheet& w, const std::uint8_t* p, std::size_t) {
         w.settings.print.border_rows = sound_settings_range(get_range(p));
         w.settings.print.border_columns = sound_settings_range(get_range(p + 8));
     }},
    {rec::CURRENT_GRAPH, rec::kGraphBlockSize, true,
     [](const Worksheet& w, std::uint8_t* p) {
         // The block is copied as raw bytes at the array's full size, so the array must not be
         // larger than kGraphBlockSize.
         std::memcpy(p, w.settings.current_graph.data(), w.settings.current_graph.size());
     },
     [](Worksheet& w, const std::uint8_t* p, std::size_t kept) {
         // kept may be smaller or larger than the array; the minimum serves both, replacing only
         // the leading bytes of the block when the record is short.
         std::memcpy(w.settings.current_graph.data(), p, std::min(kept, w.settings.current_graph.size()));
     }},
};

// ---- writing -------------------------------------------------------------

// The largest cell record: a formula whose record length still fits in 16 bits.
constexpr std::size_t kCellRecordMax = 0xFFFF;
// The 10 bytes are the formula's 8-byte value and the 2-byte length of its code, which stand
// between the head and the code. With them taken off, the record length computed in write_cell
// cannot wrap in its cast to 16 bits.
constexpr std::size_t kFormulaCodeMax = kCellRecordMax - rec::kCellHeadSize - 10;

// The data is zeroed first because a put function need not fill its record, and leftover bytes
// would otherwise reach the file. Only put is called, so an entry with a null take, such as
// GLOBAL_PROTECTION, works here; code that takes records back has to test for it.
void write_settings(RecordWriter& out, const Worksheet& sheet, std::span<const SettingsRecord> table) {
    for (const SettingsRecord& r : table) {
        std::uint8_t* data = out.record(r.type, r.length);
        std::memset(data, 0, r.length);
        r.put(sheet, data);
    }
}

// Writes one window's block and then its column widths. Width records number their columns from
// start_column, as the cell records do: with start_column 3, column 5 is written as 2, and columns
// 0 to 2 are left out.
void write_window(RecordWriter& out, const WindowBlock& w, std::uint16_t window_type, std::uint16_t width_type,
                  int start_column) {
    std::uint8_t block[rec::kWindowBlockSize];
    w.to_bytes(block);
    // The buffer has room for a full window block, but only its first kWindowWritten bytes go to
    // the file, so that constant must not exceed kWindowBlockSize.
    out.write(window_type, block, rec::kWindowWritten);
    for (int c = start_column; c < kColumns; ++c) {
        // A width of zero produces no record at all, rather than a record holding 0.
        if (!w.widths[static_cast<std::size_t>(c)]) continue;
        std::uint8_t* d = out.record(width_type, 3);
        put_u16(d, static_cast<std::uint16_t>(c - start_column));
        d[2] = w.widths[static_cast<std::size_t>(c)];
    }
}

// Serves both range names and named graphs, since a list's payload size is the same for all its
// entries and gives every record one length. An empty list writes nothing.
void write_names(RecordWriter& out, const NameList& list, std::uint16_t type) {
    const std::size_t length = rec::kNameSize + list.payload_size();
    for (NameList::Node n = list.first(); n != NameList::kNone; n = list.next(n)) {
        std::uint8_t* data = out.record(type, static_cast<std::uint16_t>(length));
        std::memset(data, 0, length);
        const std::string name = list.name(n);
        // A short name is padded by the zeros from the memset. A name of kNameSize bytes or more
        // fills the field completely and then has no terminator in the file.
        std::memcpy(data, name.data(), std::min(name.size(), rec::kNameSize));
        std::memcpy(data + rec::kNameSize, list.payload(n), list.payload_size());
    }
}

// The format byte is followed by the column and row words at offsets 1 and 3. Callers pass
// positions already relative to the range's corner, so neither is negative.
void put_cell_head(std::uint8_t* d, std::uint8_t format, int col, int row) {
    d[0] = format;
    put_u16(d + 1, static_cast<std::uint16_t>(col));
    put_u16(d + 3, static_cast<std::uint16_t>(row));
}

// One cell's record, unless the cell is empty.
void write_cell(RecordWriter& out, const CellView& v, int col, int row, bool keep_formulas) {
    constexpr std::uint16_t kHead = rec::kCellHeadSize;
    // Set by each case that claims a record. A case that writes none must return instead of
    // breaking, because the shared head is filled in through this pointer after the switch.
    std::uint8_t* d;
    switch (v.kind()) {
    case CellKind::Blank:
        // A blank that is not empty still gets a record, made of the head alone, so that its
        // format survives.
        if (v.empty()) return;
        d = out.record(rec::BLANK_CELL, kHead);
        break;
    case CellKind::Integer:
        d = out.record(rec::INTEGER_CELL, kHead + 2);
        put_u16(d + kHead, static_cast<std::uint16_t>(v.integer()));
        break;
    case CellKind::Number:
        d = out.record(rec::NUMBER_CELL, kHead + 8);
        put_f64(d + kHead, v.number());
        break;
    case CellKind::Label: {
        // Cuts the text so that head, text and closing zero together take at most 0xFFFF bytes; a
        // longer label would wrap the 16-bit record length.
        const std::string_view text = v.label().substr(0, kCellRecordMax - kHead - 1);
        d = out.record(rec::LABEL_CELL, static_cast<std::uint16_t>(kHead + text.size() + 1));
        std::memcpy(d + kHead, text.data(), text.size());
        d[kHead + text.size()] = 0;
        break;
    }
    case CellKind::Formula: {
        const FormulaRecord f = v.formula();
        const std::uint16_t length = f.code_length();
        // Code too long for a record (no formula this program makes comes
        // near it) keeps its value.
        if (!keep_formulas || length > kFormulaCodeMax) {
            d = out.record(rec::NUMBER_CELL, kHead + 8);
            put_f64(d + kHead, f.value());
            break;
        }
        // After the head come the value at 0, the code length at 8 and the code at 10, so 12 bytes
        // of code make a record of kHead + 22 bytes.
        d = out.record(rec::FORMULA_CELL, static_cast<std::uint16_t>(kHead + 10 + length));
        put_f64(d + kHead, f.value());
        put_u16(d + kHead + 8, length);
        std::memcpy(d + kHead + 10, f.code(), length);
        break;
    }
    default:  // the unused kinds: nothing a file can hold
        return;
    }
    put_cell_head(d, v.format(), col, row);
}

// Clips the far corner to the cell table and writes nothing if the near corner is already outside
// it, which also covers an empty table. Positions are written relative to the near corner: for a
// range starting at column 2, row 4, the cell at column 3, row 4 goes out as column 1, row 0.
void write_cells(RecordWriter& out, const CellStore& cells, Range range, bool keep_formulas) {
    if (range.c1 >= cells.columns() || range.r1 >= cells.rows()) return;
    const int c2 = std::min<int>(range.c2, cells.columns() - 1);
    const int r2 = std::min<int>(range.r2, cells.rows() - 1);
    for (int r = range.r1; r <= r2; ++r)
        for (int c = range.c1; c <= c2; ++c)
            write_cell(out, cells.lookup({static_cast<std::uint16_t>(c), static_cast<std::uint16_t>(r)}), c - range.c1,
                       r - range.r1, keep_formulas);
}

}  // namespace

// Writes the words as they are, without ordering or checking the corners, so an unset range keeps
// its marker words in the file.
void put_range(std::uint8_t* p, const Range& r) {
    put_u16(p, r.c1);
    put_u16(p + 2, r.r1);
    put_u16(p + 4, r.c2);
    put_u16(p + 6, r.r2);
}

// Returns the raw words. The take functions pass the result through sound_settings_range before
// storing it.
Range get_range(const std::uint8_t* p) { return {get_u16(p), get_u16(p + 2), get_u16(p + 4), get_u16(p + 6)}; }

// A single word out of bounds unsets the whole range instead of being clipped to the edge.
// Ordering comes last, on corners already known to lie within the sheet.
Range sound_settings_range(Range r) {
    if (r.c1 == kUnset || r.c2 == kUnset) return Range::unset();
    if (r.c1 >= kColumns || r.c2 >= kColumns || r.r1 >= kRows || r.r2 >= kRows) return Range::unset();
    return ordered(r);
}

// Both spans refer to static arrays, so they stay valid as long as the program runs.
std::span<const SettingsRecord> leading_settings_records() { return kLeading; }
std::span<const SettingsRecord> trailing_settings_records() { return kTrailing; }

Range whole_worksheet(const CellStore& cells) {
    // Corners are inclusive, hence the minus one: a table of 20 columns and 100 rows ends at
    // column 19, row 99.
    return {0, 0, static_cast<std::uint16_t>(cells.columns() - 1), static_cast<std::uint16_t>(cells.rows() - 1)};
}

std::optional<Range> active_range(const CellStore& cells, Range range) { return cells.range_trim_to_used(range); }

void write_worksheet(ByteSink& sink, const Worksheet& sheet, Range range, bool keep_formulas) {
    const WorksheetSettings& s = sheet.settings;
    RecordWriter out(sink);

    std::uint8_t version[2];
    put_u16(version, rec::kWorksheetVersion);
    out.write(rec::FILE_BEGIN, version, 2);

    // The far corner stays 0xFFFF when the range holds no cell worth stating, while the near
    // corner is still the range's own.
    Range active{range.c1, range.r1, 0xFFFF, 0xFFFF};
    if (const auto used = active_range(sheet.cells, range)) active = *used;
    put_range(out.record(rec::ACTIVE_RANGE, 8), active);

    write_settings(out, sheet, kLeading);
    // Passing range.c1 makes the width columns line up with the cell columns, which write_cells
    // also counts from there.
    write_window(out, s.windows[0], rec::WINDOW_ONE, rec::COLUMN_WIDTH_ONE, range.c1);
    if (s.split != WindowSplit::None) {
        write_window(out, s.windows[1], rec::WINDOW_TWO, rec::COLUMN_WIDTH_TWO, range.c1);
        // Windows are numbered from 0 in the settings and from 1 in the file, so current_window 1
        // is written as 2 and any other value as 1.
        const std::uint8_t which = s.current_window == 1 ? 2 : 1;
        out.write(rec::CURSOR_WINDOW, &which, 1);
    }

    write_names(out, sheet.range_names, rec::RANGE_NAME);
    write_names(out, sheet.named_graphs, rec::NAMED_GRAPH);
    write_settings(out, sheet, kTrailing);

    // Takes the range as given, not the active one, since write_cell skips empty cells anyway.
    write_cells(out, sheet.cells, range, keep_formulas);
    out.write(rec::FILE_END, nullptr, 0);
    // The writer is local to this call, so its output is flushed before it goes out of scope.
    out.flush();
}

}  // namespace zel
