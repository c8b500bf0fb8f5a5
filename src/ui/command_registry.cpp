/*
 * Holds one handler slot for each command id and dispatches through it. The constructor fills the
 * slots of the built-in commands; owners then bind theirs with set, where a later call on the same
 * id replaces the earlier handler. run asks has first, so an empty slot or an id out of range ends
 * in a beep instead of a call on an empty std::function.
 */
#include "ui/command_registry.h"

#include "base/restart.h"
#include "ui/interaction.h"
#include "ui/menu.h"

namespace zel {

namespace {

std::size_t index_of(CommandId id) { return static_cast<std::size_t>(id); }

// The No items of confirmation menus: abandon the command, back to READY.
constexpr CommandId kRestartCommands[] = {
    CommandId::QuitNo, CommandId::WorksheetEraseNo, CommandId::FileEraseNo, CommandId::ConfirmReplaceCancel,
};

// Quit items that only leave their menu.
constexpr CommandId kLeaveCommands[] = {
    CommandId::WorksheetGlobalDefaultQuit, CommandId::WorksheetGlobalDefaultPrinterQuit,
    CommandId::PrintQuit,                  CommandId::PrintOptionsQuit,
    CommandId::GraphQuit,                  CommandId::GraphResetQuit,
    CommandId::GraphOptionsQuit,           CommandId::GraphOptionsFormatQuit,
    CommandId::GraphOptionsScaleYScaleQuit, CommandId::GraphOptionsScaleXScaleQuit,
    CommandId::GraphOptionsDataLabelsQuit, CommandId::DataSortQuit,
    CommandId::DataQueryQuit,
};

// Items that open their next menu (their owners may add a step before it).
constexpr CommandId kOpenCommands[] = {CommandId::Print, CommandId::DataQuery};

}  // namespace

CommandRegistry::CommandRegistry() {
    // The lambda has no return statement, so it relies on restart_ready not coming back.
    for (CommandId id : kRestartCommands)
        set(id, [](Interaction&) -> MenuResult { restart_ready(); });
    for (CommandId id : kLeaveCommands)
        set(id, [](Interaction&) { return MenuResult::Done; });
    // Without a next menu there is nothing to open, so the calling menu stays up.
    for (CommandId id : kOpenCommands)
        set(id, [](Interaction& interaction, const Menu* next) { return next ? menu_run(interaction, *next) : MenuResult::Stay; });
    set(CommandId::QuitYes, [](Interaction& interaction) {
        if (!interaction.hooks.quit_program) {
            interaction.screen.beep();
            return MenuResult::Stay;
        }
        interaction.hooks.quit_program();
        return MenuResult::Done;
    });
}

void CommandRegistry::set(CommandId id, CommandHandler handler) {
    const std::size_t i = index_of(id);
    // Id 0 is refused as well as ids past the end, so slot 0 stays empty.
    if (i > 0 && i < kCommandCount) handlers_[i] = std::move(handler);
}

void CommandRegistry::set(CommandId id, std::function<MenuResult(Interaction&)> handler) {
    // Wrapping an empty handler would give a lambda that has() accepts and that throws when
    // called, so the slot is cleared instead.
    if (!handler) {
        clear(id);
        return;
    }
    set(id, CommandHandler([h = std::move(handler)](Interaction& interaction, const Menu*) { return h(interaction); }));
}

void CommandRegistry::clear(CommandId id) {
    const std::size_t i = index_of(id);
    if (i < kCommandCount) handlers_[i] = nullptr;
}

bool CommandRegistry::has(CommandId id) const {
    const std::size_t i = index_of(id);
    return i < kCommandCount && static_cast<bool>(handlers_[i]);
}

MenuResult CommandRegistry::run(CommandId id, Interaction& interaction, const Menu* follow_up) const {
    if (!has(id)) {
        interaction.screen.beep();
        return MenuResult::Stay;
    }
    return handlers_[index_of(id)](interaction, follow_up);
}

}  // namespace zel
