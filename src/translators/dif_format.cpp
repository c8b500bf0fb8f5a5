/*
 * Splits DIF input into lines, interprets them, and writes the same format. A reader takes lines
 * from DifLineReader, splits the numeric line with dif_pair, strips the quotes of the string line
 * with dif_unquote, and gives type and text to dif_item to learn what the item means. DifWriter
 * keeps no state beyond its sink, so the caller must call header first, begin_tuple before each
 * tuple's values, and end last.
 */
#include "translators/dif_format.h"

#include <cstdio>

#include "sheet/number.h"
#include "translators/decimal_text.h"
#include "translators/worksheet_cells.h"

namespace zel::translators {

namespace {

constexpr int kCtrlZ = 0x1A;
constexpr std::size_t kNumberTextMax = 80;

struct TopicName {
    std::string_view name;
    DifTopic topic;
};
constexpr TopicName kTopics[] = {
    {"TABLE", DifTopic::Table},
    {"VECTORS", DifTopic::Vectors},
    {"TUPLES", DifTopic::Tuples},
    {"DATA", DifTopic::Data},
};

struct Indicator {
    std::int64_t type;
    std::string_view text;
    DifItem item;
};
constexpr Indicator kIndicators[] = {
    {-1, "BOT", DifItem::BeginTuple},
    {-1, "EOD", DifItem::EndOfData},
    {0, "V", DifItem::Number},
    {0, "NA", DifItem::Na},
    {0, "ERROR", DifItem::Err},
};

}  // namespace

bool DifLineReader::next(std::string& line) {
    line.clear();
    cut_ = false;
    bool any = false;
    const auto keep = [&](char ch) {
        if (line.size() < kLineKept)
            line.push_back(ch);
        else
            cut_ = true;
    };
    for (;;) {
        // Peeking leaves a Ctrl-Z unread, and ended_ makes every later call report the end without
        // touching the input again.
        const int c = ended_ ? -1 : in_.peek();
        if (c < 0 || c == kCtrlZ) {
            ended_ = true;
            // A last line without a line feed is still returned; an empty line also counts, since
            // its line feed sets `any`.
            if (!any) return false;
            break;
        }
        any = true;
        if (c == '\n') {
            in_.get();
            break;
        }
        if (c == '\r') {
            in_.get();
            // The byte after the carriage return is only peeked at, so in CR CR LF the first is
            // kept as text and the second goes with the line feed.
            if (in_.peek() == '\n') {
                in_.get();
                break;
            }
            // A carriage return that ends no line is a character of it.
            keep('\r');
            continue;
        }
        in_.get();
        keep(static_cast<char>(c));
    }
    ++lines_;
    return true;
}

std::string dif_unquote(std::string_view line, bool cut) {
    if (line.empty() || line[0] != '"') return std::string(line);
    std::string text;
    // For "a""b" in quotes the doubled pair adds one quote and is stepped over, giving a"b; the
    // next lone quote ends the value.
    for (std::size_t i = 1; i < line.size(); ++i) {
        if (line[i] != '"') {
            text.push_back(line[i]);
        } else if (i + 1 < line.size() && line[i + 1] == '"') {
            text.push_back('"');
            ++i;
        } else {
            return text;   // the closing quote; what follows it is no part of the value
        }
    }
    return cut ? text : std::string(line);
}

DifTopic dif_topic(std::string_view first_line) {
    const std::string name = dif_unquote(first_line);
    for (const TopicName& t : kTopics)
        if (t.name == name) return t.topic;
    return DifTopic::Unknown;
}

DifPair dif_pair(std::string_view line) {
    DifPair p{DifPair::Ok, 0, {}};
    const auto first = leading_integer(skip_blanks(line));
    if (!first) {
        p.status = DifPair::NotNumeric;
        return p;
    }
    p.first = first->value;
    const std::size_t comma = line.find(',');
    if (comma == std::string_view::npos) {
        p.status = DifPair::NoComma;
        return p;
    }
    // This view points into the caller's line, so the pair must not be used once that line is read
    // over.
    p.second = skip_blanks(line.substr(comma + 1));
    return p;
}

DifItem dif_item(std::int64_t type, std::string_view text) {
    // The exact pairs come first; only a type 0 or 1 that matches none of them falls to the
    // general cases below. The text is compared with its case.
    for (const Indicator& i : kIndicators)
        if (i.type == type && i.text == text) return i.item;
    if (type == 0) return DifItem::NoValue;
    if (type == 1) return DifItem::String;
    return DifItem::Ignored;
}

double dif_number(std::string_view text) {
    // The cut comes before the parsing, so digits or an exponent beyond the 80th character have no
    // effect on the value.
    if (text.size() > kNumberTextMax) text = text.substr(0, kNumberTextMax);
    return leading_decimal(text).value_or(0.0);
}

void DifWriter::line(std::string_view text) {
    out_.write(reinterpret_cast<const std::uint8_t*>(text.data()), text.size());
    static constexpr std::uint8_t kEnd[2] = {'\r', '\n'};
    out_.write(kEnd, 2);
}

void DifWriter::item(std::string_view first, std::string_view second) {
    line(first);
    line(second);
}

void DifWriter::header(long vectors, long tuples) {
    item("TABLE", "0,1");
    line("\"\"");
    item("VECTORS", "0," + std::to_string(vectors));
    line("\"\"");
    item("TUPLES", "0," + std::to_string(tuples));
    line("\"\"");
    item("DATA", "0,0");
    line("\"\"");
}

void DifWriter::begin_tuple() { item("-1,0", "BOT"); }

void DifWriter::empty_cell() { item("1,0", "\"\""); }

void DifWriter::integer(long value) { item("0," + std::to_string(value), "V"); }

void DifWriter::number(double value) {
    // ERR and NA travel as doubles, so they must be picked out before snprintf would print them as
    // ordinary numbers.
    switch (WorkingValue::from_double(value).special()) {
        case Special::Err: item("0,0", "ERROR"); return;
        case Special::Na: item("0,0", "NA"); return;
        case Special::None: break;
    }
    char text[64];
    // Sixteen significant digits in a fixed form: 0.5 becomes 0,5.000000000000000e-01, well within
    // the buffer.
    std::snprintf(text, sizeof text, "0,%.15e", value);
    item(text, "V");
}

void DifWriter::label(std::string_view text) {
    std::string quoted;
    quoted.reserve(text.size() + 2);
    quoted += '"';
    for (const char ch : text) {
        if (ch == '"') quoted += '"';
        quoted += ch;
    }
    quoted += '"';
    item("1,0", quoted);
}

void DifWriter::end() {
    item("-1,0", "EOD");
    static constexpr std::uint8_t kZeros[127] = {};
    out_.write(kZeros, sizeof kZeros);
}

}  // namespace zel::translators
