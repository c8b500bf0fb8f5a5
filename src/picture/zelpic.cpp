/*
 * Runs the zelpic command: checks the arguments, reads the input into memory, makes sure it is a
 * picture, draws it into a temporary file and renames that to the output name. Each step reports
 * its own failure and ends the run. From the moment the temporary file exists, a failed step leads
 * to its removal.
 */
#include "picture/zelpic.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <cstring>

#include "picture/picture_read.h"
#include "picture/picture_render.h"

namespace zel::picture {

const char* const kZelpicUsageText =
    "usage: zelpic PICFILE IMAGEFILE\n"
    "Draws the graph of a picture file (as /Graph Save writes it) into an image;\n"
    "IMAGEFILE ends in .svg, .png or .pdf, which chooses the kind of image.\n";

namespace {

// Reading stops once more than kMaxPictureBytes have come in, so an endless input cannot fill
// memory. The result is then still true, with the rest of the file left unread.
bool read_file(const std::string& path, std::vector<std::uint8_t>& bytes, std::string& why) {
    std::FILE* f = std::fopen(path.c_str(), "rbe");
    if (!f) {
        why = std::strerror(errno);
        return false;
    }
    std::size_t n;
    do {
        const std::size_t at = bytes.size();
        bytes.resize(at + 65536);
        n = std::fread(bytes.data() + at, 1, 65536, f);
        // The vector is cut back to what arrived, so a short read leaves no zero bytes behind.
        bytes.resize(at + n);
    } while (n > 0 && bytes.size() <= kMaxPictureBytes);
    const bool failed = std::ferror(f) != 0;
    // The reason is taken before fclose, which may change errno.
    if (failed) why = std::strerror(errno);
    std::fclose(f);
    return !failed;
}

// A name for the image while it is drawn, in the image's own directory.
std::string temporary_beside(const std::string& path) {
    // The same directory matters because a rename cannot cross file systems. "out/plot.pdf" gives
    // "out/.zelpic-XXXXXX" and "plot.pdf" gives "./.zelpic-XXXXXX".
    const std::size_t slash = path.find_last_of('/');
    const std::string dir = slash == std::string::npos ? "." : path.substr(0, slash + 1);
    std::string pattern = dir + (slash == std::string::npos ? "/" : "") + ".zelpic-XXXXXX";
    // mkstemp creates the file and writes the chosen name into the pattern; the drawing code opens
    // it again by that name.
    const int fd = ::mkstemp(pattern.data());
    if (fd < 0) return {};
    ::close(fd);
    return pattern;
}

}  // namespace

int run_zelpic(const std::vector<std::string>& args, std::FILE* out, std::FILE* err) {
    if (args.size() == 1 && (args[0] == "--help" || args[0] == "-h")) {
        std::fputs(kZelpicUsageText, out);
        return kZelpicOk;
    }
    // A name starting with "-" counts as a mistaken option; such a file can still be given as
    // "./-name".
    if (args.size() != 2 || args[0].empty() || args[1].empty() || args[0][0] == '-' || args[1][0] == '-') {
        std::fputs(kZelpicUsageText, err);
        return kZelpicUsageError;
    }
    const std::string& input = args[0];
    const std::string& output = args[1];
    const std::optional<ImageKind> kind = image_kind_of(output);
    if (!kind) {
        std::fprintf(err, "zelpic: %s: the image's name must end in .svg, .png or .pdf\n", output.c_str());
        return kZelpicUsageError;
    }
    std::vector<std::uint8_t> bytes;
    std::string why;
    if (!read_file(input, bytes, why)) {
        std::fprintf(err, "zelpic: cannot read %s: %s\n", input.c_str(), why.c_str());
        return kZelpicFailed;
    }
    Picture size;
    // Checked before the temporary file is made, so a bad input is blamed on the input and not on
    // the output.
    why = scan_picture(bytes, size, nullptr);
    if (!why.empty()) {
        std::fprintf(err, "zelpic: %s is not a picture file: %s\n", input.c_str(), why.c_str());
        return kZelpicFailed;
    }
    const std::string temp = temporary_beside(output);
    if (temp.empty()) {
        std::fprintf(err, "zelpic: cannot write %s: %s\n", output.c_str(), std::strerror(errno));
        return kZelpicFailed;
    }
    // The kind is passed along because the temporary name has no extension to tell it by.
    why = render_picture(bytes, *kind, temp);
    // The image gets the permissions of a file created anew.
    const mode_t mask = ::umask(0);
    ::umask(mask);
    // mkstemp lets only the owner read and write. With a mask of 022 the image gets 0644.
    if (why.empty() && ::chmod(temp.c_str(), 0666 & ~mask) != 0) why = std::strerror(errno);
    if (why.empty() && std::rename(temp.c_str(), output.c_str()) != 0) why = std::strerror(errno);
    if (!why.empty()) {
        ::unlink(temp.c_str());
        std::fprintf(err, "zelpic: cannot write %s: %s\n", output.c_str(), why.c_str());
        return kZelpicFailed;
    }
    return kZelpicOk;
}

}  // namespace zel::picture
