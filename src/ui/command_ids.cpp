/*
 * Turns a command id into its spelling, through a table made from the same list as the enum.
 */
#include "ui/command_ids.h"

#include <iterator>

namespace zel {

namespace {

constexpr const char* kCommandNames[] = {
    "None",
#define ZEL_COMMAND_NAME(name) #name,
    ZEL_COMMAND_LIST(ZEL_COMMAND_NAME)
#undef ZEL_COMMAND_NAME
};
// Fails the build when table and enum differ in length.
static_assert(std::size(kCommandNames) == kCommandCount);

}  // namespace

const char* command_name(CommandId id) {
    const auto i = static_cast<std::size_t>(id);
    return i < kCommandCount ? kCommandNames[i] : "None";
}

}  // namespace zel
