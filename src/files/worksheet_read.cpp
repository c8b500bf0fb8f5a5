/*
 * Turns a stream of worksheet records into changes to a Worksheet, either taking over what the
 * file holds or merging its cells at a target. A WorksheetReader serves one reading: its
 * constructor builds a table of rules, run hands the table to read_records, and each record's data
 * lands in one shared buffer before its handler looks at it. Record order matters, since the
 * active range or the wanted range name sets the shift that later names, windows and formulas use.
 * However the reading ends, a last step restores protection and settles the windows.
 */
#include "files/worksheet_read.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <optional>
#include <string>
#include <vector>

#include "base/ascii.h"
#include "base/restart.h"
#include "files/record_reader.h"
#include "files/record_types.h"
#include "files/worksheet_write.h"
#include "formula/code_references.h"
#include "formula/reference_word.h"
#include "sheet/range_ops.h"
#include "sheet/window_view.h"
#include "sheet/cell_store_number.h"
#include "sheet/graph_block.h"

namespace zel {

namespace {

constexpr std::size_t kLabelKept = rec::kLabelCellMax - rec::kCellHeadSize - 1;  // 241 characters
// Ties the file's limit to the cell store's, so that changing one without the other stops the
// build.
static_assert(kLabelKept == kLabelMaxLength);
// The 10 bytes are an 8-byte value and a 2-byte code length, so code starts at byte 15.
constexpr std::size_t kFormulaHead = rec::kCellHeadSize + 10;                      // head, value, length

// Brings negative values into 0..n-1 too: for v = -3 and n = 10, -3 % 10 is -3, plus 10 is 7, and
// the last % leaves 7. Plain % would give a negative index.
int wrap(int v, int n) { return ((v % n) + n) % n; }

// Stops at the ends where wrap goes round: -3 becomes 0 and 70000 becomes 65535.
std::uint16_t to_word(int v) { return static_cast<std::uint16_t>(std::clamp(v, 0, 0xFFFF)); }

// The name of a RANGE_NAME or NAMED_GRAPH record: up to its NUL, at most 15
// characters.
std::string record_name(const std::uint8_t* p) {
    // The limit matters for a name without a NUL, which would otherwise run on into the data after
    // the name field. Callers check first that the record holds the whole field.
    std::size_t n = 0;
    while (n < kNameMax && p[n]) ++n;
    return std::string(reinterpret_cast<const char*>(p), n);
}

// Both sides are cut to kNameMax, so names that differ only beyond that length count as the same.
bool same_name(std::string_view a, std::string_view b) {
    a = a.substr(0, std::min(a.size(), kNameMax));
    b = b.substr(0, std::min(b.size(), kNameMax));
    return ascii_equal_ignoring_case(a, b);
}

// Every absolute word of the code's cell and range references gains the
// shift; relative and deleted references stay. The walk ends where the
// code stops making sense: its End, a byte that is no opcode, or an
// instruction cut short.
void shift_references(std::uint8_t* code, std::size_t len, int dc, int dr) {
    auto corner = [&](std::uint8_t* p) {
        std::uint16_t cw = get_u16(p), rw = get_u16(p + 2);
        // Only the pair of words marks a deleted corner; one such word alone goes on to the tests
        // below.
        if (cw == kDeletedWord && rw == kDeletedWord) return;
        // Column and row are tested apart, so a mixed reference moves in one direction only.
        if (!is_relative(cw)) cw = static_cast<std::uint16_t>(wrap(cw + dc, kColumns));
        if (!is_relative(rw)) rw = static_cast<std::uint16_t>(wrap(rw + dr, kRows));
        put_u16(p, cw);
        put_u16(p + 2, rw);
    };
    code_references_visit(code, len, [&](CodeReference ref) {
        corner(ref.bytes);
        // A range's second corner follows the first one's two words, 4 bytes on.
        if (ref.is_range) corner(ref.bytes + 4);
    });
}

enum class ReadMode : std::uint8_t { Retrieve, Combine };

// Must stay where it was built: rules_ holds pointers into buf_ and handlers that captured this,
// and a copy would still work on the first object.
class WorksheetReader {
public:
    // named_ is kept apart from wanted_, so that a name given as empty still asks for a range and
    // not for the entire file.
    WorksheetReader(const ReadTarget& t, ReadMode mode, CellAddr origin, std::optional<std::string_view> wanted,
                    CombineKind kind)
        : t_(t),
          sheet_(t.sheet),
          cells_(t.sheet.cells),
          mode_(mode),
          origin_(origin),
          kind_(kind),
          named_(wanted.has_value()),
          wanted_(wanted ? wanted->substr(0, std::min(wanted->size(), kNameMax)) : std::string_view()) {
        // Comes after the members are set, since the choice of rules depends on mode_.
        build_table();
    }

