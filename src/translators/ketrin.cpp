/*
 * Turns a stream of worksheet records into fixed-length database records, holding one row in
 * memory at a time. convert feeds the records to a TableWriter, which takes the range and column
 * widths first, then field names from the range's first row, then field types from the row below.
 * A row is written when a cell of a later row arrives, so cells must come in row order. A
 * provisional header holds the space at the start, and finish writes the final one over it once
 * the record count is known.
 */
#include "translators/ketrin.h"

#include <algorithm>
#include <array>
#include <cstdio>
#include <new>

#include "base/ascii.h"
#include "files/byte_stream.h"
#include "files/record_reader.h"
#include "files/record_types.h"
#include "sheet/cell_types.h"
#include "sheet/number.h"
#include "translators/dbase_layout.h"
#include "translators/decimal_text.h"
#include "translators/file_names.h"
#include "translators/translator_run.h"
#include "translators/worksheet_cells.h"

namespace zel::translators {

namespace {

constexpr std::uint8_t kDefaultWidth = 9;
constexpr const char* kInvalidFile = "invalid worksheet file";
constexpr const char* kWriteError = "error writing output file";
constexpr FileMessages kFileMessages = {
    "can't open input %s",
    "input and output are the same file %s",
    "can't open output %s",
    kWriteError,
};

// Tells convert what to do next: GoOn reads another record, TableEnds leads to finish, and Stop
// means a message is already printed and the run has failed.
enum class Step { GoOn, TableEnds, Stop };

// The table being built: the range, the field table and the record buffer.
class TableWriter {
public:
    TableWriter(Output& out, const std::optional<std::string>& name, DbaseDate today, Messages& msg)
        : out_(out), name_(name), today_(today), msg_(msg) {
        widths_.fill(kDefaultWidth);
    }

    Step record(const RecordReader& rec);
    // Completes the file once the table has ended; false after a reported failure.
    bool finish();
    bool warned() const { return too_wide_ != 0; }

private:
    Step begin(const RecordReader& rec);
    Step cell(const RecordReader& rec);
    Step header_cell(int k, int col, const RecordReader& rec);
    Step complete_header();
    Step incomplete_header();
    Step emit();
    bool ensure_header();
    void put_text(int k, const RecordReader& rec);
    Step fail(const std::string& text) {
        msg_.line(text);
        return Step::Stop;
    }
    int fields() const { return c2_ - c1_ + 1; }
    // A range of one row, the header alone, is open at the bottom: records are taken from the rows
    // below it until a blank one. With more rows, r2_ is the fixed end.
    bool multi_row() const { return r2_ != r1_; }
    bool buffer_blank() const { return buffer_.find_first_not_of(' ') == std::string::npos; }

    Output& out_;
    const std::optional<std::string>& name_;
    DbaseDate today_;
    Messages& msg_;

    bool begun_ = false;            // FILE_BEGIN seen
    bool range_fixed_ = false;      // a cell has come: the range no longer changes
    bool matched_ = false;          // the range name was found
    int c1_ = 0, r1_ = 0, c2_ = 0, r2_ = 0;
    std::array<std::uint8_t, kColumns> widths_{};

