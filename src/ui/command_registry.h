#pragma once
// The registry that binds command ids to their handlers. The subsystems
// that own the commands register their handlers; a command that nobody
// registered beeps when it is chosen and changes nothing.
#include <array>
#include <functional>

#include "ui/command_ids.h"

namespace zel {

struct Menu;
struct Interaction;

// What a menu item's handler returns: done closes every menu and goes back
// to READY; stay shows the calling menu again with the same item highlighted.
enum class MenuResult : std::uint8_t { Done, Stay };

// A command handler. `follow_up` is the menu the tree shows after this
// command (the /Print menu after PrintFile, the alignment menu after
// GraphOptionsDataLabelsA, ...), or nullptr; the handler runs it with
// menu_run when its own prompts are answered, and returns what fits.
using CommandHandler = std::function<MenuResult(Interaction& interaction, const Menu* follow_up)>;

class CommandRegistry {
public:
    // Binds the built-in commands: the No items of the confirmation menus
    // (restart to READY), /Quit Yes (the quit_program hook), the Quit items
    // that only leave their menu (done), and Print and DataQuery, which open
    // their next menu.
    CommandRegistry();

    void set(CommandId id, CommandHandler handler);
    void set(CommandId id, std::function<MenuResult(Interaction&)> handler);
    void clear(CommandId id);
    bool has(CommandId id) const;

    // Runs the command; one that is not registered beeps and returns Stay.
    MenuResult run(CommandId id, Interaction& interaction, const Menu* follow_up) const;

private:
    std::array<CommandHandler, kCommandCount> handlers_{};
};

}  // namespace zel
