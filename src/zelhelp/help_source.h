#pragma once
// The help texts as their authors write them: one plain-text file per
// screen, named NNN-name.txt (NNN the screen's number, the help context
// that shows it; name optional, lower-case letters, digits and hyphens).
// Each line is a line of the screen as shown, in printable ASCII. Markup:
//
//   [[shown text|target]]   a topic: the text is shown (and marked), Enter
//                           on it shows the target screen, given by its
//                           number or by the name of its file
//   ;; comment              a line dropped from the screen
//   ;;same-as target        (the file's only line but comments) this
//                           number shows the target's screen
//
// Trailing blanks and trailing empty lines are dropped. A file is refused
// with its name and line for a line wider than the screen, more lines than
// the help area holds, more than 50 topics, a link to a screen that is not
// there, a character that is not printable ASCII, or broken markup.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "zelhelp/help_encode.h"

namespace zel {

inline constexpr int kHelpSourceWidth = 80;   // the screen's width
inline constexpr int kHelpSourceLines = 22;   // the help area of a 25-line screen

struct HelpProblem {
    std::string file;
    int line = 0;  // 0: the file as a whole
    std::string message;
    std::string text() const;  // "file:line: message"
};

struct SourceTopic {
    int line = 0, column = 0, width = 0;  // on the screen
    std::string target;                   // as written
    int source_line = 0;
};

struct HelpSource {
    std::string file;      // for messages
    int number = -1;
    std::string name;      // after "NNN-", without ".txt"
    std::vector<std::string> lines;
    std::vector<SourceTopic> topics;
    std::optional<std::string> same_as;
    int same_as_line = 0;
};

// The number and name of a source file name (no directory); false when it
// is not NNN-name.txt with NNN at most 65534.
bool parse_source_name(const std::string& file_name, int& number, std::string& name);

// One file's text; its problems are added to `problems`.
HelpSource parse_help_source(const std::string& file, const std::string& text, std::vector<HelpProblem>& problems,
                             int width = kHelpSourceWidth, int height = kHelpSourceLines);

// Every *.txt file of a directory parsed, numbers checked to be unique,
// every link and same-as resolved: the book to encode. Other files are
// passed over. Problems are added to `problems`; the book is only sound
// when there are none.
HelpBook compile_help_directory(const std::string& dir, std::vector<HelpProblem>& problems,
                                std::vector<HelpSource>* sources = nullptr);

// The same over sources already parsed.
HelpBook compile_help_sources(const std::vector<HelpSource>& sources, std::vector<HelpProblem>& problems);

}  // namespace zel