    // Reads to FILE_END; true when cells were lost.
    bool run(ByteSource& in) {
        // Whatever ends the reading, the worksheet is left consistent.
        struct Finish {
            WorksheetReader& r;
            // A destructor does this so that an exception leaving read_records passes through it
            // as well.
            ~Finish() { r.finish(); }
        } finish{*this};
        read_records(in, rules_);
        return lost_;
    }

private:
    bool retrieve() const { return mode_ == ReadMode::Retrieve; }

    // All rules share buf_, so max must not exceed its size, and a handler must take what it needs
    // before the next record overwrites it.
    void rule(std::uint16_t type, std::size_t max, std::function<RecordStep(std::size_t)> handler) {
        rules_.push_back({type, buf_.data(), max, std::move(handler)});
    }
    // A rule whose handler always goes on.
    template <class Handler>
    void rule_go_on(std::uint16_t type, std::size_t max, Handler handler) {
        // Captured by copy, because the rule outlives this call's parameter.
        rule(type, max, [handler](std::size_t kept) {
            handler(kept);
            return RecordStep::GoOn;
        });
    }

    void build_table() {
        rule_go_on(rec::FILE_BEGIN, 2, [this](std::size_t kept) { on_begin(kept); });
        rule(rec::FILE_END, 0, [this](std::size_t) {
            on_end();
            return RecordStep::Stop;
        });
        rule_go_on(rec::ACTIVE_RANGE, 8, [this](std::size_t kept) { on_active_range(kept); });
        rule_go_on(rec::RANGE_NAME, 24, [this](std::size_t kept) { on_range_name(kept); });
        struct CellRule {
            std::uint16_t type;
            std::size_t max;
        };
        static constexpr CellRule kCellRules[] = {
            {rec::BLANK_CELL, rec::kCellHeadSize},      {rec::INTEGER_CELL, rec::kCellHeadSize + 2},
            {rec::NUMBER_CELL, rec::kCellHeadSize + 8}, {rec::LABEL_CELL, rec::kLabelCellMax},
            {rec::FORMULA_CELL, rec::kFormulaCellMax},
        };
        for (const CellRule& c : kCellRules)
            rule_go_on(c.type, c.max, [this, type = c.type](std::size_t kept) { on_cell(type, kept); });
        // Combine stops here: without rules for windows, widths, graphs and settings, read_records
        // passes over those records and the worksheet keeps its own.
        if (!retrieve()) return;

        rule_go_on(rec::WINDOW_ONE, rec::kWindowBlockSize, [this](std::size_t kept) { on_window(0, kept); });
        rule_go_on(rec::WINDOW_TWO, rec::kWindowBlockSize, [this](std::size_t kept) { on_window(1, kept); });
        rule_go_on(rec::COLUMN_WIDTH_ONE, 3, [this](std::size_t kept) { on_column_width(0, kept); });
        rule_go_on(rec::COLUMN_WIDTH_TWO, 3, [this](std::size_t kept) { on_column_width(1, kept); });
        rule_go_on(rec::CURSOR_WINDOW, 1, [this](std::size_t kept) {
            if (kept >= 1) cursor_in_two_ = buf_[0] == 2;
        });
        rule_go_on(rec::NAMED_GRAPH, rec::kNameSize + rec::kGraphBlockSize,
                   [this](std::size_t kept) { on_named_graph(kept); });
        // The handlers keep a reference to each SettingsRecord, so both tables must outlive the
        // reading.
        for (auto table : {leading_settings_records(), trailing_settings_records()})
            for (const SettingsRecord& s : table)
                rule_go_on(s.type, s.length, [this, &s](std::size_t kept) { on_setting(s, kept); });
    }

