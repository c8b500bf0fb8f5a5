/*
 * Draws a menu held as data, waits for a key, carries out the chosen item and then shows the menu
 * again or ends. Both menu_run overloads lead to run, which keeps the highlighted index and leaves
 * the item's work to choose. A submenu is a nested call of menu_run: Stay brings the opening menu
 * back, while Done closes it too, unless that menu's items stay.
 */
#include "ui/menu.h"

#include <algorithm>
#include <cstddef>

#include "base/ascii.h"

namespace zel {

namespace {

constexpr int kNamesLine = 1;        // control panel line 2
constexpr int kDescriptionLine = 2;  // control panel line 3

// The first item in table order whose name begins with the typed character.
std::ptrdiff_t item_for_key(const Menu& menu, int k) {
    if (!key::is_printable(k)) return -1;
    for (std::size_t i = 0; i < menu.items.size(); ++i) {
        const std::string& name = menu.items[i].name;
        // When names share a first letter, typing it reaches the first of them; the others need
        // the pointer keys and Enter.
        if (!name.empty() && ascii_upper(static_cast<unsigned char>(name[0])) == ascii_upper(k))
            return static_cast<std::ptrdiff_t>(i);
    }
    return -1;
}

// Names on line 1, each followed by two blanks; starts[i] is the column of
// name i and starts[n] the column after the last name and its blanks.
void draw_names(ScreenWriter& s, const Menu& menu, const MenuLead* lead, std::vector<int>& starts) {
    s.set_attribute(kAttrNormal);
    int col = 0;
    if (lead) {
        s.set_write_position(0, kNamesLine);
        s.put_text(lead->text);
        // A lead of 20 characters with first_column 12 puts the names at column 20, so they do not
        // overwrite it.
        col = std::max(lead->first_column, static_cast<int>(lead->text.size()));
    }
    s.set_write_position(col, kNamesLine);
    for (std::size_t i = 0; i < menu.items.size(); ++i) {
        starts[i] = s.write_col();
        s.put_text(menu.items[i].name);
        s.put_blanks(2);
    }
    // The extra entry lets draw_selection find the end of the last name the same way as for the
    // others.
    starts[menu.items.size()] = s.write_col();
}

// The description of the highlighted item, and the highlight on its name only.
void draw_selection(ScreenWriter& s, const Menu& menu, const std::vector<int>& starts, std::size_t current) {
    const int w = s.width();
    s.clear_lines(kDescriptionLine, 1);
    s.set_attribute(kAttrNormal);
    s.set_write_position(0, kDescriptionLine);
    s.put_text(menu.items[current].description);
    // The old selection is not remembered, so the highlight is taken off the whole line first.
    s.display().remove_highlight(kNamesLine * w, w);
    const int start = starts[current];
    // The two blanks behind the name are left out: starts of 0 and 6 highlight columns 0 to 3. An
    // empty name gives end equal to start and gets no highlight.
    const int end = std::min(starts[current + 1] - 2, w);
    if (start >= 0 && end > start) s.display().add_highlight(kNamesLine * w + start, end - start);
}

MenuResult choose(Interaction& interaction, const Menu& menu, const MenuItem& item) {
    MenuResult r;
    if (item.action) {
        r = item.action(interaction);
    } else if (item.command != CommandId::None) {
        // The submenu is handed to the command, not opened here; a registered command therefore
        // takes precedence over the plain submenu case below.
        r = interaction.commands.run(item.command, interaction, item.submenu);
    } else if (item.submenu) {
        r = menu_run(interaction, *item.submenu);
    } else {
        interaction.screen.beep();
        r = MenuResult::Stay;
    }
    // Done from an item is turned into Stay here, which makes run show this menu again; an item
    // marked as leaving lets its Done through.
    if (menu.items_stay && !item.leaves) r = MenuResult::Stay;
    return r;
}

MenuResult run(Interaction& interaction, const Menu& menu, const MenuLead* lead) {
    ScreenWriter& s = interaction.screen;
    const std::size_t n = menu.items.size();
    // An empty menu must return here, since n - 1 would wrap around and items[current] would not
    // exist.
    if (n == 0) {
        s.beep();
        return MenuResult::Stay;
    }
    std::vector<int> starts(n + 1);
    // Declared outside the loop, so the highlight is still on the chosen item when the menu comes
    // back.
    std::size_t current = 0;
    for (;;) {
        // Set on every pass, because the item just carried out may have changed the mode, the
        // panel or the cursor.
        interaction.help_context = menu.help_context;
        s.hide_cursor();
        s.set_mode(Mode::Menu);
        s.clear_panel();
        draw_names(s, menu, lead, starts);

        bool chosen = false;
        while (!chosen) {
            draw_selection(s, menu, starts, current);
            const int k = interaction.keys.get_key();
            switch (k) {
            case key::Esc:
                s.clear_panel();
                return MenuResult::Stay;
            case key::Enter:
                chosen = true;
                break;
            case key::Left:
                // The index is unsigned, so 0 is handled apart: with three items Left goes from 0
                // to 2.
                current = current == 0 ? n - 1 : current - 1;
                break;
            case key::Right:
                current = current + 1 == n ? 0 : current + 1;
                break;
            case key::Home:
                current = 0;
                break;
            case key::End:
                current = n - 1;
                break;
            default: {
                // The menu's own items are asked first, so an item beginning with X wins over the
                // macro command. Without one, X reaches the command while the macro is running;
                // during a pause it beeps.
                const std::ptrdiff_t i = item_for_key(menu, k);
                if (i >= 0) {
                    current = static_cast<std::size_t>(i);
                    chosen = true;
                } else if (ascii_upper(k) == 'X' && interaction.hooks.macro_running && interaction.hooks.macro_running() &&
                           interaction.hooks.macro_x_command) {
                    s.clear_panel();
                    // The result bypasses choose, so items_stay does not keep this menu open after
                    // a macro command.
                    return interaction.hooks.macro_x_command();
                } else {
                    s.beep();
                }
            }
            }
        }

        s.clear_panel();
        const int saved_context = interaction.help_context;
        const MenuResult r = choose(interaction, menu, menu.items[current]);
        interaction.help_context = saved_context;
        if (r == MenuResult::Done) return MenuResult::Done;
    }
}

}  // namespace

MenuResult menu_run(Interaction& interaction, const Menu& menu) { return run(interaction, menu, nullptr); }

MenuResult menu_run(Interaction& interaction, const Menu& menu, const MenuLead& lead) { return run(interaction, menu, &lead); }

}  // namespace zel
