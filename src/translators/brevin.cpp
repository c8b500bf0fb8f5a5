/*
 * Converts a VisiCalc file, line by line, into a worksheet file. Each line starting with ">" names
 * a cell, followed by optional "/" commands and then a label, number or formula; LineConverter
 * parses it and writes at most one cell record to the output. Lines are independent: the address,
 * format and label prefix are set afresh for each. Problems in the input go to the report and
 * conversion carries on, but they turn the final result into a failure. The begin and end records
 * are written around the cells by visicalc_to_worksheet.
 */
#include "translators/brevin.h"

#include <new>
#include <optional>
#include <string_view>

#include "base/ascii.h"
#include "sheet/cell_types.h"
#include "translators/translator_run.h"
#include "translators/visicalc_formula.h"
#include "translators/visicalc_lines.h"
#include "translators/worksheet_cells.h"

namespace zel::translators {

namespace {

constexpr const char* kWriteError = "Error writing worksheet file";
constexpr FileMessages kFileMessages = {
    "Cannot find VisiCalc file: %s",
    "VisiCalc file and worksheet file are the same file: %s",
    "Cannot create worksheet file: %s",
    kWriteError,
};

// What a letter after "/F" sets.
struct FormatLetter {
    char letter;
    bool is_prefix;        // sets the label prefix, else the format byte
    std::uint8_t value;
};
constexpr FormatLetter kFormatLetters[] = {
    {'G', false, fmt::cell_format(fmt::Special, fmt::General)},
    {'I', false, fmt::cell_format(fmt::Fixed, 0)},
    {'$', false, fmt::cell_format(fmt::Currency, 2)},
    {'*', false, fmt::cell_format(fmt::Special, fmt::PlusMinus)},
    {'E', false, fmt::cell_format(fmt::Scientific, 5)},
    {'L', true, kPrefixLeft},    // left-aligned labels
    {'R', true, kPrefixRight},   // right-aligned labels
};

// The cell's address as the spreadsheet names it: column letters, row number.
std::string cell_name(int col, int row) {
    // Column 27, row 0 gives "AB1": 27 / 26 - 1 = 0 is "A", 27 % 26 = 1 is "B", and the row is
    // counted from 1.
    std::string s;
    if (col >= 26) s += static_cast<char>('A' + col / 26 - 1);
    s += static_cast<char>('A' + col % 26);
    s += std::to_string(row + 1);
    return s;
}

// The line as it is echoed: control characters other than a tab shown as "?".
std::string shown(std::string_view line) {
    std::string s(line);
    for (char& c : s) {
        // Without the cast, bytes above 127 would be negative where char is signed, and would be
        // replaced as control characters.
        const auto b = static_cast<unsigned char>(c);
        if ((b < 32 && b != '\t') || b == 127) c = '?';
    }
    return s;
}

class LineConverter {
public:
    LineConverter(ByteSink& out, Messages& report) : out_(out), report_(report) {}

    void convert(std::string_view line);
    bool reported() const { return reported_; }

private:
    // The address after ">" and the position after its ":".
    bool read_address(std::string_view line, std::size_t& pos);
    void contents(std::string_view text);
    void value(std::string_view text);
    void message(std::string_view text) {
        report_.line(text);
        reported_ = true;
    }

