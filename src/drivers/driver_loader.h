#pragma once
// Driver files and loading them. A driver file (TD.DRV, KB.DRV, PR.DRV,
// GD.DRV) selects one of the linked-in drivers:
//
//   +0   16-bit file size          +2  16-bit driver kind
//   +4   16-bit version (1)        +6  16-bit offset of the initialisation
//                                      entry (inside the body: 64..size-1)
//   +64  display: width, height (16-bit each; 0 = the terminal's size at
//        start-up); graphics: the 19-byte device description
//   +96  the binding: NUL-terminated "name argument"
//
// All 16-bit values are little-endian. A file longer than its size field
// is read only up to that size.
#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "screen/driver.h"

namespace zel {

class TerminalPort;

inline constexpr std::size_t kDriverHeaderSize = 64;
inline constexpr std::size_t kDriverFieldsOffset = 64;
inline constexpr std::size_t kDriverBindingOffset = 96;
inline constexpr std::size_t kDriverMaxSize = 65535;
inline constexpr std::uint16_t kDriverVersion = 1;
inline constexpr int kMinDisplayWidth = 40, kMinDisplayHeight = 10;
inline constexpr int kMaxDisplayWidth = 512, kMaxDisplayHeight = 512;
// A dump display of size 0 has this size.
inline constexpr int kDumpDefaultWidth = 80, kDumpDefaultHeight = 25;

using GraphicsDescription = std::array<std::uint8_t, 19>;

// The checked contents of a driver file.
struct DriverFile {
    DriverKind kind = DriverKind::Display;
    int width = 0, height = 0;         // display
    GraphicsDescription description{};  // graphics
    std::string name;                   // binding: the driver's name
    std::string argument;               // and its argument ("" when none)
};

// Builds a driver file. `binding` is "name argument" (for example
// "dump SCREENS.TXT"); width and height are written for a display and the
// description for graphics. Throws std::invalid_argument when the binding
// holds a NUL, a size does not fit 16 bits or the file would be longer
// than kDriverMaxSize.
std::vector<std::uint8_t> driver_file_bytes(DriverKind kind, std::string_view binding,
                                            int width = 0, int height = 0,
                                            const GraphicsDescription& description = {});

// Checks the bytes of a driver file expected to be of `kind`: the size field
// against the real size, the kind, the version, the initialisation offset
// and the binding's NUL. nullopt for any fault.
std::optional<DriverFile> parse_driver_file(const std::uint8_t* data, std::size_t n, DriverKind kind);

// What loading needs beyond the file: the launch directory (relative file
// names in bindings are taken from there) and the way to the terminal.
struct DriverContext {
    explicit DriverContext(std::string launch_directory);

    std::string launch_dir;  // host path
    // Opens the terminal; nullptr when none is attached. The terminal
    // display and keyboard share what it returns.
    std::function<std::shared_ptr<TerminalPort>()> open_terminal;
    // The terminal's size now; false when it cannot be read.
    std::function<bool(int& cols, int& rows)> terminal_size;
    // The terminal opened by an earlier load, while a driver holds it.
    std::weak_ptr<TerminalPort> terminal;

    // The terminal held by a loaded driver, or a newly opened one.
    std::shared_ptr<TerminalPort> shared_terminal();
    // `path` taken from the launch directory when it is relative.
    std::string resolve(const std::string& path) const;
};

// One loaded driver: the member of its kind is set.
struct LoadedDriver {
    std::unique_ptr<DisplayDriver> display;
    std::unique_ptr<KeyboardDriver> keyboard;
    std::unique_ptr<PrinterDriver> printer;
    std::unique_ptr<GraphicsDriver> graphics;
    bool ok() const { return display || keyboard || printer || graphics; }
};

// Reads and checks the driver file, creates the driver its binding names
// (with a usable argument) and initialises it. Any failure gives an empty
// result; nothing is printed and nothing is thrown.
LoadedDriver load_driver(DriverKind kind, const std::string& file_path, DriverContext& context) noexcept;

}  // namespace zel
