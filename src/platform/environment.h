#pragma once
// Where the platform layer reads its environment variables from. The program
// uses the process environment; tests hand in a fixed table instead.
#include <functional>
#include <map>
#include <optional>
#include <string>

namespace zel {

// Returns the value of a variable, or nothing when it is not set.
using Environment = std::function<std::optional<std::string>(const std::string& name)>;

// The process environment (getenv).
Environment host_environment();

// A fixed table of variables; nothing else is set.
Environment fixed_environment(std::map<std::string, std::string> vars);

}  // namespace zel
