/*
 * Builds file names for the translators by finding where the last part of a path starts and adding
 * or replacing its extension.
 */
#include "translators/file_names.h"

namespace zel::translators {

std::size_t file_name_start(std::string_view path) {
    const std::size_t slash = path.rfind('/');
    return slash == std::string_view::npos ? 0 : slash + 1;
}

std::string with_default_extension(std::string_view path, std::string_view ext) {
    std::string out(path);
    if (path.find('.', file_name_start(path)) == std::string_view::npos) {
        out += '.';
        out += ext;
    }
    return out;
}

std::string with_forced_extension(std::string_view path, std::string_view ext) {
    const std::size_t start = file_name_start(path);
    std::size_t end = start;
    while (end < path.size() && static_cast<unsigned char>(path[end]) > 32) ++end;
    std::string out(path.substr(0, end));
    // For "a.b/my.old.dbf copy" the cut leaves "a.b/my.old.dbf"; searching from start finds the
    // period after "my", so "WKS" gives "a.b/my.WKS".
    const std::size_t period = out.find('.', start);
    if (period != std::string::npos)
        out.resize(period + 1);
    else
        out += '.';
    out += ext;
    return out;
}

}  // namespace zel::translators
