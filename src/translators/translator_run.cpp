#include "translators/translator_run.h"

namespace zel::translators {

int run_translator(const std::string& input, const std::string& output, const FileMessages& texts, Messages& msg,
                   const Conversion& convert, const BeforeOutput& before_output) {
    FileInput in;
    if (!in.open(input)) {
        msg.line(format_text(texts.cannot_open, input.c_str()));
        return kFailed;
    }
    ByteReader reader(in);
    if (before_output && !before_output(reader)) return kFailed;
    if (in.is_same_file(output)) {
        msg.line(format_text(texts.same_file, output.c_str()));
        return kFailed;
    }

    // The output is made here and finished here.
    FileOutput out;
    if (!out.create(output)) {
        msg.line(format_text(texts.cannot_create, output.c_str()));
        return kFailed;
    }
    int status = convert(reader, out);
    const bool written = out.ok();   // a failed write has been told already
    if (!out.close() && written) {
        msg.line(texts.write_error);
        status = kFailed;
    }
    return status;
}

}  // namespace zel::translators
