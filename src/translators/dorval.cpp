/*
 * Turns a DIF file into a worksheet, taking the placement and reading order from the command line.
 * run_dorval parses the arguments and hands dif_to_worksheet to run_translator; there convert
 * reads the header, then walks the data items, with Placement holding the current cell and
 * CellWriter writing the records. The active range has to precede the cells, so the records can go
 * straight out only when the header gives both counts. Otherwise they are held until the data has
 * shown its extent.
 */
#include "translators/dorval.h"

#include <algorithm>
#include <new>
#include <cstdint>

#include "base/ascii.h"
#include "files/byte_stream.h"
#include "sheet/cell_types.h"
#include "sheet/number.h"
#include "translators/decimal_text.h"
#include "translators/dif_format.h"
#include "translators/file_names.h"
#include "translators/translator_run.h"
#include "translators/worksheet_cells.h"

namespace zel::translators {

namespace {

constexpr const char* kUsageText[] = {
    "dorval <inputfile> <outputfile> <flags>",
    "Release 1.005 07-JAN-83",
    " <inputfile>  input file, default extension = '.DIF'",
    " <outputfile>  output file, extension is forced to '.WKS'",
    " <flags>      are flags to modify operation",
    "       -r          Input by rows",
    "       -c          Input by columns",
    "       -p <C> <R>  Position of upper left corner.",
    "                   <C> is a letter(s), <R> is a number",
    " Example:",
    "",
    // Only flags the program takes: an "-o" here would be refused.
    "    dorval sample sample -c -p D 1000",
    "",
    "    reads SAMPLE.DIF by columns, writes SAMPLE.WKS",
    "    starting at cell D1000",
};

constexpr const char* kWriteError = "error writing output file\a";
constexpr FileMessages kFileMessages = {
    "can't open input file = \"%s\"",
    "input and output are the same file = \"%s\"",
    "can't open output file = \"%s\"",
    kWriteError,
};

constexpr std::uint8_t kCellFormat = fmt::kDefault;
constexpr char kStringPrefix = kPrefixRight;   // DIF strings become right-aligned labels

// Where values go: the current cell, moved by tuples and values.
class Placement {
public:
    // Starts one cell before the corner in both directions, because begin_tuple steps one of them
    // forward and resets the other. For D1000 by columns the corner is column 3, row 999: row_
    // goes from 998 to 999 and col_ is set to 3.
    explicit Placement(const DorvalOptions& o)
        : o_(o), col_(o.start_col - 1), row_(o.start_row - 1) {}
    void begin_tuple() {
        started_ = true;
        // By rows, a tuple fills one worksheet column downwards and the next tuple takes the
        // column to its right; by columns, a tuple fills one row. advance() must move along the
        // other direction than this step.
        if (o_.order == DifOrder::ByRows) {
            ++col_;
            row_ = o_.start_row;
        } else {
            ++row_;
            col_ = o_.start_col;
        }
    }
    // A value before the first BOT starts the first tuple.
    void before_value() {
        if (!started_) begin_tuple();
    }
    void advance() {
        if (o_.order == DifOrder::ByRows)
            ++row_;
        else
            ++col_;
    }
    long col() const { return col_; }
    long row() const { return row_; }

private:
    // Held by reference, so the options must outlive the placement.
    const DorvalOptions& o_;
    long col_, row_;
    bool started_ = false;
};

// The cell records, with what is known of the table's extent. When the
// header gives both counts the records stream straight to the output;
// otherwise they wait in memory until the extent of the data is known.
class CellWriter {
public:
    CellWriter(Output& out, bool streaming) : out_(out), streaming_(streaming) {}
    // The cast gives both branches the common type ByteSink&, so the choice refers to the real
    // object in either case.
    ByteSink& sink() { return streaming_ ? static_cast<ByteSink&>(out_) : held_; }
    // False when the cell lies beyond the worksheet (it is then counted, not written).
    bool place(long col, long row) {
        if (col < 0 || row < 0 || col >= kColumns || row >= kRows) {
            ++dropped_;
            return false;
        }
        // Only accepted cells widen the extent, so a dropped value cannot push the active range
        // outwards. The maxima stay at -1 while no cell has been placed.
        max_col_ = std::max(max_col_, col);
        max_row_ = std::max(max_row_, row);
        return true;
    }
    void number(long col, long row, double v) {
        if (place(col, row)) write_number_cell(sink(), kCellFormat, int(col), int(row), v);
    }
    void label(long col, long row, std::string_view text) {
        if (place(col, row)) write_label_cell(sink(), kCellFormat, int(col), int(row), kStringPrefix, text);
    }
    // Does nothing when streaming, as held_ is then never filled. Otherwise it must follow the
    // active range record, which the held cells belong behind.
    void release_held() {
        if (!held_.bytes.empty()) out_.write(held_.bytes.data(), held_.bytes.size());
        held_.bytes.clear();
    }
    long max_col() const { return max_col_; }
    long max_row() const { return max_row_; }
    std::uint64_t dropped() const { return dropped_; }

private:
    Output& out_;
    bool streaming_;
    VectorSink held_;
    long max_col_ = -1, max_row_ = -1;
    std::uint64_t dropped_ = 0;
};

// The flags tell whether a count was given; the numbers cannot, since they are stored just as the
// file states them.
struct HeaderCounts {
    bool has_vectors = false, has_tuples = false;
    std::int64_t vectors = -1, tuples = -1;
};

enum class HeaderEnd { Data, EndOfFile };

// Takes three lines per item whatever the topic, so unknown topics are passed over without losing
// step. A known item with unreadable numbers is reported and skipped, and so leaves its count
// unknown; a repeated topic replaces the earlier count. Only a DATA item with readable numbers
// ends the header.
HeaderEnd read_header(DifLineReader& lines, HeaderCounts& counts, bool& reported, Messages& msg) {
    std::string topic, numbers, text;
    for (;;) {
        if (!lines.next(topic, DifLineReader::kShortLine) || !lines.next(numbers, DifLineReader::kLongLine) ||
            !lines.next(text, DifLineReader::kLongLine))
            return HeaderEnd::EndOfFile;
        const DifTopic t = dif_topic(topic);
        if (t == DifTopic::Unknown) continue;
        const DifPair p = dif_pair(numbers);
        if (p.status == DifPair::NotNumeric) {
            msg.line("non-numeric vector value");
            reported = true;
            continue;
        }
        if (p.status == DifPair::NoComma) {
            msg.line("invalid header line");
            reported = true;
            continue;
        }
        // The value is the number after the comma; the vector number before it only has to be
        // numeric and is not used.
        const auto value = leading_integer(p.second);
        if (!value) {
            msg.line("non-numeric header value");
            reported = true;
            continue;
        }
        switch (t) {
            case DifTopic::Vectors:
                counts.has_vectors = true;
                counts.vectors = value->value;
                break;
            case DifTopic::Tuples:
                counts.has_tuples = true;
                counts.tuples = value->value;
                break;
            case DifTopic::Data: return HeaderEnd::Data;
            default: break;
        }
    }
}

// The last column or row of the table: from its count when the header gave
// one, else from the cells written; never beyond the worksheet.
long range_end(long start, bool known, std::int64_t count, long data_max, long last) {
    // A count includes the first cell, so 5 columns from column 3 end at 3 + 5 - 1 = 7. The sum is
    // made in 64 bits and narrowed only after the limit is applied.
    const std::int64_t end = known ? start + count - 1 : data_max;
    return static_cast<long>(std::min<std::int64_t>(end, last));
}

void write_range(Output& out, const DorvalOptions& o, const HeaderCounts& h, const CellWriter& cells) {
    const bool by_rows = o.order == DifOrder::ByRows;
    // The counts change roles with the order: by rows each tuple is a column, so the tuple count
    // bounds the columns and the vector count the rows. This has to agree with the directions in
    // Placement.
    const long end_col = by_rows ? range_end(o.start_col, h.has_tuples, h.tuples, cells.max_col(), kColumns - 1)
                                 : range_end(o.start_col, h.has_vectors, h.vectors, cells.max_col(), kColumns - 1);
    const long end_row = by_rows ? range_end(o.start_row, h.has_vectors, h.vectors, cells.max_row(), kRows - 1)
                                 : range_end(o.start_row, h.has_tuples, h.tuples, cells.max_row(), kRows - 1);
    write_active_range(out, o.start_col, o.start_row, int(end_col), int(end_row));
}

enum class DataEnd { EndOfData, Failed, WriteFailed };

DataEnd read_data(DifLineReader& lines, Placement& at, CellWriter& cells, Output& out, Messages& msg) {
    std::string first, second;
    for (;;) {
        // Checked once per item, so a failed write ends the run before more input is read. While
        // cells are held, this sees only the records already sent to the output.
        if (!out.ok()) return DataEnd::WriteFailed;
        if (!lines.next(first, DifLineReader::kShortLine) || !lines.next(second, DifLineReader::kLongLine))
            return DataEnd::Failed;
        const DifPair p = dif_pair(first);
        if (p.status == DifPair::NotNumeric) {
            msg.line("non-numeric data type indicator");
            return DataEnd::Failed;
        }
        if (p.status == DifPair::NoComma) {
            msg.line("invalid data line");
            return DataEnd::Failed;
        }
        const std::string_view text = dif_unquote(second);
        const DifItem kind = dif_item(p.first, text);
        switch (kind) {
            case DifItem::EndOfData: return DataEnd::EndOfData;
            case DifItem::BeginTuple: at.begin_tuple(); break;
            case DifItem::Number:
            case DifItem::Err:
            case DifItem::Na:
            case DifItem::NoValue: {
                // All four numeric kinds take a place in the tuple. NoValue writes no cell but
                // still advances, so the values after it stay in their own columns or rows.
                at.before_value();
                if (kind == DifItem::Number)
                    cells.number(at.col(), at.row(), dif_number(p.second));
                else if (kind == DifItem::Err)
                    cells.number(at.col(), at.row(), WorkingValue::err().to_double());
                else if (kind == DifItem::Na)
                    cells.number(at.col(), at.row(), WorkingValue::na().to_double());
                at.advance();
                break;
            }
            case DifItem::String: {
                at.before_value();
                std::string_view s = text;
                while (!s.empty() && (s.back() == ' ' || s.back() == '\t')) s.remove_suffix(1);
                // A string that is empty or only blanks writes no cell and does not widen the
                // extent, yet it uses up its place.
                if (!s.empty()) cells.label(at.col(), at.row(), s);
                at.advance();
                break;
            }
            case DifItem::Ignored: break;
        }
    }
}

}  // namespace

std::optional<int> column_from_letters(std::string_view letters) {
    if (letters.empty()) return std::nullopt;
    int value = 0;
    for (char ch : letters) {
        if (!is_ascii_letter(ch)) return std::nullopt;
        // Letters count from 1 here, so that A and AA differ: AA is 1 * 26 + 1 = 27 and returns
        // column 26, counted from zero.
        value = value * 26 + ascii_letter_index(ch) + 1;
        // Testing inside the loop rejects a long run of letters before the value can overflow.
        if (value > kColumns) return std::nullopt;
    }
    return value - 1;
}

std::optional<DorvalCommand> parse_dorval_arguments(const std::vector<std::string>& args, Messages& msg) {
    if (args.size() < 2) {
        for (const char* line : kUsageText) msg.line(line);
        return std::nullopt;
    }
    DorvalCommand cmd;
    cmd.input = with_default_extension(args[0], "DIF");
    cmd.output = with_forced_extension(args[1], "WKS");
    // Flags are taken from left to right, so the last of several -r, -c or -p wins. Arguments
    // without a leading dash are passed over silently.
    for (std::size_t i = 2; i < args.size(); ++i) {
        const std::string& a = args[i];
        if (a.empty() || a[0] != '-') continue;
        if (a == "-r") {
            cmd.options.order = DifOrder::ByRows;
        } else if (a == "-c") {
            cmd.options.order = DifOrder::ByColumns;
        } else if (a == "-p") {
            // Both values must exist before either is read; i + 2 is the index of the row.
            if (i + 2 >= args.size()) {
                msg.line("Placement not given");
                return std::nullopt;
            }
            const auto col = column_from_letters(args[i + 1]);
            if (!col) {
                msg.line("invalid column");
                return std::nullopt;
            }
            // Text after the digits is ignored, so "1000x" is row 1000. The range is tested as the
            // user counts, from 1, and stored from 0, giving 999.
            const auto row = leading_integer(skip_blanks(args[i + 2]));
            if (!row || row->value < 1 || row->value > kRows) {
                msg.line("invalid row");
                return std::nullopt;
            }
            cmd.options.start_col = *col;
            cmd.options.start_row = static_cast<int>(row->value - 1);
            // Steps over the two values so that they are not examined as flags.
            i += 2;
        } else {
            msg.line(format_text("invalid flag %s ", a.c_str()));
            return std::nullopt;
        }
    }
    return cmd;
}

namespace {

// Filled in through a reference, so what was noted before an exception is still there when the
// exit status is chosen.
struct RunResult {
    bool reported = false;       // a failure was reported
    bool complete = false;       // FILE_END written
    bool write_failed = false;
};

void convert(DifLineReader& lines, Output& out, const DorvalOptions& options, Messages& msg, RunResult& r) {
    HeaderCounts counts;
    if (read_header(lines, counts, r.reported, msg) == HeaderEnd::EndOfFile) {
        msg.line("file ends before the DATA item");
        r.reported = true;
    } else {
        // One count alone is not enough, since the range needs both an end column and an end row
        // before the first cell.
        const bool streaming = counts.has_vectors && counts.has_tuples;
        CellWriter cells(out, streaming);
        write_file_begin(out);
        if (streaming) write_range(out, options, counts, cells);
        Placement at(options);
        const DataEnd end = read_data(lines, at, cells, out, msg);
        if (end == DataEnd::WriteFailed) {
            r.write_failed = true;
        } else {
            // Cells read before broken or truncated data are still written, but without FILE_END,
            // and `complete` stays false.
            if (end == DataEnd::Failed) {
                msg.line("no end of data mark");
                r.reported = true;
            }
            if (!streaming) {
                // The range can be worked out only now, and must go out before the held cells are
                // released.
                write_range(out, options, counts, cells);
                cells.release_held();
            }
            if (end == DataEnd::EndOfData) {
                write_file_end(out);
                r.complete = true;
            }
            // Dropped values do not stop the conversion: the file is finished with FILE_END, yet
            // the run counts as failed.
            if (cells.dropped()) {
                msg.line(format_text("%llu values lie beyond the worksheet's last column or row and were not written",
                                     static_cast<unsigned long long>(cells.dropped())));
                r.reported = true;
            }
        }
    }
}

}  // namespace

int dif_to_worksheet(ByteReader& in, Output& out, const DorvalOptions& options, Messages& msg) {
    DifLineReader lines(in);
    RunResult r;
    // Without both counts the held records grow with the input, so memory can run out on a large
    // table.
    try {
        convert(lines, out, options, msg, r);
    } catch (const std::bad_alloc&) {
        msg.line("out of memory");
        r.reported = true;
    }
    // flush comes first in the test so that it runs even after a failed write, and either failure
    // gives the same single message.
    if (!out.flush() || r.write_failed) {
        msg.line(kWriteError);
        r.reported = true;
    }
    msg.line(format_text("%llu lines read", static_cast<unsigned long long>(lines.lines_read())));
    // Success needs both: FILE_END written and nothing reported, so even a skipped header item
    // yields kFailed.
    return r.complete && !r.reported ? kConverted : kFailed;
}

int run_dorval(const std::vector<std::string>& args, Messages& msg) {
    const auto cmd = parse_dorval_arguments(args, msg);
    // The parser has already put out the usage text or the reason, so nothing more is said here
    // and no file is opened.
    if (!cmd) return kUsage;
    return run_translator(cmd->input, cmd->output, kFileMessages, msg,
                          [&](ByteReader& in, Output& out) { return dif_to_worksheet(in, out, cmd->options, msg); });
}

}  // namespace zel::translators
