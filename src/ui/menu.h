#pragma once
// Menus as data and the one routine that shows and drives any of them.
//
// A menu is a table of items shown on control panel line 2 (screen line 1),
// with the highlighted item's description on line 3. An item opens another
// menu, runs a registered command (which may show a next menu of its own),
// or, in menus built at run time (a macro's /XM menu), runs its own action.
#include <functional>
#include <string>
#include <vector>

#include "ui/interaction.h"
#include "ui/help_contexts.h"

namespace zel {

struct MenuItem {
    std::string name;          // the word shown; its first character selects it
    std::string description;   // the line shown under the names
    // What choosing it does, in this order of precedence:
    std::function<MenuResult(Interaction&)> action;   // run-time menus
    CommandId command = CommandId::None;              // a registered command (with submenu as its follow-up)
    const Menu* submenu = nullptr;                    // opens this menu
    // In a menu whose items stay, this item's done closes the menu (Quit, Go).
    bool leaves = false;
};

struct Menu {
    std::string title;                  // "/Worksheet Global": the path, for tests and messages
    int help_context = kNoHelpContext;
    // "Items stay in this menu except Quit": when an item finishes with done,
    // this menu is shown again, unless the item leaves.
    bool items_stay = false;
    std::vector<MenuItem> items;
};

// Text kept at the left of the names line while a menu shows, with the
// names starting at `first_column` (or right after the text when it is
// longer): the print menu shown beside the print file's name.
struct MenuLead {
    std::string text;
    int first_column = 0;
};

// Shows the menu and drives it until an item finishes with done (returned)
// or Esc (stay, to whatever opened it). A menu without items beeps and
// returns stay.
MenuResult menu_run(Interaction& interaction, const Menu& menu);
MenuResult menu_run(Interaction& interaction, const Menu& menu, const MenuLead& lead);

}  // namespace zel
