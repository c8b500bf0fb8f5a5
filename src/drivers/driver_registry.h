#pragma once
// The linked-in drivers a driver file's binding can name, as a table: kind,
// name, what the argument is, and the function that creates the driver.
//
//   display   terminal          the terminal (width/height 0: its size)
//             dump FILE         screen snapshots to FILE (size 0: 80 x 25)
//             dump+attr FILE    the same with attribute lines
//   keyboard  terminal          the terminal
//             script FILE       keys from FILE
//   printer   file PATH         bytes appended to PATH
//             pipe COMMAND      bytes to COMMAND's standard input
//             pdf PATH          each job a PDF of monospace pages at PATH
//   graphics  terminal          braille cells through the display's image
//             svg DIR           each drawing a new SVG file in DIR
//
// A relative FILE or PATH is taken from the launch directory.
#include <span>
#include <string_view>

#include "drivers/driver_loader.h"

namespace zel {

enum class BindingArgument : std::uint8_t {
    None,     // no argument
    Path,     // a file name, taken from the launch directory when relative
    Command,  // a command line for /bin/sh -c
};

struct DriverRequest {
    const DriverFile& file;
    std::string argument;  // a Path already resolved
    DriverContext& context;
};

struct DriverBinding {
    DriverKind kind;
    std::string_view name;
    BindingArgument argument;
    LoadedDriver (*make)(const DriverRequest&);
};

std::span<const DriverBinding> driver_bindings();

// The driver a checked driver file names, created (not yet initialised);
// empty when the binding names no driver of the file's kind, its argument
// is not usable or the driver cannot be created.
LoadedDriver make_bound_driver(const DriverFile& file, DriverContext& context);

}  // namespace zel
