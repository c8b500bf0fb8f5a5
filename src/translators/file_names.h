#pragma once
// Extension rules of the translators' file names. They look only at the file
// name after the last '/': a period or a blank in a directory name counts for
// nothing. Names of any length are accepted.
#include <string>
#include <string_view>

namespace zel::translators {

// Where the file name starts: just after the last '/', or 0.
std::size_t file_name_start(std::string_view path);

// The path with "." and `ext` appended when its file name has no period.
std::string with_default_extension(std::string_view path, std::string_view ext);

// The path with its file name cut at the first byte of code 32 or less, then
// everything after the file name's first period dropped (a period appended
// when there is none), then `ext` appended: the extension is always `ext`.
std::string with_forced_extension(std::string_view path, std::string_view ext);

}  // namespace zel::translators
