/*
 * Reads a database header, then copies each record in use into one worksheet row. run_lumbra
 * passes run_translator two steps that share one table: read_dbase_header fills it and refuses a
 * header whose fields overrun the record, and dbase_to_worksheet relies on that check when it
 * slices records by field offset. write_field picks the kind of cell from the field's type. Input
 * errors are reported at once, while a failed write stops the copying and is reported at the end.
 */
#include "translators/lumbra.h"

#include <algorithm>

#include "formula/opcode_table.h"
#include "sheet/cell_types.h"
#include "translators/decimal_text.h"
#include "translators/file_names.h"
#include "translators/translator_run.h"
#include "translators/worksheet_cells.h"

namespace zel::translators {

namespace {

constexpr const char* kUsageText[] = {
    "lumbra <input> [<output>]",
    "    <input> file extension defaults to \".DBF\"",
    "    <output> is optional output file name",
    "         if not specified, is input file name",
    "         with extension forced to \".WKS\"",
};

constexpr const char* kWriteError = "error writing output file";
constexpr FileMessages kFileMessages = {
    "can't open input file: \"%s\"",
    "input and output are the same file: \"%s\"",
    "can't open output file: \"%s\"",
    kWriteError,
    "output file: \"%s\" exists; to replace it, give \"%s\" as the output file",
};

constexpr std::uint8_t kLabelFormat = fmt::kDefault;
constexpr char kLabelPrefix = kPrefixLeft;
constexpr std::uint8_t kWidestColumn = 72;     // the widest column the worksheet allows
// A truth value is stored as a formula cell: this code, and beside it the value 1 or 0 that
// write_field passes.
constexpr std::uint8_t kTrueCode[] = {op::True, op::End};
constexpr std::uint8_t kFalseCode[] = {op::False, op::End};

// Three decimals give Fixed with 3 digits; from 16 up the count is not passed to Fixed and the
// number gets the General format.
std::uint8_t format_of(const dbase::Field& f) {
    if (f.type != 'N') return fmt::kDefault;
    if (f.decimals < 16) return fmt::cell_format(fmt::Fixed, f.decimals);
    return fmt::cell_format(fmt::Special, fmt::General);
}

void write_field(Output& out, const dbase::Field& f, std::uint8_t format, int col, int row,
                 std::string_view text) {
    switch (f.type) {
        case 'C': {
            // Fields are padded with blanks, which are cut here. A field of blanks alone still
            // gives an empty label, unlike a blank number, which gives no cell.
            const std::size_t end = text.find_last_not_of(' ');
            write_label_cell(out, kLabelFormat, col, row, kLabelPrefix,
                             end == std::string_view::npos ? std::string_view{} : text.substr(0, end + 1));
            break;
        }
        case 'N': {
            if (text.find_first_not_of(' ') == std::string_view::npos) break;
            if (const auto v = leading_decimal(skip_blanks(text))) write_number_cell(out, format, col, row, *v);
            break;
        }
        case 'L': {
            const char ch = text.empty() ? '\0' : text[0];
            if (ch == 'T' || ch == 't') write_formula_cell(out, kLabelFormat, col, row, 1.0, kTrueCode);
            if (ch == 'F' || ch == 'f') write_formula_cell(out, kLabelFormat, col, row, 0.0, kFalseCode);
            break;
        }
        default: break;
    }
}

}  // namespace

std::optional<DbaseTable> read_dbase_header(ByteReader& in, Messages& msg) {
    std::uint8_t head[dbase::kHeadSize];
    if (in.read(head, sizeof head) != sizeof head) {
        msg.line("error reading header");
        return std::nullopt;
    }
    DbaseTable t;
    t.head = dbase::get_head(head);
    if (t.head.version != dbase::kVersion) {
        msg.line("not a dBASE-II database file");
        return std::nullopt;
    }
    std::array<std::uint8_t, dbase::kFieldsSize> desc;
    if (in.read(desc.data(), desc.size()) != desc.size()) {
        msg.line("error reading header");
        return std::nullopt;
    }
    std::uint8_t unused;
    // Steps over the byte after the descriptors, so the next read starts at the first record.
    in.read(&unused, 1);
    t.field_count = dbase::count_fields(desc);
    // Counts from 1 for the mark byte at the start of a record. Fields of 10 and 5 need 16 bytes:
    // a record length of 16 or more passes, 15 is refused. Since the sum is at least 1, a length
    // of 0 is refused too, so record[0] exists later.
    std::size_t length = 1;
    for (int i = 0; i < t.field_count; ++i) {
        t.fields[static_cast<std::size_t>(i)] = dbase::get_field(desc.data() + static_cast<std::size_t>(i) * dbase::kFieldSize);
        length += t.fields[static_cast<std::size_t>(i)].length;
    }
    if (length > t.head.record_length) {
        msg.line(format_text("damaged header: the fields need %zu bytes, the records have %u", length,
                             unsigned(t.head.record_length)));
        return std::nullopt;
    }
    return t;
}

Outcome dbase_to_worksheet(ByteReader& in, const DbaseTable& t, Output& out, Messages& msg) {
    const int n = t.field_count;
    write_file_begin(out);
    // Row 0 holds the names, so the last row equals the record count, held to the worksheet's last
    // row. Records not in use are counted as well, so the range may reach below the last row
    // filled.
    write_active_range(out, 0, 0, n - 1, std::min<int>(t.head.records, kRows - 1));
    for (int i = 0; i < n; ++i)
        write_column_width(out, i, std::min(t.fields[static_cast<std::size_t>(i)].length, kWidestColumn));
    for (int i = 0; i < n; ++i)
        write_label_cell(out, kLabelFormat, i, 0, kLabelPrefix, t.fields[static_cast<std::size_t>(i)].name_text());

    std::array<std::uint8_t, dbase::kMaxFields> formats{};
    std::array<std::size_t, dbase::kMaxFields> offsets{};
    // Adds up the same way as the length check in read_dbase_header, so each slice ends inside the
    // record.
    std::size_t offset = 1;
    for (std::size_t i = 0; i < static_cast<std::size_t>(n); ++i) {
        formats[i] = format_of(t.fields[i]);
        offsets[i] = offset;
        offset += t.fields[i].length;
    }

    Outcome outcome = Outcome::Converted;
    std::vector<std::uint8_t> record(t.head.record_length);
    int row = 0;
    for (unsigned i = 0; i < t.head.records; ++i) {
        if (!out.ok()) break;
        if (in.read(record.data(), record.size()) != record.size()) {
            msg.line("error reading input");
            outcome = Outcome::Failed;   // the file ends early: its table is not all there
            break;
        }
        if (record[0] != dbase::kLive) continue;
        // The row moves on only for a record in use, so skipped ones leave no gaps. With the names
        // in row 0, kRows - 1 records fit.
        if (++row >= kRows) {
            msg.line("too many records");
            outcome = Outcome::Reported;   // the worksheet is full: the rows it holds stay
            break;
        }
        const char* text = reinterpret_cast<const char*>(record.data());
        for (std::size_t k = 0; k < static_cast<std::size_t>(n); ++k)
            write_field(out, t.fields[k], formats[k], int(k), row,
                        std::string_view(text + offsets[k], t.fields[k].length));
    }
    // Written after a short or overfull input too, so the rows already copied form a closed file.
    if (out.ok()) write_file_end(out);
    if (!out.flush()) {
        msg.line(kWriteError);
        return Outcome::Failed;
    }
    return outcome;
}

std::optional<LumbraCommand> parse_lumbra_arguments(const std::vector<std::string>& args, Messages& msg) {
    if (args.empty()) {
        for (const char* line : kUsageText) msg.line(line);
        return std::nullopt;
    }
    LumbraCommand cmd;
    cmd.input = with_default_extension(args[0], "DBF");
    cmd.output = args.size() > 1 ? output_name(with_default_extension(args[1], "WKS"), args[1])
                                 : output_name(with_forced_extension(args[0], "WKS"), {});
    return cmd;
}

int run_lumbra(const std::vector<std::string>& args, Messages& msg) {
    const auto cmd = parse_lumbra_arguments(args, msg);
    if (!cmd) return kUsage;
    // The header is read, and a damaged one told, before the output is made.
    std::optional<DbaseTable> table;
    // The second callback has to run first and succeed: it fills table, which the first one
    // dereferences.
    return run_translator(
        cmd->input, cmd->output, kFileMessages, msg,
        [&](ByteReader& in, Output& out) { return dbase_to_worksheet(in, *table, out, msg); },
        [&](ByteReader& in) {
            table = read_dbase_header(in, msg);
            return table.has_value();
        });
}

}  // namespace zel::translators
