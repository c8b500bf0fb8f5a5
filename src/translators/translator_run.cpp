/*
 * Takes one conversion from opening the input to an exit status, leaving early at the first check
 * that fails. The checks come before create, so a refused run makes no temporary file, and convert
 * goes on with the same reader where before_output stopped.
 */
#include "translators/translator_run.h"

#include <sys/stat.h>

namespace zel::translators {

namespace {

bool name_taken(const std::string& path) {
    struct stat st {};
    // Unlike stat, lstat also finds a link that points to nothing, so such a name counts as taken.
    return ::lstat(path.c_str(), &st) == 0;
}

}  // namespace

int run_translator(const std::string& input, const OutputName& output, const FileMessages& texts, Messages& msg,
                   const Conversion& convert, const BeforeOutput& before_output, HostWriteCalls calls) {
    FileInput in;
    if (!in.open(input)) {
        msg.line(format_text(texts.cannot_open, input.c_str()));
        return kFailed;
    }
    ByteReader reader(in);
    if (before_output && !before_output(reader)) return kFailed;
    const char* out_name = output.path.c_str();
    if (in.is_same_file(output.path)) {
        msg.line(format_text(texts.same_file, out_name));
        return kFailed;
    }
    if (!output.typed_in_full && name_taken(output.path)) {
        msg.line(format_text(texts.exists, out_name, out_name));
        return kFailed;
    }

    // The output is made here and put in place here, or dropped.
    FileOutput out(calls);
    if (!out.create(output.path)) {
        msg.line(format_text(texts.cannot_create, out_name));
        return kFailed;
    }
    const Outcome outcome = convert(reader, out);
    if (outcome == Outcome::Failed) {   // told already, a failed write included
        out.discard();
        return kFailed;
    }
    // Converted and Reported both get here: a Reported run keeps its output though its status is
    // kFailed.
    if (!out.commit()) {
        msg.line(texts.write_error);
        return kFailed;
    }
    return exit_status(outcome);
}

}  // namespace zel::translators
