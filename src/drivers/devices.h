#pragma once
// The loaded drivers and their loaded-driver marks. Shutting down takes the
// marked drivers in the order graphics, printer, keyboard, display, once.
//
// A script keyboard is connected here: its {SNAP} appends a snapshot when
// the display is a dump display, and when its script is used up the run
// ends through `on_script_end` (unset: a last snapshot, shutdown, exit 0).
#include <functional>
#include <memory>
#include <string>

#include "screen/driver.h"
#include "drivers/driver_loader.h"

namespace zel {

class Devices {
public:
    explicit Devices(std::string launch_dir);
    explicit Devices(DriverContext context);
    ~Devices();
    Devices(const Devices&) = delete;
    Devices& operator=(const Devices&) = delete;

    // Loads the driver file for `kind` and marks it loaded; false on any
    // failure (the caller reports it).
    bool load(DriverKind kind, const std::string& file_path);
    // Takes a driver loaded elsewhere (tests) and marks it.
    void adopt(LoadedDriver driver);

    bool loaded(DriverKind kind) const;
    DisplayDriver* display() const { return display_.get(); }
    KeyboardDriver* keyboard() const { return keyboard_.get(); }
    PrinterDriver* printer() const { return printer_.get(); }
    GraphicsDriver* graphics() const { return graphics_.get(); }

    // A snapshot of the screen as last shown, when the display is a dump display.
    void snapshot();
    // Shuts the marked drivers down (graphics, printer, keyboard, display)
    // and clears their marks.
    void shutdown();
    // The end of a scripted run: a last snapshot, shutdown, exit status 0.
    [[noreturn]] void end_scripted_run();

    // Replaces what the end of a script does (it must not return).
    std::function<void()> on_script_end;

    DriverContext& context() { return context_; }

private:
    void connect_script();

    DriverContext context_;
    std::unique_ptr<DisplayDriver> display_;
    std::unique_ptr<KeyboardDriver> keyboard_;
    std::unique_ptr<PrinterDriver> printer_;
    std::unique_ptr<GraphicsDriver> graphics_;
    struct Marks {
        bool display = false, keyboard = false, printer = false, graphics = false;
    } marks_;
};

}  // namespace zel