    dbase::Fields fields_{};
    std::array<bool, dbase::kMaxFields> named_{};
    // Where each field starts in buffer_; byte 0 is the record's mark, left blank for a record in
    // use.
    std::array<int, dbase::kMaxFields> offsets_{};
    bool header_complete_ = false;  // the field names and the record layout are set
    bool header_written_ = false;   // the provisional header is in the output
    int record_length_ = 0;
    std::string buffer_;
    // The worksheet row that buffer_ stands for; rows from r1_ + 1 up to the one before it are
    // already written.
    int buffer_row_ = 0;
    std::uint16_t records_ = 0;
    unsigned too_wide_ = 0;
};

Step TableWriter::record(const RecordReader& rec) {
    const std::uint8_t* d = rec.data().data();
    if (!begun_) return begin(rec);
    switch (rec.type()) {
        case rec::FILE_BEGIN: return begin(rec);
        case rec::FILE_END: msg_.line("EOF"); return Step::TableEnds;
        case rec::ACTIVE_RANGE:
            if (rec.length() < 8) return fail(kInvalidFile);
            // A matched name outranks the active range whichever record comes first. After the
            // first cell neither may move c1_, since field indexes are counted from it.
            if (!matched_ && !range_fixed_) {
                c1_ = get_i16(d), r1_ = get_i16(d + 2), c2_ = get_i16(d + 4), r2_ = get_i16(d + 6);
            }
            return Step::GoOn;
        case rec::WINDOW_ONE:
            // Sets every column at once, so it also replaces widths taken from earlier
            // COLUMN_WIDTH_ONE records.
            if (rec.length() > 6) widths_.fill(d[6]);
            return Step::GoOn;
        case rec::COLUMN_WIDTH_ONE:
            if (rec.length() >= 3 && get_u16(d) < widths_.size()) widths_[get_u16(d)] = d[2];
            return Step::GoOn;
        case rec::RANGE_NAME:
            if (name_ && !matched_ && !range_fixed_ && rec.length() >= rec::kNameSize + 8) {
                // A name that fills its whole area has no zero byte, so the scan also stops at
                // kNameSize.
                std::size_t n = 0;
                while (n < rec::kNameSize && d[n] != 0) ++n;
                if (std::string_view(reinterpret_cast<const char*>(d), n) == *name_) {
                    const std::uint8_t* r = d + rec::kNameSize;
                    c1_ = get_i16(r), r1_ = get_i16(r + 2), c2_ = get_i16(r + 4), r2_ = get_i16(r + 6);
                    matched_ = true;
                }
            }
            return Step::GoOn;
        case rec::BLANK_CELL:
        case rec::INTEGER_CELL:
        case rec::NUMBER_CELL:
        case rec::LABEL_CELL:
        case rec::FORMULA_CELL: return cell(rec);
        default: return Step::GoOn;
    }
}

Step TableWriter::begin(const RecordReader& rec) {
    if (rec.type() != rec::FILE_BEGIN || rec.length() < 2 || get_u16(rec.data().data()) != rec::kWorksheetVersion)
        return fail(kInvalidFile);
    begun_ = true;
    return Step::GoOn;
}

// Sorts one cell by its place: in the first row it names a field, further down it fills the
// buffer, outside the range it is skipped. A cell below a fixed last row ends the table and the
// reading.
Step TableWriter::cell(const RecordReader& rec) {
    if (rec.length() < cell_record_minimum(rec.type())) return fail(kInvalidFile);
    if (!range_fixed_) {
        range_fixed_ = true;
        // Rows past the worksheet's last row hold nothing; they give no records.
        if (r2_ >= kRows) r2_ = kRows - 1;
    }
    // Checked ahead of any use of k, which indexes arrays of kMaxFields entries.
    if (fields() > static_cast<int>(dbase::kMaxFields)) return fail("too many fields/columns");
    const CellHead head = cell_head(rec.data().data());
    const int c = head.col, r = head.row;
    if (c >= kColumns || r >= kRows) return Step::GoOn;   // not a worksheet cell
    const bool below = multi_row() && r > r2_;
    if (c < c1_ || c > c2_ || r < r1_ || below) return below ? Step::TableEnds : Step::GoOn;
    const int k = c - c1_;

    if (r == r1_) return header_cell(k, c, rec);

    if (!header_complete_) return incomplete_header();
    // Rows before buffer_row_ are already written and cannot be changed.
    if (r < buffer_row_) return fail("worksheet cells out of row order");
    // The first data row decides a column's type for the whole table. A number formatted with two
    // decimals here makes an N field with two, and floating-point values further down are printed
    // with two as well.
    if (r == r1_ + 1) {
        dbase::Field& f = fields_[static_cast<std::size_t>(k)];
        if (rec.type() == rec::LABEL_CELL || rec.type() == rec::BLANK_CELL) {
            f.type = 'C';
            f.decimals = 0;
        } else {
            const std::uint8_t format = head.format;
            f.type = 'N';
            f.decimals = fmt::group(format) <= fmt::Comma ? fmt::digits(format) : 0;
        }
        if (c == c2_ && !ensure_header()) return Step::Stop;
    }
    // Writes the held row and a record for each empty row between. If the buffer stands for row 3
    // and a cell of row 6 comes, rows 3, 4 and 5 go out, 4 and 5 blank; in an open range the blank
    // row 4 ends the table instead.
    while (buffer_row_ < r) {
        const Step s = emit();
        if (s != Step::GoOn) return s;
        ++buffer_row_;
    }
    put_text(k, rec);
    return Step::GoOn;
}

Step TableWriter::header_cell(int k, int col, const RecordReader& rec) {
    if (header_complete_) return fail("worksheet cells out of row order");
    if (rec.type() != rec::LABEL_CELL) return fail("field name not label cell");
    dbase::Field& f = fields_[static_cast<std::size_t>(k)];
    const std::string_view text = label_text(rec.data());
    // The zero fill ends names shorter than kNameChars and clears an earlier name if the cell
    // comes twice; longer names are cut.
    f.name.fill('\0');
    for (std::size_t i = 0; i < text.size() && i < dbase::kNameChars; ++i) f.name[i] = ascii_upper(text[i]);
    f.length = widths_[static_cast<std::size_t>(col)];
    named_[static_cast<std::size_t>(k)] = true;
    return col == c2_ ? complete_header() : Step::GoOn;
}

Step TableWriter::complete_header() {
    // Until a wanted name turns up, cells are matched against the active range, so a full header
    // row alone does not prove the right table.
    if (name_ && !matched_) return incomplete_header();
    for (int j = 0; j < fields(); ++j)
        if (!named_[static_cast<std::size_t>(j)]) return incomplete_header();
    // Fields follow the mark byte without gaps: widths 9, 9 and 12 give offsets 1, 10 and 19 and a
    // record of 31 bytes.
    int offset = 1;
    for (int j = 0; j < fields(); ++j) {
        offsets_[static_cast<std::size_t>(j)] = offset;
        offset += fields_[static_cast<std::size_t>(j)].length;
    }
    record_length_ = offset;
    try {
        buffer_.assign(static_cast<std::size_t>(record_length_), ' ');
    } catch (const std::bad_alloc&) {
        return fail("not enough memory");
    }
    buffer_row_ = r1_ + 1;
    header_complete_ = true;
    return Step::GoOn;
}

// The table cannot be laid out: say why.
Step TableWriter::incomplete_header() {
    if (name_ && !matched_) return fail(format_text("range name \"%s\" not found", name_->c_str()));
    if (fields() > static_cast<int>(dbase::kMaxFields)) return fail("too many fields/columns");
    if (fields() <= 0 || r2_ < r1_) return fail("worksheet range is empty");
    // Finds the first unnamed column. In a range from C with names in C and D, j is 2 and the
    // message names column E. Corners come straight from the file and may lie off the worksheet,
    // hence the number form.
    int j = 0;
    while (j < fields() && named_[static_cast<std::size_t>(j)]) ++j;
    const int col = c1_ + j;
    const std::string where =
        col >= 0 && col < kColumns ? column_letters(col) : format_text("number %d", col);
    return fail(format_text("no field name in column %s of the header row", where.c_str()));
}

// Reserves the header's place ahead of the first record; once that is done, later calls do
// nothing.
bool TableWriter::ensure_header() {
    if (header_written_) return true;
    const auto bytes = dbase::encode_header(dbase::Head{}, fields_, -1);
    if (!out_.put(bytes.data(), bytes.size()) || !out_.flush()) {
        msg_.line("error writing header");
        return false;
    }
    header_written_ = true;
    return true;
}

// Writes buffer_ as one record and blanks it for the next row, so columns without a cell stay
// blank. The caller moves buffer_row_ on. In an open range a blank buffer marks the end and is not
// written.
Step TableWriter::emit() {
    if (!multi_row() && buffer_blank()) return Step::TableEnds;
    if (!ensure_header()) return Step::Stop;
    if (!out_.put(buffer_.data(), buffer_.size())) return fail("error writing record");
    ++records_;
    std::fill(buffer_.begin(), buffer_.end(), ' ');
    return Step::GoOn;
}

void TableWriter::put_text(int k, const RecordReader& rec) {
    const dbase::Field& f = fields_[static_cast<std::size_t>(k)];
    const std::size_t w = f.length;
    const int d = f.decimals;
    const std::uint8_t* data = rec.data().data();
    std::string text;
    bool number = false;
    char buf[512];
    switch (rec.type()) {
        case rec::LABEL_CELL: text = label_text(rec.data()); break;
        case rec::INTEGER_CELL:
            // At least one digit, so that a zero is not written as a blank field.
            std::snprintf(buf, sizeof buf, "%*.*d", int(w), std::max(d, 1), int(get_i16(data + 5)));
            text = buf;
            number = true;
            break;
        case rec::NUMBER_CELL:
        case rec::FORMULA_CELL: {
            const double v = get_f64(data + 5);
            // Leaves text empty, so a special value becomes a blank field.
            if (WorkingValue::from_double(v).special() != Special::None) break;
            std::snprintf(buf, sizeof buf, "%*.*f", int(w), d, v);
            text = buf;
            number = true;
            break;
        }
        default: break;
    }
    if (number && text.size() > w) {
        // Cutting the decimals keeps the value; cutting whole digits would
        // write another number: fill the field as the worksheet shows a
        // number too wide for its column.
        const std::size_t point = text.find('.');
        // With a width of 5 and two decimals, 1234.567 prints as "1234.57"; its point is at 4, so
        // it is cut to "1234." below. 123456.7 has its point at 6 and becomes "*****".
        if ((point == std::string::npos ? text.size() : point) > w) {
            text.assign(w, '*');
            ++too_wide_;
        }
    }
    if (text.size() > w) text.resize(w);
    const auto at = buffer_.begin() + offsets_[static_cast<std::size_t>(k)];
    // Blanks the field first because a second cell for the same place may be shorter than the one
    // it replaces.
    std::fill(at, at + static_cast<std::ptrdiff_t>(w), ' ');
    std::copy(text.begin(), text.end(), at);
}

// Order matters: the remaining records, then the end mark, then the final header over the first
// one. A fixed range gets a record for each row left up to r2_, blank where no cell came; an open
// one writes its buffer only if it holds something.
bool TableWriter::finish() {
    if (!header_complete_) {
        incomplete_header();
        return false;
    }
    if (multi_row()) {
        for (; buffer_row_ <= r2_; ++buffer_row_)
            if (emit() == Step::Stop) return false;
    } else if (!buffer_blank()) {
        if (emit() == Step::Stop) return false;
    }
    // A table with no records may not have written a header yet, and the end mark must follow one.
    if (!ensure_header()) return false;
    const std::uint8_t end = dbase::kFileEnd;
    if (!out_.put(&end, 1) || !out_.flush()) {
        msg_.line(kWriteError);
        return false;
    }
    dbase::Head head;
    head.version = dbase::kVersion;
    head.records = records_;
    head.month = static_cast<std::uint8_t>(today_.month);
    head.day = static_cast<std::uint8_t>(today_.day);
    // 2024 is stored as 124; dbase_date keeps the difference within a byte.
    head.year = static_cast<std::uint8_t>(today_.year - 1900);
    head.record_length = static_cast<std::uint16_t>(record_length_);
    const auto bytes = dbase::encode_header(head, fields_, fields());
    if (!out_.write_at(0, bytes.data(), bytes.size())) {
        msg_.line("error writing header");
        return false;
    }
    if (too_wide_)
        msg_.line(format_text("%u numbers too wide for their fields were written as asterisks", too_wide_));
    return true;
}

// addr is the offset in the record head of the two bytes that could not be read: 0 for the type, 2
// for the length.
void status_line(Messages& msg, std::uint64_t pos, unsigned addr) {
    msg.line(format_text("status:%d  pos:%08llx  addr:%04x  size:%u", 1, static_cast<unsigned long long>(pos),
                         addr, 2u));
}

int convert(ByteReader& in, Output& out, const std::optional<std::string>& range_name, DbaseDate today,
            Messages& msg) {
    TableWriter table(out, range_name, today, msg);
    RecordReader rec(in);
    for (;;) {
        switch (rec.read_head()) {
            case RecordReader::Status::EndInType:
                msg.line("error reading record type");
                status_line(msg, rec.record_start(), 0);
                return kFailed;
            case RecordReader::Status::EndInLength:
                msg.line("error reading record length");
                status_line(msg, rec.record_start(), 2);
                return kFailed;
            default: break;
        }
        try {
            if (rec.read_data() != RecordReader::Status::Ok) {
                msg.line("error reading record data");
                return kFailed;
            }
        } catch (const std::bad_alloc&) {
            msg.line("out of memory for worksheet record");
            msg.line(format_text("size:%u", unsigned(rec.length())));
            return kFailed;
        }
        const Step step = table.record(rec);
        if (step == Step::Stop) return kFailed;
        if (step == Step::TableEnds) break;
    }
    if (!table.finish()) return kFailed;
    return table.warned() ? kFailed : kConverted;
}

}  // namespace

std::optional<DbaseDate> parse_date_text(std::string_view t) {
    const std::optional<CalendarDate> d = parse_iso_date(t);
    if (!d) return std::nullopt;
    return dbase_date(*d);
}

std::optional<DbaseDate> dbase_date(const CalendarDate& d) {
    // The header keeps the year as a byte above 1900.
    if (d.year < 1900 || d.year > 2155) return std::nullopt;
    return DbaseDate{d.year, d.month, d.day};
}

std::optional<KetrinCommand> parse_ketrin_arguments(const std::vector<std::string>& args, Messages& msg) {
    if (args.empty()) {
        msg.line("ketrin <inputfile> [<outputfile>] [<rangename>]");
        return std::nullopt;
    }
    KetrinCommand cmd;
    cmd.input = with_default_extension(args[0], "WKS");
    // An output name that was given keeps its own extension; one made from the input has it
    // replaced, so "sales.wks" gives "sales.DBF".
    cmd.output = args.size() > 1 ? with_default_extension(args[1], "DBF") : with_forced_extension(args[0], "DBF");
    if (args.size() > 2) {
        std::string name = args[2];
        for (char& ch : name) ch = ascii_upper(ch);
        cmd.range_name = name;
    }
    return cmd;
}

int worksheet_to_dbase(ByteReader& in, Output& out, const std::optional<std::string>& range_name,
                       DbaseDate today, Messages& msg) {
    const int status = convert(in, out, range_name, today, msg);
    out.flush();   // a run that stops leaves what it wrote
    return status;
}

int run_ketrin(const std::vector<std::string>& args, DbaseDate today, Messages& msg) {
    const auto cmd = parse_ketrin_arguments(args, msg);
    if (!cmd) return kUsage;
    return run_translator(cmd->input, cmd->output, kFileMessages, msg, [&](ByteReader& in, Output& out) {
        return worksheet_to_dbase(in, out, cmd->range_name, today, msg);
    });
}

}  // namespace zel::translators
