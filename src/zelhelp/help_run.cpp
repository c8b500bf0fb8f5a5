/*
 * Builds the help file from the command line: check the arguments, compile the source directory,
 * print the problems, then encode and write. Encoding starts only when the list of problems is
 * empty, because the encoder relies on a sound book.
 */
#include "zelhelp/help_run.h"

#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <fstream>

#include "platform/disk.h"
#include "zelhelp/help_encode.h"
#include "zelhelp/help_source.h"

namespace zel {

const char* const kZelhelpUsage =
    "usage: zelhelp SOURCE-DIR OUTPUT\n"
    "  builds the help file OUTPUT (ZEL.HLP) from the help sources NNN-name.txt in SOURCE-DIR\n";

namespace {

// The file written beside the target and renamed over it when complete.
bool write_whole(const std::string& path, const std::vector<std::uint8_t>& bytes, std::string& why) {
    // The temporary file sits in the target's directory because rename cannot cross file systems.
    // The process number keeps two runs at the same time apart.
    const std::string temp = host_directory_of(path) + "/." + host_name_of(path) + ".zelhelp-" +
                             std::to_string(static_cast<long>(getpid()));
    {
        std::ofstream out(temp, std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
        out.close();
        // Tested after close, which flushes, so one test covers a failed open, write or flush.
        if (!out) {
            why = std::strerror(errno);
            std::remove(temp.c_str());
            return false;
        }
    }
    if (std::rename(temp.c_str(), path.c_str()) != 0) {
        why = std::strerror(errno);
        std::remove(temp.c_str());
        return false;
    }
    return true;
}

}  // namespace

int run_zelhelp(const std::vector<std::string>& args, std::FILE* out, std::FILE* err) {
    if (args.size() == 1 && args[0] == "--help") {
        std::fputs(kZelhelpUsage, out);
        return 0;
    }
    // A leading '-' is taken for an unknown option; a path that starts so can be given as ./-name.
    if (args.size() != 2 || args[0].empty() || args[1].empty() || args[0][0] == '-' || args[1][0] == '-') {
        std::fputs(kZelhelpUsage, err);
        return 2;
    }
    std::vector<HelpProblem> problems;
    const HelpBook book = compile_help_directory(args[0], problems);
    // Without this an empty directory would produce a help file with no screens.
    if (problems.empty() && book.screens.empty()) problems.push_back({args[0], 0, "holds no help sources"});
    for (const HelpProblem& p : problems) std::fprintf(err, "zelhelp: %s\n", p.text().c_str());
    if (!problems.empty()) return 1;
    std::string why;
    if (!write_whole(args[1], encode_help_file(book), why)) {
        std::fprintf(err, "zelhelp: cannot write %s: %s\n", args[1].c_str(), why.c_str());
        return 1;
    }
    return 0;
}

}  // namespace zel
