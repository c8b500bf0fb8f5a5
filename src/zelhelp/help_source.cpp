/*
 * Reads help sources and turns them into a book of numbered screens. Each file goes through the
 * name check and the text parser on its own; only when all are parsed are links and same-as
 * targets resolved, since they may point to any file. Problems are collected in one shared list
 * and the work goes on after each, so one run can report many. The book that comes back is fit for
 * encoding only if that list is empty.
 */
#include "zelhelp/help_source.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <set>

#include "base/ascii.h"

namespace zel {

namespace {

constexpr std::string_view kComment = ";;";
constexpr std::string_view kSameAs = "same-as";
constexpr int kNumberMax = 0xFFFE;  // 0xFFFF names no screen

std::string trim(std::string_view s) {
    while (!s.empty() && s.front() == ' ') s.remove_prefix(1);
    while (!s.empty() && s.back() == ' ') s.remove_suffix(1);
    return std::string(s);
}

std::string hex_byte(unsigned char c) {
    const char* digits = "0123456789ABCDEF";
    return std::string("0x") + digits[c >> 4] + digits[c & 15];
}

// A target written as a number: its value; -1 when it is not all digits.
int target_number(const std::string& t) {
    // Five digits at most keep the value within 99999, far from overflow. Longer strings of digits
    // give -1 and are then looked up as names.
    if (t.empty() || t.size() > 5) return -1;
    int n = 0;
    for (char c : t) {
        if (!is_ascii_digit(c)) return -1;
        n = n * 10 + (c - '0');
    }
    return n;
}

}  // namespace

std::string HelpProblem::text() const {
    return line > 0 ? file + ":" + std::to_string(line) + ": " + message : file + ": " + message;
}

// "007-keys.txt" gives 7 and "keys", "12.txt" gives 12 and an empty name, while "12-.txt" and
// "12keys.txt" are refused. Leading zeros count towards the five digits. The two results are set
// only on success.
bool parse_source_name(const std::string& file_name, int& number, std::string& name) {
    constexpr std::string_view kExt = ".txt";
    if (file_name.size() <= kExt.size() || file_name.compare(file_name.size() - kExt.size(), kExt.size(), kExt) != 0)
        return false;
    const std::string stem = file_name.substr(0, file_name.size() - kExt.size());
    std::size_t digits = 0;
    while (digits < stem.size() && is_ascii_digit(stem[digits])) ++digits;
    if (digits == 0 || digits > 5) return false;
    const int n = target_number(stem.substr(0, digits));
    if (n < 0 || n > kNumberMax) return false;
    std::string rest = stem.substr(digits);
    if (!rest.empty()) {
        if (rest.size() < 2 || rest[0] != '-') return false;
        rest.erase(0, 1);
        for (char c : rest)
            if (!(is_ascii_digit(c) || (c >= 'a' && c <= 'z') || c == '-')) return false;
    }
    number = n;
    name = rest;
    return true;
}

// Builds the shown lines and the topics in one pass, then checks the sizes of the whole screen. A
// faulty line is reported once and still kept as far as it was read, so later lines hold their
// places. The screen's number and name are left for the caller to set.
HelpSource parse_help_source(const std::string& file, const std::string& text, std::vector<HelpProblem>& problems,
                             int width, int height) {
    HelpSource src;
    src.file = file;
    auto problem = [&](int line, std::string message) { problems.push_back({file, line, std::move(message)}); };

    std::vector<int> source_line;  // the file's line of each shown line
    std::size_t start = 0;
    int number = 0;
    while (start < text.size()) {
        std::size_t end = text.find('\n', start);
        // The last line may lack its newline, and a newline at the very end starts no further
        // line.
        if (end == std::string::npos) end = text.size();
        std::string_view raw(text.data() + start, end - start);
        start = end + 1;
        ++number;
        // Lines ending in CR LF are accepted; a CR anywhere else is reported as not printable.
        if (!raw.empty() && raw.back() == '\r') raw.remove_suffix(1);

        if (raw.substr(0, kComment.size()) == kComment) {
            std::string_view rest = raw.substr(kComment.size());
            // The word has to follow ";;" directly: ";; same-as 5" is a plain comment. Comment
            // lines add nothing to the shown lines but still count in the file's numbering.
            if (rest.substr(0, kSameAs.size()) == kSameAs) {
                const std::string target = trim(rest.substr(kSameAs.size()));
                if (target.empty())
                    problem(number, "same-as names no screen");
                else if (src.same_as)
                    problem(number, "a second same-as");
                else {
                    src.same_as = target;
                    src.same_as_line = number;
                }
            }
            continue;
        }

        std::string shown;
        std::size_t topic_end = 0;  // trailing blanks are dropped only after the last topic
        bool bad = false;
        for (std::size_t i = 0; i < raw.size() && !bad;) {
            const unsigned char c = static_cast<unsigned char>(raw[i]);
            if (c == '\t') {
                problem(number, "a tab character: use blanks");
                bad = true;
            } else if (c < 32 || c > 126) {
                problem(number, "byte " + hex_byte(c) + " is not printable ASCII");
                bad = true;
            } else if (raw.substr(i, 2) == "[[") {
                const std::size_t close = raw.find("]]", i + 2);
                if (close == std::string_view::npos) {
                    problem(number, "[[ without ]] on the same line");
                    bad = true;
                    break;
                }
                const std::string_view inner = raw.substr(i + 2, close - i - 2);
                // The first bar divides the topic, so the shown text cannot hold a '|'.
                const std::size_t bar = inner.find('|');
                if (bar == std::string_view::npos) {
                    problem(number, "a topic needs a target: [[shown text|target]]");
                    bad = true;
                    break;
                }
                const std::string_view label = inner.substr(0, bar);
                const std::string target = trim(inner.substr(bar + 1));
                if (label.empty() || target.empty()) {
                    problem(number, "a topic needs shown text and a target: [[shown text|target]]");
                    bad = true;
                    break;
                }
                for (char ch : label)
                    if (static_cast<unsigned char>(ch) < 32 || static_cast<unsigned char>(ch) > 126 || ch == '[') {
                        problem(number, "a topic's shown text holds only printable ASCII and no [");
                        bad = true;
                        break;
                    }
                if (bad) break;
                // Taken before the label is added, so the current length is the topic's column.
                // "See [[Keys|12]] now" gives column 4 and width 4, and the line shows as "See
                // Keys now". Lines and columns count from 0.
                src.topics.push_back({static_cast<int>(source_line.size()), static_cast<int>(shown.size()),
                                      static_cast<int>(label.size()), target, number});
                shown += label;
                // Blanks inside a label stay even at the end of the line, since the topic's width
                // counts them.
                topic_end = shown.size();
                i = close + 2;
            } else {
                shown += static_cast<char>(c);
                ++i;
            }
        }
        while (shown.size() > topic_end && shown.back() == ' ') shown.pop_back();
        // Both lists grow and shrink together; the checks below use one's index in the other.
        src.lines.push_back(shown);
        source_line.push_back(number);
    }
    // A line with a topic is never empty, because labels are not, so no topic loses its line here.
    while (!src.lines.empty() && src.lines.back().empty()) {
        src.lines.pop_back();
        source_line.pop_back();
    }

    for (std::size_t l = 0; l < src.lines.size(); ++l)
        if (static_cast<int>(src.lines[l].size()) > width)
            problem(source_line[l], "the line is " + std::to_string(src.lines[l].size()) +
                                        " characters wide; the screen has " + std::to_string(width));
    // Index height is the first line too many: with 22 lines allowed, the message points to the
    // 23rd.
    if (static_cast<int>(src.lines.size()) > height)
        problem(source_line[static_cast<std::size_t>(height)],
                "more than " + std::to_string(height) + " lines: the help area holds " + std::to_string(height));
    if (src.topics.size() > static_cast<std::size_t>(kHelpTopicsMax))
        problem(src.topics[kHelpTopicsMax].source_line,
                "more than " + std::to_string(kHelpTopicsMax) + " topics on one screen");
    // Trailing empty lines are already gone, so blank lines around a same-as do no harm.
    if (src.same_as && !src.lines.empty())
        problem(src.same_as_line, "a same-as screen holds no text of its own");
    return src;
}

// Indexes the sources by number and by name, then makes one entry of the book for each number. The
// indexes point into the vector of sources, which has to stay unchanged meanwhile; the book itself
// holds copies.
HelpBook compile_help_sources(const std::vector<HelpSource>& sources, std::vector<HelpProblem>& problems) {
    std::map<int, const HelpSource*> by_number;
    std::map<std::string, const HelpSource*> by_name;
    for (const HelpSource& s : sources) {
        // emplace keeps the earlier source, so a second one with the same number is reported and
        // not compiled.
        if (auto [it, fresh] = by_number.emplace(s.number, &s); !fresh)
            problems.push_back({s.file, 0, "screen " + std::to_string(s.number) + " is also " + it->second->file});
        if (s.name.empty()) continue;
        if (auto [it, fresh] = by_name.emplace(s.name, &s); !fresh)
            problems.push_back({s.file, 0, "the name " + s.name + " is also " + it->second->file});
    }
    // A target: the number of a screen there is, or a file's name.
    auto resolve = [&](const std::string& target) -> const HelpSource* {
        // One to five digits always mean a number, so a file whose name part looks like that is
        // reached only by its number.
        if (const int n = target_number(target); n >= 0) {
            auto it = by_number.find(n);
            return it == by_number.end() ? nullptr : it->second;
        }
        auto it = by_name.find(target);
        return it == by_name.end() ? nullptr : it->second;
    };

    HelpBook book;
    for (const auto& [number, src] : by_number) {
        const auto key = static_cast<std::uint16_t>(number);
        if (src->same_as) {
            // Followed to a screen with text; a chain that comes back is refused.
            const HelpSource* at = src;
            // Holds the screens already passed: with 5 same as 6 and 6 same as 5, the second step
            // meets 5 again and stops. Without it the loop would not end.
            std::set<const HelpSource*> seen{src};
            bool ok = true;
            while (ok && at->same_as) {
                const HelpSource* next = resolve(*at->same_as);
                if (!next) {
                    problems.push_back({at->file, at->same_as_line, "same-as names a missing screen: " + *at->same_as});
                    ok = false;
                } else if (!seen.insert(next).second) {
                    problems.push_back({src->file, src->same_as_line, "same-as comes back to itself"});
                    ok = false;
                } else {
                    at = next;
                }
            }
            // Stores the end of the chain: if 3 is the same as 4 and 4 the same as 9, both 3 and 4
            // get 9. The encoder needs this, as it follows only one step.
            if (ok) book.same_as[key] = static_cast<std::uint16_t>(at->number);
            continue;
        }
        HelpScreenText screen;
        screen.lines = src->lines;
        for (const SourceTopic& t : src->topics) {
            const HelpSource* target = resolve(t.target);
            if (!target) {
                problems.push_back({src->file, t.source_line, "a link to a missing screen: " + t.target});
                continue;
            }
            // The target may itself be a same-as number, whose index entry leads to the shared
            // screen. The limit of 255 stops an oversized position from wrapping round in its
            // byte.
            screen.topics.push_back(HelpTopic{static_cast<std::uint16_t>(target->number),
                                              static_cast<std::uint8_t>(std::min(t.column, 255)),
                                              static_cast<std::uint8_t>(std::min(t.line, 255)),
                                              static_cast<std::uint8_t>(std::min(t.width, 255))});
        }
        book.screens[key] = std::move(screen);
    }
    return book;
}

HelpBook compile_help_directory(const std::string& dir, std::vector<HelpProblem>& problems,
                                std::vector<HelpSource>* sources_out) {
    namespace fs = std::filesystem;
    std::vector<HelpSource> sources;
    std::vector<fs::path> files;
    std::error_code ec;
    // The forms that take an error code do not throw. A failure ends the loop and is reported
    // below, and the files found before it are still parsed.
    for (fs::directory_iterator it(dir, ec), end; !ec && it != end; it.increment(ec))
        if (it->path().extension() == ".txt") files.push_back(it->path());
    if (ec) problems.push_back({dir, 0, "cannot read the directory: " + ec.message()});
    // Directory order is not fixed. Sorting keeps the messages in the same order from run to run,
    // and also settles which of two files with one number is kept.
    std::sort(files.begin(), files.end());
    for (const fs::path& p : files) {
        int number = 0;
        std::string name;
        if (!parse_source_name(p.filename().string(), number, name)) {
            problems.push_back({p.string(), 0, "not a help source name (NNN-name.txt, NNN at most 65534)"});
            continue;
        }
        // Binary mode hands over the bytes as they are; the parser deals with line ends itself.
        std::ifstream in(p, std::ios::binary);
        if (!in) {
            problems.push_back({p.string(), 0, "cannot be read"});
            continue;
        }
        const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        HelpSource s = parse_help_source(p.string(), text, problems);
        s.number = number;
        s.name = name;
        sources.push_back(std::move(s));
    }
    HelpBook book = compile_help_sources(sources, problems);
    // Moved only after compiling, which still reads the sources.
    if (sources_out) *sources_out = std::move(sources);
    return book;
}

}  // namespace zel
