/*
 * Owns at most one driver per kind, each with a mark saying it still needs shutting down. Loading
 * from a file and handing over a ready driver meet in `adopt`, which stores the driver, links
 * graphics to the display and hooks up a script keyboard. The marks, not the pointers, decide what
 * `shutdown` and `snapshot` act on, so a driver object outlives its shutdown.
 */
#include "drivers/devices.h"

#include <cstdlib>

#include "drivers/dump_display.h"
#include "drivers/script_keyboard.h"

namespace zel {

Devices::Devices(std::string launch_dir) : context_(std::move(launch_dir)) {}

Devices::Devices(DriverContext context) : context_(std::move(context)) {}

Devices::~Devices() { shutdown(); }

bool Devices::load(DriverKind kind, const std::string& file_path) {
    LoadedDriver d = load_driver(kind, file_path, context_);
    if (!d.ok()) return false;
    adopt(std::move(d));
    return true;
}

void Devices::adopt(LoadedDriver d) {
    if (d.display) display_ = std::move(d.display), marks_.display = true;
    if (d.keyboard) keyboard_ = std::move(d.keyboard), marks_.keyboard = true;
    if (d.printer) printer_ = std::move(d.printer), marks_.printer = true;
    if (d.graphics) graphics_ = std::move(d.graphics), marks_.graphics = true;
    // Tried after each adoption, so the two may load in either order and a replaced display is
    // attached again.
    if (graphics_ && display_) graphics_->attach_display(*display_);
    connect_script();
}

bool Devices::loaded(DriverKind kind) const {
    switch (kind) {
        case DriverKind::Display: return marks_.display;
        case DriverKind::Keyboard: return marks_.keyboard;
        case DriverKind::Printer: return marks_.printer;
        case DriverKind::Graphics: return marks_.graphics;
    }
    return false;
}

void Devices::connect_script() {
    auto* script = dynamic_cast<ScriptKeyboard*>(keyboard_.get());
    if (!script) return;
    // The handlers capture `this`, which stays valid because a Devices can be neither copied nor
    // moved.
    script->on_snapshot = [this] { snapshot(); };
    script->on_end = [this] {
        if (on_script_end) on_script_end();
        end_scripted_run();
    };
}

void Devices::snapshot() {
    if (!marks_.display) return;
    if (auto* dump = dynamic_cast<DumpDisplay*>(display_.get())) dump->snapshot();
}

void Devices::shutdown() {
    if (marks_.graphics) graphics_->shutdown(), marks_.graphics = false;
    if (marks_.printer) printer_->shutdown(), marks_.printer = false;
    if (marks_.keyboard) keyboard_->shutdown(), marks_.keyboard = false;
    if (marks_.display) display_->shutdown(), marks_.display = false;
}

void Devices::end_scripted_run() {
    // The snapshot comes first because `shutdown` clears the display mark it tests. std::exit does
    // not destroy automatic objects, so the destructor cannot be relied on here.
    snapshot();
    shutdown();
    std::exit(0);
}

}  // namespace zel