    // ---- handlers ----------------------------------------------------------

    void on_begin(std::size_t kept) {
        if (begun_) return;  // only the first one begins the file
        if (kept < 2 || get_u16(buf_.data()) != rec::kWorksheetVersion) raise_error(Error::NotValidWorksheet);
        begun_ = true;
        // Taken before protection goes off, to be put back at the end. In Retrieve, on_setting may
        // replace it with the file's own value.
        saved_protection_ = cells_.protection();
        cells_.set_protection(false);
        shift_col_ = shift_row_ = 0;
    }

    void on_end() {
        cells_.set_protection(saved_protection_);
        // Tells finish that protection is already back and that the reading was complete.
        ended_ = true;
    }

    void on_active_range(std::size_t kept) {
        if (kept < 8) return;
        const Range r = get_range(buf_.data());
        active_col_ = r.c1;
        active_row_ = r.r1;
        // Moves the saved range's corner to the origin: a range starting at column 3 and an origin
        // at column 10 give a shift of 7.
        shift_col_ = origin_.col - r.c1;
        shift_row_ = origin_.row - r.r1;
        if (r.c2 == 0xFFFF) return;
        // Room for the cells at once, as far as they can lie in the worksheet.
        const int c = std::min(r.c2 + shift_col_, kColumns - 1);
        const int row = std::min(r.r2 + shift_row_, kRows - 1);
        // Negative when the range ends before it starts: c1 = 5 and c2 = 2 at origin 0 give -3,
        // which the cast below would turn into a large address.
        if (c < 0 || row < 0) return;
        cells_.make_addressable({static_cast<std::uint16_t>(c), static_cast<std::uint16_t>(row)});
    }

    void on_window(int index, std::size_t kept) {
        WindowBlock& w = sheet_.settings.windows[static_cast<std::size_t>(index)];
        w.overlay_bytes(buf_.data(), kept);
        w.cursor_column = to_word(w.cursor_column + shift_col_);
        w.left_column = to_word(w.left_column + shift_col_);
        w.cursor_row = to_word(w.cursor_row + shift_row_);
        w.top_row = to_word(w.top_row + shift_row_);
        const int first_col = w.first_title_column + shift_col_;
        // Titles that would start before column 0 are given up: a first column of 2 with a shift
        // of -5 gives -3, so position and count both become 0. Rows below do the same.
        if (first_col < 0) {
            w.first_title_column = 0;
            w.title_columns = 0;
        } else {
            w.first_title_column = to_word(first_col);
        }
        const int first_row = w.first_title_row + shift_row_;
        if (first_row < 0) {
            w.first_title_row = 0;
            w.title_rows = 0;
        } else {
            w.first_title_row = static_cast<std::uint16_t>(first_row % kRows);
        }
        if (index == 1) window_two_seen_ = true;
        // With a split, the sizes of both windows must add up, so the check waits for window two.
        // If that never comes, finish removes the split.
        if (index == 1 || sheet_.settings.split == WindowSplit::None) check_window_sizes();
    }

    // The file may come from a screen of another size: a split that does
    // not add up to this screen goes, and the sizes a split does not
    // decide are the whole screen's.
    void check_window_sizes() {
        WorksheetSettings& s = sheet_.settings;
        WindowBlock& a = s.windows[0];
        WindowBlock& b = s.windows[1];
        const int w = t_.screen_width, h = t_.screen_height;
        // On a screen 80 wide, widths of 30 and 42 stand, since 30 + 42 + 8 = 80. With 25 lines,
        // 10 and 9 rows stand, since 10 + 9 + 6 = 25. With no split, both windows get 72 columns'
        // width and 20 rows.
        const bool vertical =
            s.split == WindowSplit::Vertical && a.window_width + b.window_width + 8 == w;
        const bool horizontal =
            s.split == WindowSplit::Horizontal && a.rows_shown + b.rows_shown + 6 == h;
        if (!vertical && !horizontal) s.split = WindowSplit::None;
        if (!vertical) a.window_width = b.window_width = to_word(w - 8);
        if (!horizontal) a.rows_shown = b.rows_shown = to_word(h - 5);
    }

