/*
 * Turns a worksheet file, read record by record, into a DIF table. run_sapnor opens the two files
 * and calls worksheet_to_dif, where convert checks the opening record and then loops until the end
 * record. The active range must come before the first cell, since it sets the DIF header and the
 * bounds of the RangeWalk. The walk shares one DifWriter with cell_record and fills the gaps
 * between stored cells with empty items, so the cells have to come row by row, left to right.
 */
#include "translators/wks_to_dif.h"

#include "base/byte_order.h"
#include "files/record_types.h"
#include "translators/dif_format.h"
#include "translators/worksheet_cells.h"

namespace zel::translators {

namespace {

constexpr std::size_t kLongestRecord = 2000;
constexpr const char* kIllegalFile = "Illegal worksheet file";
constexpr const char* kIllegalCell = "Illegal cell coordinates";
constexpr const char* kReadError = "Error reading worksheet file";
constexpr const char* kWriteError = "Error writing DIF file";
constexpr const char* kNoRange = "Worksheet file has no active range before its first cell";

// The walk over the active range, row by row, writing the DIF items of the
// cells passed over.
class RangeWalk {
public:
    explicit RangeWalk(DifWriter& dif) : dif_(dif) {}
    // col_ and row_ hold the next cell still to be written, so the walk starts on the first
    // corner.
    void set(int c1, int r1, int c2, int r2) {
        c1_ = c1, r1_ = r1, c2_ = c2, r2_ = r2;
        col_ = c1, row_ = r1;
    }
    // Moves to the cell, writing empty items for the cells before it and the
    // start of every tuple reached. False when the cell lies outside the range
    // or before the current position.
    bool move_to(int col, int row) {
        if (col < c1_ || col > c2_ || row < r1_ || row > r2_) return false;
        // Positions already passed are in the output, so a duplicate cell fails here as well as
        // one out of order.
        if (row < row_ || (row == row_ && col < col_)) return false;
        // With columns 0 to 2 and rows 0 to 1, a first cell at column 1, row 1 gets four empty
        // items before it: three for row 0 and one for column 0 of row 1.
        while (col_ != col || row_ != row) {
            if (col_ == c1_) dif_.begin_tuple();
            dif_.empty_cell();
            advance();
        }
        if (col_ == c1_) dif_.begin_tuple();
        // The position moves past the cell before its item exists, so after true the caller has to
        // write exactly one item.
        advance();
        return true;
    }
    // Completes the last tuple and writes the end item.
    void finish() {
        // A complete row has already wrapped col_ back to c1_, so nothing is added then, nor when
        // set was not called and both are 0.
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

// Failed means that the message has been written already; convert only passes the failure on.
enum class Step { GoOn, Done, Failed };

// A range inside the worksheet, or the form of a worksheet without cells
// (end words 0xFFFF), which holds no cell.
bool range_is_valid(const std::uint8_t* d) {
    // Read unsigned, so that 0xFFFF does not turn into -1; one such end word is enough for the
    // form without cells.
    const int c1 = get_u16(d), r1 = get_u16(d + 2), c2 = get_u16(d + 4), r2 = get_u16(d + 6);
    if (c2 == 0xFFFF || r2 == 0xFFFF) return true;
    return c1 <= c2 && c2 <= kLastColumn && r1 <= r2 && r2 <= kLastRow;
}

Step cell_record(const WorksheetScanner& rec, RangeWalk& walk, DifWriter& dif, Messages& err) {
    const std::uint8_t* d = rec.data.data();
    // Has to come before cell_head and the value reads below, which are given a pointer and no
    // length.
    if (rec.length < cell_record_minimum(rec.type)) {
        err.line(kIllegalFile);
        return Step::Failed;
    }
    const CellHead head = cell_head(d);
    if (!walk.move_to(static_cast<std::int16_t>(head.col), static_cast<std::int16_t>(head.row))) {
        err.line(kIllegalCell);
        return Step::Failed;
    }
    // In the case labels rec still means the namespace: the lookup of a name before :: passes over
    // variables.
    switch (rec.type) {
        case rec::BLANK_CELL: dif.empty_cell(); break;
        case rec::INTEGER_CELL: dif.integer(get_i16(d + 5)); break;
        case rec::NUMBER_CELL:
        // A formula record keeps its stored value where a number record has its own, so the result
        // goes out and the code is left behind.
        case rec::FORMULA_CELL: dif.number(get_f64(d + 5)); break;
        case rec::LABEL_CELL: dif.label(label_text(rec.data)); break;
        default: break;
    }
    return Step::GoOn;
}

int convert(ByteReader& in, Output& out, Messages& err) {
    WorksheetScanner rec(in);
    // The tests run left to right: the length is known to be 2 before the data is read, and the
    // version word is looked at only once the data is there.
    if (rec.read_head() != WorksheetScanner::Status::Ok || rec.type != rec::FILE_BEGIN || rec.length != 2 ||
        rec.read_data() != WorksheetScanner::Status::Ok || get_u16(rec.data.data()) != rec::kWorksheetVersion) {
        err.line(kIllegalFile);
        return kFailed;
    }
    DifWriter dif(out);
    RangeWalk walk(dif);
    bool have_range = false;
    for (;;) {
        // Only the end record ends the loop well, so any status but Ok is a read error, even
        // between two records.
        if (rec.read_head() != WorksheetScanner::Status::Ok) {
            err.line(kReadError);
            return kFailed;
        }
        // Tested on the head alone, so that a damaged length is refused before its data is read.
        if (rec.length > kLongestRecord) {
            err.line(kIllegalFile);
            return kFailed;
        }
        if (rec.read_data() != WorksheetScanner::Status::Ok) {
            err.line(kReadError);
            return kFailed;
        }
        Step step = Step::GoOn;
        switch (rec.type) {
            case rec::ACTIVE_RANGE: {
                // One range, before the cells: a second one would start a second table.
                if (rec.length < 8 || have_range) {
                    err.line(kIllegalFile);
                    return kFailed;
                }
                const std::uint8_t* d = rec.data.data();
                // Signed, unlike in range_is_valid: the words 0, 0, 0xFFFF, 0xFFFF give -1 - 0 + 1
                // = 0 columns and 0 rows for the header, and the walk then refuses every cell.
                const int c1 = get_i16(d), r1 = get_i16(d + 2), c2 = get_i16(d + 4), r2 = get_i16(d + 6);
                if (!range_is_valid(d)) {
                    err.line(kIllegalFile);
                    return kFailed;
                }
                walk.set(c1, r1, c2, r2);
                dif.header(c2 - c1 + 1, r2 - r1 + 1);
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
                    return kFailed;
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
        if (step == Step::Failed) return kFailed;
        // Comes before the Done test, so that an end item that could not be written does not count
        // as converted. The message is left to worksheet_to_dif, which writes it when its flush
        // fails.
        if (!out.ok()) return kFailed;
        if (step == Step::Done) return kConverted;
    }
}

}  // namespace

int worksheet_to_dif(ByteReader& in, Output& out, Messages& err) {
    const int status = convert(in, out, err);
    // Runs after a failed conversion too; a failed flush then adds its message to the earlier one.
    if (!out.flush()) {
        err.line(kWriteError);
        return kFailed;
    }
    return status;
}

int run_sapnor(const std::vector<std::string>& args, Messages& err) {
    if (args.size() != 2) {
        err.line("Wrong number of arguments");
        err.line("sapnor input output");   // this program's own name
        return kUsage;
    }
    FileInput input;
    if (!input.open(args[0])) {
        err.line(format_text("Cannot find worksheet file: %s", args[0].c_str()));
        return kFailed;
    }
    // Asked before create, so that the worksheet is not itself opened as the output.
    if (input.is_same_file(args[1])) {
        err.line(format_text("Worksheet file and DIF file are the same file: %s", args[1].c_str()));
        return kFailed;
    }
    FileOutput output;
    if (!output.create(args[1])) {
        err.line(format_text("Cannot create DIF file: %s", args[1].c_str()));
        return kFailed;
    }
    ByteReader reader(input);
    int status = worksheet_to_dif(reader, output, err);
    // close is the left operand, so it is called whatever the status; its failure gets a message
    // only when the conversion had succeeded.
    if (!output.close() && status == kConverted) {
        err.line(kWriteError);
        status = kFailed;
    }
    return status;
}

}  // namespace zel::translators