    ByteSink& out_;
    Messages& report_;
    VisicalcCompiler compiler_;
    // Set by message() and not cleared between lines, so one bad line decides the result of the
    // whole run.
    bool reported_ = false;
    // The cell of the line being converted, and its attributes.
    int col_ = 0, row_ = 0;
    std::uint8_t format_ = fmt::kDefault;
    char prefix_ = kPrefixLeft;
};

// Fills col_ and row_ only when the whole address is valid. For ">AB12:" the letters give 26 * (0
// + 1) + 1 = 27 and the row becomes 11, both counted from 0; pos then points just after the colon.
bool LineConverter::read_address(std::string_view line, std::size_t& pos) {
    std::size_t i = 1;
    if (i >= line.size() || !is_ascii_letter(line[i])) return false;
    int col = ascii_letter_index(line[i++]);
    if (i < line.size() && is_ascii_letter(line[i])) col = 26 * (col + 1) + ascii_letter_index(line[i++]);
    int row = 0;
    std::size_t digits = 0;
    // Once row exceeds kRows, further digits are passed over without being added, so a long number
    // cannot overflow; the range check below then rejects it.
    for (; i < line.size() && is_ascii_digit(line[i]); ++i, ++digits)
        if (row <= kRows) row = row * 10 + (line[i] - '0');
    if (digits == 0 || i >= line.size() || line[i] != ':') return false;
    if (col >= kColumns || row < 1 || row > kRows) return false;   // no such cell in a worksheet
    col_ = col;
    row_ = row - 1;
    pos = i + 1;
    return true;
}

void LineConverter::convert(std::string_view line) {
    if (line.empty() || line[0] != '>') return;
    std::size_t pos = 0;
    if (!read_address(line, pos)) {
        message("Unrecognized input line");
        message("  " + shown(line));
        return;
    }
    format_ = fmt::kDefault;
    prefix_ = kPrefixLeft;
    contents(line.substr(pos));
}

void LineConverter::contents(std::string_view text) {
    std::size_t i = 0;
    // Format commands may follow one another. The last one of each kind wins, as the prefix and
    // the format byte are kept separately.
    while (i < text.size() && text[i] == '/') {
        if (i + 1 < text.size() && text[i + 1] == 'F') {
            if (i + 2 >= text.size()) {
                message("Unrecognized format");   // and nothing is left to convert
                return;
            }
            const char letter = text[i + 2];
            i += 3;
            const FormatLetter* found = nullptr;
            for (const FormatLetter& f : kFormatLetters)
                if (f.letter == letter) found = &f;
            if (!found) {
                // The letter has already been skipped, so the rest of the line is still converted
                // with the attributes set so far.
                message("Unrecognized format");
            } else if (found->is_prefix) {
                prefix_ = static_cast<char>(found->value);
            } else {
                format_ = found->value;
            }
            continue;
        }
        if (i + 1 < text.size() && text[i + 1] == '-') {
            // Everything after "/-" becomes the text of a repeating label, so nothing on the line
            // is left to parse. The label prefix chosen by "/FL" or "/FR" does not apply here.
            write_label_cell(out_, format_, col_, row_, kPrefixRepeat, text.substr(i + 2));
        }
        return;   // "/" and anything else: no cell
    }
    const std::string_view rest = text.substr(i);
    if (!rest.empty() && rest[0] == '"') {
        write_label_cell(out_, format_, col_, row_, prefix_, rest.substr(1));
    } else if (!rest.empty() && rest[0] == 'z') {
        // The blank cell still carries the format; any text after the "z" is ignored.
        write_blank_cell(out_, format_, col_, row_);
    } else if (!rest.empty() && rest[0] == '+') {
        value(rest.substr(1));
    } else {
        // An empty rest also comes here, for example when a line holds only format commands.
        value(rest);
    }
}

void LineConverter::value(std::string_view text) {
    // Numbers are tried first, so a plain constant becomes a number cell and not a formula.
    if (const auto number = compiler_.number(text)) {
        write_number_cell(out_, format_, col_, row_, *number);
        return;
    }
    const CellAddr cell{static_cast<std::uint16_t>(col_), static_cast<std::uint16_t>(row_)};
    if (compiler_.compile(text, cell)) {
        // Nothing is calculated here; 0.0 is stored as the formula's value.
        write_formula_cell(out_, format_, col_, row_, 0.0, compiler_.code());
        return;
    }
    message("Formula error at " + cell_name(col_, row_));
    // The text is kept as a label in the same cell, so a formula that does not compile is still
    // readable in the worksheet.
    write_label_cell(out_, format_, col_, row_, prefix_, text);
}

}  // namespace

int visicalc_to_worksheet(ByteReader& in, Output& out, Messages& report, Messages& err) {
    VisicalcLineReader lines(in);
    LineConverter converter(out, report);
    std::string line;
    try {
        write_file_begin(out);
        while (out.ok() && lines.next(line)) converter.convert(line);
        // The end record is left out after a write error; the flush below then decides what is
        // reported.
        if (out.ok()) write_file_end(out);
    } catch (const std::bad_alloc&) {
        err.line("Out of memory");
        return kFailed;
    }
    if (!out.flush()) {
        err.line(kWriteError);
        return kFailed;
    }
    // A reported problem gives kFailed even though the output was written through to its end
    // record.
    return converter.reported() ? kFailed : kConverted;
}

int run_brevin(const std::vector<std::string>& args, Messages& report, Messages& err) {
    if (args.size() != 2) {
        err.line("Wrong number of arguments");
        err.line("brevin input output");
        return kUsage;
    }
    // The lambda passes on report and err, since run_translator hands it only the opened input and
    // output.
    return run_translator(args[0], args[1], kFileMessages, err,
                          [&](ByteReader& in, Output& out) { return visicalc_to_worksheet(in, out, report, err); });
}

}  // namespace zel::translators