    void on_column_width(int index, std::size_t kept) {
        if (kept < 3) return;
        const std::uint16_t col = get_u16(buf_.data());
        // The column indexes the widths array, so a number beyond the last column is dropped.
        if (col < kColumns) sheet_.settings.windows[static_cast<std::size_t>(index)].widths[col] = buf_[2];
    }

    void on_range_name(std::size_t kept) {
        // 16 + 8 is also the rule's maximum, so only a record with its whole range is taken.
        if (kept < rec::kNameSize + 8) return;
        const std::string name = record_name(buf_.data());
        if (name.empty()) return;
        Range r = get_range(buf_.data() + rec::kNameSize);
        if (retrieve()) {
            // A name without a range keeps its kUnset mark, which the shift would turn into an
            // address.
            if (r.c1 != kUnset) {
                auto moved = [](int v, int shift, int n) { return static_cast<std::uint16_t>(wrap(v + shift, n)); };
                // Wrapping can carry one corner past the edge and leave the other, so the corners
                // are put in order again.
                r = ordered(Range{moved(r.c1, shift_col_, kColumns), moved(r.r1, shift_row_, kRows),
                                  moved(r.c2, shift_col_, kColumns), moved(r.r2, shift_row_, kRows)});
            }
            const NameList::Node n = sheet_.range_names.add(name);
            sheet_.range_names.set_range(n, r);
            return;
        }
        // The first match with a range decides; later ones of the same name change nothing.
        if (!named_ || found_ || r.c1 == kUnset || !same_name(name, wanted_)) return;
        found_ = true;
        const Range o = ordered(r);
        // Names hold worksheet addresses, while cell records count from the saved range's corner.
        // Take that corner at column 2, the name at columns 5 to 7 and the target at column 10:
        // name_c1_ is 3, name_c2_ is 5 and the shift is 5. The cell recorded as 4, column 6 of the
        // file, lands at 4 - 3 + 10 = 11, which is also 6 + 5.
        name_c1_ = o.c1 - active_col_;
        name_c2_ = o.c2 - active_col_;
        name_r1_ = o.r1 - active_row_;
        name_r2_ = o.r2 - active_row_;
        shift_col_ = origin_.col - o.c1;
        shift_row_ = origin_.row - o.r1;
    }

    void on_named_graph(std::size_t kept) {
        if (kept < rec::kNameSize) return;
        const std::string name = record_name(buf_.data());
        if (name.empty()) return;
        const NameList::Node n = sheet_.named_graphs.add(name);
        // A record that ends before the skip factor leaves it at 1.
        if (sheet_.named_graphs.payload_size() >= graph_block::kSkip + 2)
            put_u16(sheet_.named_graphs.payload(n) + graph_block::kSkip, 1);
        // Copying after the default is set lets a record that reaches the skip factor overwrite
        // it. The count is held to both the record and the payload.
        const std::size_t bytes = std::min(kept - rec::kNameSize, sheet_.named_graphs.payload_size());
        std::memcpy(sheet_.named_graphs.payload(n), buf_.data() + rec::kNameSize, bytes);
    }

    void on_setting(const SettingsRecord& s, std::size_t kept) {
        // Only settings marked partial may be shorter than their full length; others are ignored
        // whole.
        if (kept < s.length && !s.partial) return;
        if (s.type == rec::GLOBAL_PROTECTION) {
            // Not applied at once, because cells still to come must be placed with protection off.
            saved_protection_ = buf_[0] != 0x00;
            return;
        }
        if (s.take) s.take(sheet_, buf_.data(), kept);
    }

    // ---- cells ---------------------------------------------------------------

    void drop_damaged() {
        // Only Combine reports lost cells; Retrieve drops them without a sign.
        if (!retrieve()) lost_ = true;
    }

