/*
 * Maps the kind and name in a checked driver file to a function that creates the driver.
 * `make_bound_driver` finds the table row, checks the argument by the row's argument type,
 * resolves paths, and then calls the row's maker. Makers report failure by returning a
 * LoadedDriver with nothing set, and they leave initialisation to the caller.
 */
#include "drivers/driver_registry.h"

#include <algorithm>
#include <array>

#include "drivers/dump_display.h"
#include "drivers/pdf_printer.h"
#include "drivers/printers.h"
#include "drivers/script_keyboard.h"
#include "drivers/svg_graphics.h"
#include "drivers/terminal_display.h"
#include "drivers/terminal_graphics.h"
#include "drivers/terminal_keyboard.h"

namespace zel {

namespace {

// A display size from the file's fields; 0 takes the fallback's value.
// nullopt when the size is outside the limits.
std::optional<std::pair<int, int>> display_size(const DriverFile& f, int fallback_w, int fallback_h) {
    // Only the fallback is capped: a terminal 600 columns wide gives 512, while a file asking for
    // 600 is refused below. Too small a fallback is refused as well.
    const int w = f.width ? f.width : std::min(fallback_w, kMaxDisplayWidth);
    const int h = f.height ? f.height : std::min(fallback_h, kMaxDisplayHeight);
    if (w < kMinDisplayWidth || h < kMinDisplayHeight || w > kMaxDisplayWidth || h > kMaxDisplayHeight)
        return std::nullopt;
    return std::pair{w, h};
}

LoadedDriver make_terminal_display(const DriverRequest& r) {
    int cols = 0, rows = 0;
    // The terminal is asked for its size only when the file leaves a dimension at 0, so a fixed
    // size works even if the size cannot be read.
    if ((r.file.width == 0 || r.file.height == 0) &&
        !(r.context.terminal_size && r.context.terminal_size(cols, rows)))
        return {};
    auto size = display_size(r.file, cols, rows);
    if (!size) return {};
    // Opened only after the size is accepted, so a refused size opens no terminal.
    auto port = r.context.shared_terminal();
    if (!port) return {};
    LoadedDriver d;
    // Each flag is set only for a dimension the file left at 0, so width and height can follow the
    // terminal independently.
    d.display = std::make_unique<TerminalDisplay>(std::move(port), size->first, size->second,
                                                  FollowTerminal{r.file.width == 0, r.file.height == 0});
    return d;
}

LoadedDriver make_dump_display(const DriverRequest& r, bool with_attributes) {
    auto size = display_size(r.file, kDumpDefaultWidth, kDumpDefaultHeight);
    if (!size) return {};
    LoadedDriver d;
    // `create` gives null when the file cannot be opened, which leaves `d` empty and so reports
    // the failure.
    d.display = DumpDisplay::create(r.argument, size->first, size->second, with_attributes);
    return d;
}

// Shares the port with a terminal display that is already loaded, or opens it for a later one to
// share.
LoadedDriver make_terminal_keyboard(const DriverRequest& r) {
    auto port = r.context.shared_terminal();
    if (!port) return {};
    LoadedDriver d;
    d.keyboard = std::make_unique<TerminalKeyboard>(std::move(port));
    return d;
}

LoadedDriver make_script_keyboard(const DriverRequest& r) {
    LoadedDriver d;
    d.keyboard = ScriptKeyboard::load(r.argument);
    return d;
}

LoadedDriver make_file_printer(const DriverRequest& r) {
    LoadedDriver d;
    d.printer = std::make_unique<FilePrinter>(r.argument);
    return d;
}

LoadedDriver make_pipe_printer(const DriverRequest& r) {
    LoadedDriver d;
    d.printer = std::make_unique<PipePrinter>(r.argument);
    return d;
}

LoadedDriver make_pdf_printer(const DriverRequest& r) {
    LoadedDriver d;
    d.printer = std::make_unique<PdfPrinter>(r.argument);
    return d;
}

// Needs nothing from the request; Devices attaches the display once both are loaded.
LoadedDriver make_terminal_graphics(const DriverRequest&) {
    LoadedDriver d;
    d.graphics = std::make_unique<TerminalGraphics>();
    return d;
}

LoadedDriver make_svg_graphics(const DriverRequest& r) {
    LoadedDriver d;
    d.graphics = std::make_unique<SvgGraphics>(r.argument, r.file.description);
    return d;
}

// Rows are told apart by kind and name together, which is why "terminal" can appear three times.
// Keep the array size equal to the number of rows: a spare slot would hold an empty name and a
// null `make`.
const std::array<DriverBinding, 10> kBindings = {{
    {DriverKind::Display, "terminal", BindingArgument::None, make_terminal_display},
    {DriverKind::Display, "dump", BindingArgument::Path,
     [](const DriverRequest& r) { return make_dump_display(r, false); }},
    {DriverKind::Display, "dump+attr", BindingArgument::Path,
     [](const DriverRequest& r) { return make_dump_display(r, true); }},
    {DriverKind::Keyboard, "terminal", BindingArgument::None, make_terminal_keyboard},
    {DriverKind::Keyboard, "script", BindingArgument::Path, make_script_keyboard},
    {DriverKind::Printer, "file", BindingArgument::Path, make_file_printer},
    {DriverKind::Printer, "pipe", BindingArgument::Command, make_pipe_printer},
    {DriverKind::Printer, "pdf", BindingArgument::Path, make_pdf_printer},
    {DriverKind::Graphics, "terminal", BindingArgument::None, make_terminal_graphics},
    {DriverKind::Graphics, "svg", BindingArgument::Path, make_svg_graphics},
}};

bool has_control_character(const std::string& s, bool tab_allowed) {
    return std::any_of(s.begin(), s.end(), [&](char ch) {
        // Where char is signed, bytes from 128 up would be negative and count as below 32 without
        // this cast.
        const auto c = static_cast<unsigned char>(ch);
        return (c < 32 && !(tab_allowed && c == '\t')) || c == 127;
    });
}

}  // namespace

std::span<const DriverBinding> driver_bindings() { return kBindings; }

LoadedDriver make_bound_driver(const DriverFile& file, DriverContext& context) {
    for (const DriverBinding& b : kBindings) {
        if (b.kind != file.kind || b.name != file.name) continue;
        std::string argument = file.argument;
        switch (b.argument) {
            case BindingArgument::None:
                if (!argument.empty()) return {};
                break;
            case BindingArgument::Path:
                // The empty check must come before `resolve`, which would turn an empty argument
                // into the launch directory itself.
                if (argument.empty() || has_control_character(argument, false)) return {};
                argument = context.resolve(argument);
                break;
            case BindingArgument::Command:
                // A command of only blanks and tabs is refused; a usable one is passed on
                // unchanged, tabs included.
                if (argument.find_first_not_of(" \t") == std::string::npos ||
                    has_control_character(argument, true))
                    return {};
                break;
        }
        // The request refers to `file` and `context` without owning them, so a maker must copy
        // whatever its driver keeps.
        return b.make(DriverRequest{file, std::move(argument), context});
    }
    return {};
}

}  // namespace zel
