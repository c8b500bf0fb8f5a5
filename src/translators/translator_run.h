#pragma once
// The run every translator program makes once its command line is read:
// open the input, refuse an output that is the input itself (under any
// name), create the output, convert, close. How the output is made and how
// it reaches its name is decided here and nowhere else.
#include <functional>
#include <string>

#include "translators/translator_io.h"

namespace zel::translators {

// What a program says when its files fail. Each is a printf form whose one
// %s is the input name (cannot_open) or the output name (same_file,
// cannot_create); write_error is said as it is.
struct FileMessages {
    const char* cannot_open;
    const char* same_file;
    const char* cannot_create;
    const char* write_error;   // closing the output failed
};

// Converts the input into the output; returns the exit status.
using Conversion = std::function<int(ByteReader& in, Output& out)>;
// Reads what must be read before the output is made; false after telling
// why the run ends.
using BeforeOutput = std::function<bool(ByteReader& in)>;

// Runs the conversion from `input` to `output`, with `before_output` (when
// given) between opening the input and looking at the output. A file that
// cannot be opened or created, an output that is the input, and a close
// that fails after every write went through are told on `msg` and give
// kFailed; otherwise the status is the conversion's.
int run_translator(const std::string& input, const std::string& output, const FileMessages& texts, Messages& msg,
                   const Conversion& convert, const BeforeOutput& before_output = nullptr);

}  // namespace zel::translators
