#pragma once
// The Interaction bundle every menu, prompt and command gets: the screen,
// the keys, the error report, the help context, the editor's and the
// program's hooks, and the command registry.
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "screen/screen_writer.h"
#include "ui/command_registry.h"
#include "ui/error_report.h"
#include "ui/keys.h"
#include "ui/line_edit.h"

namespace zel {

// Hooks into subsystems the menus and prompts need but do not own.
struct InteractionHooks {
    std::function<void()> quit_program;                 // /Quit Yes; does not return
    std::function<bool()> macro_running;                // a keyboard macro is running
    std::function<MenuResult()> macro_x_command;        // X typed in a menu while a macro runs
    // prompt_value: compile the answer as a formula with A1 as the formula
    // cell and evaluate it; nullopt when it does not compile.
    std::function<std::optional<double>(std::string_view text)> evaluate;
    std::function<std::string(double)> format_general;  // a number in General format
};

// Everything menus, prompts and commands work with, in one reference.
struct Interaction {
    Interaction(ScreenWriter& s, Keys& k, ErrorReport& e) : screen(s), keys(k), errors(e) {}
    Interaction(const Interaction&) = delete;
    Interaction& operator=(const Interaction&) = delete;

    ScreenWriter& screen;
    Keys& keys;
    ErrorReport& errors;
    int help_context = 0;      // the help screen the HELP key shows now
    LineEditHooks edit_hooks;
    InteractionHooks hooks;
    CommandRegistry commands;
};

}  // namespace zel
