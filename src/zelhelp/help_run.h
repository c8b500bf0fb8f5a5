#pragma once
// The zelhelp program: its command line, the build of the help file, and
// its messages.
#include <cstdio>
#include <string>
#include <vector>

namespace zel {

extern const char* const kZelhelpUsage;

// zelhelp SOURCE-DIR OUTPUT: compiles the sources and writes the help
// file, which replaces OUTPUT only once it is complete. Every problem is
// reported as FILE:LINE: message on `err`; nothing is written then.
// Returns 0, 1 after problems or a failed write, 2 for a usage error.
int run_zelhelp(const std::vector<std::string>& args, std::FILE* out, std::FILE* err);

}  // namespace zel
