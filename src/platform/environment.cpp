/*
 * Builds the two kinds of variable lookup as closures that return a copy of the value.
 */
#include "platform/environment.h"

#include <cstdlib>
#include <utility>

namespace zel {

Environment host_environment() {
    return [](const std::string& name) -> std::optional<std::string> {
        const char* v = std::getenv(name.c_str());
        // Constructing a std::string from null is undefined, so an unset name must leave here.
        if (!v) return std::nullopt;
        return std::string(v);
    };
}

Environment fixed_environment(std::map<std::string, std::string> vars) {
    return [vars = std::move(vars)](const std::string& name) -> std::optional<std::string> {
        auto it = vars.find(name);
        if (it == vars.end()) return std::nullopt;
        return it->second;
    };
}

}  // namespace zel
