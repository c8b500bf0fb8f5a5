#pragma once
// The run every translator program makes once its command line is read:
// open the input, refuse an output that is the input itself (under any
// name) or an existing file that the user did not name in full, convert
// into a temporary file beside the output, and put it in place only when
// the conversion reached its end. How the output is made and how it reaches
// its name is decided here and nowhere else.
#include <functional>
#include <string>
#include <string_view>

#include "translators/translator_io.h"

namespace zel::translators {

// What a program says when its files fail. Each is a printf form whose %s
// is the input name (cannot_open) or the output name (same_file,
// cannot_create, and both of exists' two); write_error is said as it is.
struct FileMessages {
    const char* cannot_open;
    const char* same_file;
    const char* cannot_create;
    const char* write_error;   // putting the output in place failed
    const char* exists;        // a name the program made is taken
};

// The output's name, and whether the user typed it as it stands. A name
// the program made itself (a default name, an extension it added or
// forced) never replaces an existing file.
struct OutputName {
    std::string path;
    bool typed_in_full = true;
};
// The name made from what the user typed (`typed`, or nothing when the
// user gave no output name).
inline OutputName output_name(std::string path, std::string_view typed) {
    const bool same = path == typed;
    return {std::move(path), same};
}

// Converts the input into the output.
using Conversion = std::function<Outcome(ByteReader& in, Output& out)>;
// Reads what must be read before the output is made; false after telling
// why the run ends.
using BeforeOutput = std::function<bool(ByteReader& in)>;

// Runs the conversion from `input` to `output`, with `before_output` (when
// given) between opening the input and looking at the output. A file that
// cannot be opened or created, an output that is the input, a taken name
// the user did not type, and an output that cannot be put in place after
// every write went through are told on `msg` and give kFailed; otherwise
// the status is the conversion's. After any failure no output is left and
// a file of the output's name is as it was. `calls` writes the bytes out.
int run_translator(const std::string& input, const OutputName& output, const FileMessages& texts, Messages& msg,
                   const Conversion& convert, const BeforeOutput& before_output = nullptr,
                   HostWriteCalls calls = HostWriteCalls::standard());

}  // namespace zel::translators