    void on_cell(std::uint16_t type, std::size_t kept) {
        // The name has to come before the first cell, as its corners are needed to choose and
        // place cells.
        if (named_ && !found_) raise_error(Error::NamedRangeNotInFile);
        if (kept < rec::kCellHeadSize) return drop_damaged();
        const std::uint8_t format = buf_[0];
        int col = get_u16(buf_.data() + 1);
        int row = get_u16(buf_.data() + 3);
        if (named_) {
            // These cells were not asked for, so they do not count as lost.
            if (col < name_c1_ || col > name_c2_ || row < name_r1_ || row > name_r2_) return;
            col -= name_c1_;
            row -= name_r1_;
        }
        // The origin is added here and not the shift, since the record's address already counts
        // from the range's corner.
        col += origin_.col;
        row += origin_.row;
        // Both are int, so a recorded column of 65535 plus the origin stays large and cannot wrap
        // round to a valid one.
        if (col >= kColumns || row >= kRows) {
            if (!retrieve()) lost_ = true;
            return;
        }
        const CellAddr at{static_cast<std::uint16_t>(col), static_cast<std::uint16_t>(row)};
        const std::uint8_t* body = buf_.data() + rec::kCellHeadSize;
        const std::size_t body_len = kept - rec::kCellHeadSize;

        // The record's numeric value, for the kinds that have one.
        double value = 0;
        std::int16_t integer = 0;
        std::uint16_t code_length = 0;
        switch (type) {
        case rec::INTEGER_CELL:
            if (body_len < 2) return drop_damaged();
            integer = get_i16(body);
            // Integers are carried as double too, so that combine_value takes one kind of
            // argument.
            value = integer;
            break;
        case rec::NUMBER_CELL:
            if (body_len < 8) return drop_damaged();
            value = get_f64(body);
            break;
        case rec::FORMULA_CELL:
            if (kept < kFormulaHead) return drop_damaged();
            value = get_f64(body);
            code_length = get_u16(body + 8);
            // The stated length must fit the bytes kept: a record of 40 bytes has room for at most
            // 25 of code. The test above keeps this subtraction from going below zero.
            if (code_length > kept - kFormulaHead) return drop_damaged();
            break;
        default:
            break;
        }

        // Add and Subtract branch off after the checks above, so damaged numbers still count as
        // lost.
        if (mode_ == ReadMode::Combine && kind_ != CombineKind::Copy) {
            combine_value(type, at, format, value);
            return;
        }
        // A blank cell in the file does not wipe out what the worksheet has there.
        if (type == rec::BLANK_CELL && !retrieve()) return;

        switch (type) {
        case rec::BLANK_CELL:
            cells_.store_blank(at);
            break;
        case rec::INTEGER_CELL:
            cells_.store_integer(at, integer);
            break;
        case rec::NUMBER_CELL:
            cells_.store_double(at, value);
            break;
        case rec::LABEL_CELL: {
            // Bounds the search for the NUL to this record's bytes, since buf_ may still hold an
            // earlier record's data beyond them. Without a NUL, the text is all of the room.
            const std::size_t room = std::min(body_len, kLabelKept);
            const void* nul = std::memchr(body, 0, room);
            const std::size_t n =
                nul ? static_cast<std::size_t>(static_cast<const std::uint8_t*>(nul) - body) : room;
            cells_.store_label(at, std::string_view(reinterpret_cast<const char*>(body), n));
            break;
        }
        case rec::FORMULA_CELL: {
            const FormulaRecord f = cells_.store_formula(at, buf_.data() + kFormulaHead, code_length);
            // Retrieving a file whose saved range begins at A1 gives two zero shifts, and the walk
            // is left out.
            if (shift_col_ != 0 || shift_row_ != 0) shift_references(f.code(), code_length, shift_col_, shift_row_);
            f.set_value(value);
            break;
        }
        default:
            return;
        }
        cells_.entry(at).set_format(format);
        cells_arrived_ = true;
    }

