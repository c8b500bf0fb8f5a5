#include "translators/sapnor.h"

#include "files/byte_stream.h"
#include "files/record_reader.h"
#include "files/record_types.h"
#include "sheet/cell_types.h"
#include "translators/dif_format.h"
#include "translators/translator_run.h"
#include "translators/worksheet_cells.h"

namespace zel::translators {

namespace {

constexpr std::size_t kLongestRecord = 2000;
constexpr const char* kIllegalFile = "Illegal worksheet file";
constexpr const char* kIllegalCell = "Illegal cell coordinates";
constexpr const char* kReadError = "Error reading worksheet file";
constexpr const char* kWriteError = "Error writing DIF file";
constexpr const char* kNoRange = "Worksheet file has no active range before its first cell";
constexpr FileMessages kFileMessages = {
    "Cannot find worksheet file: %s",
    "Worksheet file and DIF file are the same file: %s",
    "Cannot create DIF file: %s",
    kWriteError,
    "",   // the output is always named as typed
};

// The walk over the active range, row by row, writing the DIF items of the
// cells passed over.
class RangeWalk {
public:
    explicit RangeWalk(DifWriter& dif) : dif_(dif) {}
    void set(int c1, int r1, int c2, int r2) {
        c1_ = c1, r1_ = r1, c2_ = c2, r2_ = r2;
        col_ = c1, row_ = r1;
    }
    // Moves to the cell, writing empty items for the cells before it and the
    // start of every tuple reached. False when the cell lies outside the range
    // or before the current position.
    bool move_to(int col, int row) {
        if (col < c1_ || col > c2_ || row < r1_ || row > r2_) return false;
        if (row < row_ || (row == row_ && col < col_)) return false;
        while (col_ != col || row_ != row) {
            if (col_ == c1_) dif_.begin_tuple();
            dif_.empty_cell();
            advance();
        }
        if (col_ == c1_) dif_.begin_tuple();
        advance();
        return true;
    }
    // Completes the last tuple and writes the end item.
    void finish() {
        while (col_ != c1_) {
            dif_.empty_cell();
            advance();
        }
        dif_.end();
    }

private:
    void advance() {
        if (++col_ > c2_) {
            col_ = c1_;
            ++row_;
        }
    }
    DifWriter& dif_;
    int c1_ = 0, r1_ = 0, c2_ = 0, r2_ = 0;
    int col_ = 0, row_ = 0;
};

enum class Step { GoOn, Done, Failed };

// A range inside the worksheet, or the form of a worksheet without cells
// (end words 0xFFFF), which holds no cell.
bool range_is_valid(const std::uint8_t* d) {
    const int c1 = get_u16(d), r1 = get_u16(d + 2), c2 = get_u16(d + 4), r2 = get_u16(d + 6);
    if (c2 == 0xFFFF || r2 == 0xFFFF) return true;
    return c1 <= c2 && c2 < kColumns && r1 <= r2 && r2 < kRows;
}

// The columns and rows of a valid range; none for the form without cells.
int range_columns(const std::uint8_t* d) {
    if (get_u16(d + 4) == 0xFFFF || get_u16(d + 6) == 0xFFFF) return 0;
    return get_u16(d + 4) - get_u16(d) + 1;
}
int range_rows(const std::uint8_t* d) {
    if (get_u16(d + 4) == 0xFFFF || get_u16(d + 6) == 0xFFFF) return 0;
    return get_u16(d + 6) - get_u16(d + 2) + 1;
}

Step cell_record(const RecordReader& rec, RangeWalk& walk, DifWriter& dif, Messages& err) {
    const std::uint8_t* d = rec.data().data();
    if (rec.length() < cell_record_minimum(rec.type())) {
        err.line(kIllegalFile);
        return Step::Failed;
    }
    const CellHead head = cell_head(d);
    if (!walk.move_to(static_cast<std::int16_t>(head.col), static_cast<std::int16_t>(head.row))) {
        err.line(kIllegalCell);
        return Step::Failed;
    }
    switch (rec.type()) {
        case rec::BLANK_CELL: dif.empty_cell(); break;
        case rec::INTEGER_CELL: dif.integer(get_i16(d + 5)); break;
        case rec::NUMBER_CELL:
        case rec::FORMULA_CELL: dif.number(get_f64(d + 5)); break;
        case rec::LABEL_CELL: dif.label(label_text(rec.data())); break;
        default: break;
    }
    return Step::GoOn;
}

Outcome convert(ByteReader& in, Output& out, Messages& err) {
    RecordReader rec(in);
    if (rec.read_head() != RecordReader::Status::Ok || rec.type() != rec::FILE_BEGIN || rec.length() != 2 ||
        rec.read_data() != RecordReader::Status::Ok || get_u16(rec.data().data()) != rec::kWorksheetVersion) {
        err.line(kIllegalFile);
        return Outcome::Failed;
    }
    DifWriter dif(out);
    RangeWalk walk(dif);
    bool have_range = false;
    for (;;) {
        if (rec.read_head() != RecordReader::Status::Ok) {
            err.line(kReadError);
            return Outcome::Failed;
        }
        if (rec.length() > kLongestRecord) {
            err.line(kIllegalFile);
            return Outcome::Failed;
        }
        if (rec.read_data() != RecordReader::Status::Ok) {
            err.line(kReadError);
            return Outcome::Failed;
        }
        Step step = Step::GoOn;
        switch (rec.type()) {
            case rec::ACTIVE_RANGE: {
                // One range, before the cells: a second one would start a second table.
                if (rec.length() < 8 || have_range) {
                    err.line(kIllegalFile);
                    return Outcome::Failed;
                }
                const std::uint8_t* d = rec.data().data();
                if (!range_is_valid(d)) {
                    err.line(kIllegalFile);
                    return Outcome::Failed;
                }
                // The cells count from the range's corner (A1 for a whole
                // worksheet, the corner of an extracted range): the table
                // is the range moved to A1.
                const int columns = range_columns(d), rows = range_rows(d);
                walk.set(0, 0, columns - 1, rows - 1);
                dif.header(columns, rows);
                have_range = true;
                break;
            }
            case rec::BLANK_CELL:
            case rec::INTEGER_CELL:
            case rec::NUMBER_CELL:
            case rec::LABEL_CELL:
            case rec::FORMULA_CELL:
                if (!have_range) {
                    err.line(kNoRange);
                    return Outcome::Failed;
                }
                step = cell_record(rec, walk, dif, err);
                break;
            case rec::FILE_END:
                if (!have_range) dif.header(0, 0);
                walk.finish();
                step = Step::Done;
                break;
            default: break;
        }
        if (step == Step::Failed) return Outcome::Failed;
        if (!out.ok()) return Outcome::Failed;
        if (step == Step::Done) return Outcome::Converted;
    }
}

}  // namespace

Outcome worksheet_to_dif(ByteReader& in, Output& out, Messages& err) {
    const Outcome outcome = convert(in, out, err);
    if (!out.flush()) {
        err.line(kWriteError);
        return Outcome::Failed;
    }
    return outcome;
}

int run_sapnor(const std::vector<std::string>& args, Messages& err) {
    if (args.size() != 2) {
        err.line("Wrong number of arguments");
        err.line("sapnor input output");   // this program's own name
        return kUsage;
    }
    return run_translator(args[0], {args[1]}, kFileMessages, err,
                          [&](ByteReader& in, Output& out) { return worksheet_to_dif(in, out, err); });
}

}  // namespace zel::translators
