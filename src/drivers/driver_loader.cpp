/*
 * Turns a driver file on disk into an initialised driver, and can also build the bytes of such a
 * file. `load_driver` runs the stages in order: read the bytes, check and decode them, have the
 * registry create the named driver, then initialise it. The first stage to fail ends the load with
 * an empty result. The context passed along supplies path resolution and the terminal that display
 * and keyboard share.
 */
#include "drivers/driver_loader.h"

#include <unistd.h>

#include <cstdio>
#include <stdexcept>

#include "base/byte_order.h"
#include "drivers/curses_terminal.h"
#include "drivers/driver_registry.h"

namespace zel {

namespace {

void put_checked_u16(std::vector<std::uint8_t>& b, std::size_t at, long v) {
    if (v < 0 || v > 0xFFFF) throw std::invalid_argument("driver file value does not fit 16 bits");
    put_u16(b.data() + at, static_cast<std::uint16_t>(v));
}

// Reads at most kDriverMaxSize bytes of the file.
std::optional<std::vector<std::uint8_t>> read_driver_file(const std::string& path) {
    std::FILE* f = std::fopen(path.c_str(), "rbe");
    if (!f) return std::nullopt;
    std::vector<std::uint8_t> bytes(kDriverMaxSize);
    const std::size_t n = std::fread(bytes.data(), 1, bytes.size(), f);
    // A short read is normal, so only the stream's error flag tells a failure from the end of the
    // file; it must be read before fclose.
    const bool failed = std::ferror(f);
    std::fclose(f);
    if (failed) return std::nullopt;
    bytes.resize(n);
    return bytes;
}

// Relies on one member being set, since each `ok` overwrites the one before. A driver whose init
// fails is shut down and dropped, so the caller sees `ok()` false.
void initialise(LoadedDriver& d) {
    bool ok = true;
    if (d.display) ok = d.display->init();
    if (d.keyboard) ok = d.keyboard->init();
    if (d.printer) ok = d.printer->init();
    if (d.graphics) ok = d.graphics->init();
    if (ok) return;
    if (d.display) d.display->shutdown();
    if (d.keyboard) d.keyboard->shutdown();
    if (d.printer) d.printer->shutdown();
    if (d.graphics) d.graphics->shutdown();
    d = LoadedDriver{};
}

}  // namespace

std::vector<std::uint8_t> driver_file_bytes(DriverKind kind, std::string_view binding, int width,
                                            int height, const GraphicsDescription& description) {
    if (binding.find('\0') != std::string_view::npos)
        throw std::invalid_argument("driver binding holds a NUL");
    // The extra byte is the NUL, already there because the buffer starts zeroed. "dump
    // SCREENS.TXT" has 16 characters, so the file takes 96 + 16 + 1 = 113 bytes.
    const std::size_t size = kDriverBindingOffset + binding.size() + 1;
    if (size > kDriverMaxSize) throw std::invalid_argument("driver binding too long");
    std::vector<std::uint8_t> b(size, 0);
    put_checked_u16(b, 0, static_cast<long>(size));
    put_checked_u16(b, 2, static_cast<long>(kind));
    put_checked_u16(b, 4, kDriverVersion);
    put_checked_u16(b, 6, static_cast<long>(kDriverFieldsOffset));
    if (kind == DriverKind::Display) {
        put_checked_u16(b, kDriverFieldsOffset, width);
        put_checked_u16(b, kDriverFieldsOffset + 2, height);
    } else if (kind == DriverKind::Graphics) {
        std::copy(description.begin(), description.end(), b.begin() + kDriverFieldsOffset);
    }
    std::copy(binding.begin(), binding.end(), b.begin() + kDriverBindingOffset);
    return b;
}

std::optional<DriverFile> parse_driver_file(const std::uint8_t* data, std::size_t n, DriverKind kind) {
    if (!data || n < kDriverHeaderSize) return std::nullopt;
    const std::size_t size = get_u16(data);
    // Passing this means at least 97 bytes, which covers the display and graphics fields read
    // below and one byte of binding. Bytes beyond `size` are ignored.
    if (size > n || size <= kDriverBindingOffset) return std::nullopt;
    if (get_u16(data + 2) != static_cast<std::uint16_t>(kind)) return std::nullopt;
    if (get_u16(data + 4) != kDriverVersion) return std::nullopt;
    // The offset is only range-checked; DriverFile does not carry it.
    const std::size_t init = get_u16(data + 6);
    if (init < kDriverHeaderSize || init >= size) return std::nullopt;

    DriverFile f;
    f.kind = kind;
    if (kind == DriverKind::Display) {
        f.width = get_u16(data + kDriverFieldsOffset);
        f.height = get_u16(data + kDriverFieldsOffset + 2);
    } else if (kind == DriverKind::Graphics) {
        std::copy_n(data + kDriverFieldsOffset, f.description.size(), f.description.begin());
    }
    const std::uint8_t* binding = data + kDriverBindingOffset;
    const std::size_t room = size - kDriverBindingOffset;
    std::size_t len = 0;
    while (len < room && binding[len] != 0) ++len;
    if (len == room) return std::nullopt;  // no NUL inside the file
    const std::string text(reinterpret_cast<const char*>(binding), len);
    // Only the first blank separates, so "pipe cat -n" gives the name "pipe" and the argument "cat
    // -n". Without a blank the whole text is the name.
    const std::size_t blank = text.find(' ');
    f.name = text.substr(0, blank);
    if (blank != std::string::npos) f.argument = text.substr(blank + 1);
    return f;
}

// The two functions are defaults for the real terminal and can be replaced after construction.
DriverContext::DriverContext(std::string launch_directory)
    : launch_dir(std::move(launch_directory)),
      open_terminal([]() -> std::shared_ptr<TerminalPort> {
          if (!CursesTerminal::attached()) return nullptr;
          return std::make_shared<CursesTerminal>();
      }),
      terminal_size([](int& cols, int& rows) { return CursesTerminal::size(cols, rows); }) {}

// The context keeps only a weak reference, so the terminal lives as long as some driver holds it.
// After the last one lets go, the next call opens a new one.
std::shared_ptr<TerminalPort> DriverContext::shared_terminal() {
    if (auto held = terminal.lock()) return held;
    std::shared_ptr<TerminalPort> opened = open_terminal ? open_terminal() : nullptr;
    terminal = opened;
    return opened;
}

// With the launch directory "/work", "OUT.TXT" becomes "/work/OUT.TXT". An empty launch directory
// falls back to the current one, and if that cannot be read the path comes back unchanged.
std::string DriverContext::resolve(const std::string& path) const {
    if (!path.empty() && path[0] == '/') return path;
    std::string base = launch_dir;
    if (base.empty()) {
        char buf[4096];
        if (::getcwd(buf, sizeof buf)) base = buf;
    }
    if (base.empty()) return path;
    if (base.back() != '/') base.push_back('/');
    return base + path;
}

// The catch-all keeps the noexcept promise: an exception from creating or initialising the driver
// becomes an empty result instead of ending the process.
LoadedDriver load_driver(DriverKind kind, const std::string& file_path, DriverContext& context) noexcept {
    try {
        auto bytes = read_driver_file(file_path);
        if (!bytes) return {};
        auto file = parse_driver_file(bytes->data(), bytes->size(), kind);
        if (!file) return {};
        LoadedDriver d = make_bound_driver(*file, context);
        if (d.ok()) initialise(d);
        return d;
    } catch (...) {
        return {};
    }
}

}  // namespace zel