    // Add and Subtract: only numbers take part, and only into cells that
    // hold no label or formula; the result is a plain number.
    void combine_value(std::uint16_t type, CellAddr at, std::uint8_t format, double value) {
        if (type != rec::INTEGER_CELL && type != rec::NUMBER_CELL && type != rec::FORMULA_CELL) return;
        const CellView here = cells_.lookup(at);
        if (here.kind() == CellKind::Label || here.kind() == CellKind::Formula) return;
        NumberStack& stack = t_.numbers;
        // Clears leftovers, so that only the two numbers pushed here take part. A cell without a
        // number counts as zero.
        stack.reset();
        if (here.kind() == CellKind::Integer)
            stack.push_int16(here.integer());
        else if (here.kind() == CellKind::Number)
            stack.push_double(here.number());
        else
            stack.push_zero();
        // The cast loses nothing, as on_cell made this value from a 16-bit integer.
        if (type == rec::INTEGER_CELL)
            stack.push_int16(static_cast<std::int16_t>(value));
        else
            stack.push_double(value);
        // The worksheet's number was pushed first, so Subtract takes the file's from it: 10 in the
        // cell and 3 in the file leave 7.
        if (kind_ == CombineKind::Add)
            stack.add();
        else
            stack.sub();
        cell_store_number(cells_, stack, at);
        stack.reset();
        cells_.entry(at).set_format(format);
        cells_arrived_ = true;
    }

    // ---- the end -----------------------------------------------------------

    void finish() noexcept {
        // Before on_begin has run, saved_protection_ is only its default false, and putting that
        // back would switch the worksheet's protection off.
        if (begun_ && !ended_) cells_.set_protection(saved_protection_);
        WorksheetSettings& s = sheet_.settings;
        if (retrieve()) {
            // A split needs the data of window two; without its record the split goes.
            if (s.split != WindowSplit::None && !window_two_seen_) s.split = WindowSplit::None;
            fit_windows_to_screen(s, t_.screen_width, t_.screen_height);
            s.current_window = 0;
            // Tested after the fitting, because the cursor can be in window two only while a split
            // stands.
            if (cursor_in_two_ && s.split != WindowSplit::None) {
                s.current_window = 1;
                WindowBlock& w = s.windows[1];
                // Moves a cursor out of the title columns to the first one after them: titles at
                // columns 0 and 1 move a cursor at 1 to 2, held to the last column. Rows are
                // treated alike.
                if (w.title_columns && w.cursor_column >= w.first_title_column &&
                    w.cursor_column < w.first_title_column + w.title_columns)
                    w.cursor_column = std::min<std::uint16_t>(w.first_title_column + w.title_columns, kColumns - 1);
                if (w.title_rows && w.cursor_row >= w.first_title_row &&
                    w.cursor_row < w.first_title_row + w.title_rows)
                    w.cursor_row = std::min<std::uint16_t>(w.first_title_row + w.title_rows, kRows - 1);
            }
        } else {
            for (WindowBlock& w : s.windows) count_columns(w);
        }
        // A reading that came to its end asks for a recalculation, whatever
        // it placed; one that failed does when it placed cells.
        if (ended_ || cells_arrived_) cells_.recalc_flags().changed = true;
    }

    const ReadTarget& t_;
    Worksheet& sheet_;
    CellStore& cells_;
    ReadMode mode_;
    CellAddr origin_;
    CombineKind kind_;
    bool named_;
    // A copy, so the caller's text is not needed after construction.
    std::string wanted_;

    std::vector<RecordRule> rules_;
    // As large as the largest maximum in the table, that of formula cells.
    std::array<std::uint8_t, rec::kFormulaCellMax> buf_{};

    bool begun_ = false, ended_ = false;
    bool saved_protection_ = false;
    int shift_col_ = 0, shift_row_ = 0;
    // Stay 0 without an active range record, so names are then measured from A1.
    int active_col_ = 0, active_row_ = 0;
    bool found_ = false;
    // The ends start before the beginnings, so the range holds no cell until a name sets it.
    int name_c1_ = 0, name_r1_ = 0, name_c2_ = -1, name_r2_ = -1;
    bool lost_ = false;
    bool cells_arrived_ = false;
    bool window_two_seen_ = false;
    bool cursor_in_two_ = false;
};

}  // namespace

void read_worksheet(ByteSource& in, const ReadTarget& target) {
    WorksheetReader r(target, ReadMode::Retrieve, CellAddr{0, 0}, std::nullopt, CombineKind::Copy);
    // The result is dropped because lost_ is set only in Combine.
    r.run(in);
}

bool combine_worksheet(ByteSource& in, const ReadTarget& target, CellAddr at, std::optional<std::string_view> range_name,
                       CombineKind kind) {
    WorksheetReader r(target, ReadMode::Combine, at, range_name, kind);
    return r.run(in);
}

}  // namespace zel
