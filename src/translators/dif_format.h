#pragma once
// The DIF text format, read by dorval and written by sapnor.
//
// A DIF file is lines of text: a header of three-line items (topic; vector
// number and numeric value; string value) ended by the DATA item, then
// two-line data items (type indicator and numeric value; string value): BOT
// starts a tuple, EOD ends the data.
#include <cstdint>
#include <string>
#include <string_view>

#include "files/byte_stream.h"
#include "translators/translator_io.h"

namespace zel::translators {

// Reads lines: a line feed ends a line and a carriage return just before it
// is dropped; a Ctrl-Z byte ends the file. A line of any length is read
// whole; of a very long one only the first kLineKept characters are kept
// (far more than any cell or number takes).
class DifLineReader {
public:
    static constexpr std::size_t kLineKept = 4096;
    explicit DifLineReader(ByteReader& in) : in_(in) {}
    // Reads the next line; false at the end of the file.
    bool next(std::string& line);
    // Whether the line read last was longer than what was kept of it.
    bool cut() const { return cut_; }
    std::uint64_t lines_read() const { return lines_; }

private:
    ByteReader& in_;
    std::uint64_t lines_ = 0;
    bool ended_ = false;
    bool cut_ = false;
};

// A string value: when the line starts with a double quote, what lies
// between it and the next single double quote, each doubled double quote
// in it standing for one; without a closing quote, the whole line (or,
// when the line was `cut`, all of it after the opening quote).
std::string dif_unquote(std::string_view line, bool cut = false);

enum class DifTopic { Unknown, Table, Vectors, Tuples, Data };
// The topic named by a header item's first line (quotes removed, exact case).
DifTopic dif_topic(std::string_view first_line);

// The "number, number" line of an item: the leading integer, a comma, and
// the text after the comma with its leading blanks removed.
struct DifPair {
    enum Status { Ok, NotNumeric, NoComma } status;
    std::int64_t first = 0;
    std::string_view second;
};
DifPair dif_pair(std::string_view line);

// What a data item means.
enum class DifItem {
    BeginTuple,   // -1 BOT
    EndOfData,    // -1 EOD
    Number,       // 0 V: the numeric value
    Err,          // 0 ERROR
    Na,           // 0 NA
    NoValue,      // 0 with another indicator: a value the worksheet cannot hold
    String,       // 1: the string value
    Ignored,      // any other type, and -1 with another text
};
DifItem dif_item(std::int64_t type, std::string_view text);

// The numeric value of a data item (the text after its comma): the decimal
// number it starts with, of at most 80 characters; 0 when it starts with none.
double dif_number(std::string_view text);

// Writes DIF text; every line ends with a carriage return and a line feed.
// A double quote inside a label is written doubled.
class DifWriter {
public:
    explicit DifWriter(ByteSink& out) : out_(out) {}
    void header(long vectors, long tuples);
    void begin_tuple();
    void empty_cell();
    void integer(long value);
    void number(double value);   // ERR and NA as their indicators
    void label(std::string_view text);
    // The end item and the 127 zero bytes after it.
    void end();

private:
    void line(std::string_view text);
    void item(std::string_view first, std::string_view second);
    ByteSink& out_;
};

}  // namespace zel::translators
