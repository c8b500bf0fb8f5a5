/*
 * Turns the command line of zelsetup into a plan: the names and bytes of the files to write, or a
 * help request, or an error text. plan_setup reads the options from left to right, passing each
 * kind:ARG value through binding_of and the size through parse_size, and builds the files only
 * once every option has been accepted. Nothing is written to disk here; the caller does that from
 * the returned plan.
 */
#include "app/setup_files.h"

#include <stdexcept>

#include "files/configuration.h"
#include "drivers/driver_loader.h"

namespace zel {

const char* const kSetupUsage =
    "usage: zelsetup [--display terminal|dump:FILE|dump+attr:FILE] [--size WxH]\n"
    "                [--keyboard terminal|script:FILE]\n"
    "                [--printer file:PATH|pipe:COMMAND|pdf:PATH]\n"
    "                [--graphics terminal|svg:DIR] [--config]\n"
    "       zelsetup --help\n";

// The defaults and size limits in this text are typed by hand, so a change to those plan_setup
// starts from or parse_size checks must be repeated here.
const char* const kSetupHelp =
    "usage: zelsetup [--display terminal|dump:FILE|dump+attr:FILE] [--size WxH]\n"
    "                [--keyboard terminal|script:FILE]\n"
    "                [--printer file:PATH|pipe:COMMAND|pdf:PATH]\n"
    "                [--graphics terminal|svg:DIR] [--config]\n"
    "Writes the driver files TD.DRV, KB.DRV, PR.DRV (and GD.DRV) into the current\n"
    "directory, where zel reads them at start-up.\n"
    "  --display terminal      the terminal, at its own size (the default)\n"
    "  --display dump:FILE     screen snapshots written to FILE (80x25 unless --size)\n"
    "  --display dump+attr:FILE  the same with a line of attribute digits per screen line\n"
    "  --size WxH              the display's size, 40x10 to 512x512\n"
    "  --keyboard terminal     the terminal's keys (the default)\n"
    "  --keyboard script:FILE  keys typed from FILE; the run ends when it is used up\n"
    "  --printer file:PATH     printed output appended to PATH (default ZELPRINT.PRN)\n"
    "  --printer pipe:COMMAND  each print job sent to COMMAND's standard input\n"
    "  --printer pdf:PATH      each print job drawn as a PDF file at PATH\n"
    "  --graphics terminal     graphs drawn on the terminal in braille (until a key)\n"
    "  --graphics svg:DIR      each graph drawn written as a new SVG file in DIR\n"
    "                          (without --graphics: no GD.DRV; viewing beeps, saving works)\n"
    "  --config                also ZEL.CNF with the built-in default settings\n"
    "  --help                  this text\n"
    "A relative FILE or PATH is taken from the directory zel is started in.\n";

namespace {

// "kind:ARG" -> "kind ARG" when kind is one of `with_arg`; "kind" alone
// when it is `bare`. Empty result: not a valid value.
std::string binding_of(const std::string& value, std::initializer_list<const char*> with_arg, const char* bare) {
    if (bare && value == bare) return value;
    auto colon = value.find(':');
    // An empty argument is refused too, so "dump:" fails just as "dump" does.
    if (colon == std::string::npos || colon + 1 >= value.size()) return {};
    std::string kind = value.substr(0, colon);
    // Only the first colon separates, so later ones stay in the argument: "pipe:a b:c" becomes
    // "pipe a b:c".
    for (const char* k : with_arg)
        if (kind == k) return kind + " " + value.substr(colon + 1);
    return {};
}

// Reads "80x25" into w = 80 and h = 25. Both may already be overwritten when it returns false, so
// the caller must not use them then.
bool parse_size(const std::string& s, int& w, int& h) {
    auto x = s.find_first_of("xX");
    if (x == std::string::npos || x == 0 || x + 1 >= s.size()) return false;
    try {
        // stoi stops quietly at the first non-digit; comparing `used` with the length of each part
        // rejects input such as "80ax25" or "80x25x3". Input with no number or one too large for
        // int throws, and the handler makes that a plain false.
        std::size_t used = 0;
        w = std::stoi(s.substr(0, x), &used);
        if (used != x) return false;
        h = std::stoi(s.substr(x + 1), &used);
        if (used != s.size() - x - 1) return false;
    } catch (const std::exception&) {
        return false;
    }
    return w >= kMinDisplayWidth && h >= kMinDisplayHeight && w <= kMaxDisplayWidth && h <= kMaxDisplayHeight;
}

}  // namespace

SetupPlan plan_setup(const std::vector<std::string>& args) {
    // These hold the form binding_of returns, a space in place of the colon. An empty `graphics`
    // means no graphics driver file, and a width of -1 means that no size was given.
    std::string display = "terminal", keyboard = "terminal", printer = "file ZELPRINT.PRN", graphics;
    int width = -1, height = -1;
    bool config = false;
    SetupPlan plan;
    // Drops files already planned, so a plan with an error never carries a partial set.
    auto fail = [&](const std::string& why) {
        plan.files.clear();
        plan.error = why;
        return plan;
    };
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        // Takes the next argument whatever it looks like, even one starting with dashes, and
        // advances `i` so that the loop does not read it again as an option.
        auto value = [&](std::string& out) {
            if (i + 1 >= args.size()) return false;
            out = args[++i];
            return true;
        };
        std::string v;
        if (a == "--help") {
            if (args.size() != 1) return fail("--help takes no other options");
            plan.help = true;
            return plan;
        } else if (a == "--config") {
            config = true;
        } else if (a == "--display") {
            // The empty string from binding_of marks a bad value. A repeated option simply
            // replaces the earlier one.
            if (!value(v) || (display = binding_of(v, {"dump", "dump+attr"}, "terminal")).empty())
                return fail("bad --display value");
        } else if (a == "--keyboard") {
            if (!value(v) || (keyboard = binding_of(v, {"script"}, "terminal")).empty())
                return fail("bad --keyboard value");
        } else if (a == "--printer") {
            if (!value(v) || (printer = binding_of(v, {"file", "pipe", "pdf"}, nullptr)).empty())
                return fail("bad --printer value");
        } else if (a == "--graphics") {
            if (!value(v) || (graphics = binding_of(v, {"svg"}, "terminal")).empty())
                return fail("bad --graphics value");
        } else if (a == "--size") {
            if (!value(v) || !parse_size(v, width, height)) return fail("bad --size value");
        } else {
            return fail("unknown option " + a);
        }
    }
    // Matches both "dump FILE" and "dump+attr FILE". This waits until the loop is over because
    // --size may come before --display.
    const bool dump = display.rfind("dump", 0) == 0;
    if (width < 0) {
        width = dump ? kDumpDefaultWidth : 0;
        height = dump ? kDumpDefaultHeight : 0;
    }
    // driver_file_bytes refuses a value it cannot store by throwing, possibly after earlier files
    // were added; fail then clears those.
    try {
        plan.files.push_back({"TD.DRV", driver_file_bytes(DriverKind::Display, display, width, height)});
        plan.files.push_back({"KB.DRV", driver_file_bytes(DriverKind::Keyboard, keyboard)});
        plan.files.push_back({"PR.DRV", driver_file_bytes(DriverKind::Printer, printer)});
        if (!graphics.empty())
            plan.files.push_back({"GD.DRV", driver_file_bytes(DriverKind::Graphics, graphics)});
    } catch (const std::invalid_argument&) {
        return fail("a value is too long or holds a NUL byte");
    }
    if (config) plan.files.push_back({"ZEL.CNF", configuration_file_bytes(DefaultSettings{})});
    return plan;
}

}  // namespace zel
