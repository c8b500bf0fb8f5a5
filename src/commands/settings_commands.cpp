// The handlers of /Worksheet Global (but Default), /Worksheet Column-Width,
// Titles, Window and Status, and the /Range settings commands.
#include "commands/command_prompts.h"
#include "commands/format_items.h"
#include "commands/justify.h"
#include "commands/range_settings.h"
#include "commands/status_screens.h"
#include "commands/width_prompt.h"
#include "commands/window_commands.h"
#include "commands/worksheet_commands.h"
#include "sheet/window_view.h"
#include "ui/help_contexts.h"
#include "ui/prompts.h"

namespace zel {

namespace {

// Pairs the global and the range command of one alignment with the prefix character both of them
// use, so the two registration loops cannot disagree.
struct PrefixItem {
    CommandId global;
    CommandId range;
    char prefix;
};
constexpr PrefixItem kPrefixItems[] = {
    {CommandId::WorksheetGlobalLabelPrefixLeft, CommandId::RangeLabelPrefixLeft, kPrefixLeft},
    {CommandId::WorksheetGlobalLabelPrefixRight, CommandId::RangeLabelPrefixRight, kPrefixRight},
    {CommandId::WorksheetGlobalLabelPrefixCenter, CommandId::RangeLabelPrefixCenter, kPrefixCentre},
};

}  // namespace

// The handlers run long after this function has returned, so they capture loop items by value and
// the object by pointer; this object must outlive their use. Handlers that prompt return Stay when
// the user cancels and Done once the setting is made.
void WorksheetCommands::register_settings(CommandRegistry& r) {
    for (const FormatItem& item : format_items()) {
        // Some formats exist only as a range command; their global id is None and must not be
        // registered.
        if (item.global == CommandId::None) continue;
        r.set(item.global, [this, item](Interaction& interaction) {
            const std::optional<std::uint8_t> f = chosen_format(interaction, item);
            if (!f) return MenuResult::Stay;
            // The format belongs to the current window, not to the worksheet, so after a split the
            // two windows can show different global formats.
            context.window().global_format = *f;
            context.screen().mark_for_redraw();
            return MenuResult::Done;
        });
    }
    // Only the setting changes. Labels already in cells carry their own prefix, which
    // range_label_prefix rewrites, so nothing on screen needs redrawing.
    for (const PrefixItem& item : kPrefixItems) {
        const char prefix = item.prefix;
        r.set(item.global, [this, prefix](Interaction&) {
            sheet.settings.label_prefix = prefix;
            return MenuResult::Done;
        });
    }
    // The prompt edits the window's global width in place and shows each step, and it puts the old
    // value back itself on Esc. Nothing is left to undo here.
    r.set(CommandId::WorksheetGlobalColumnWidth, [this](Interaction& interaction) {
        interaction.help_context = kHelpGlobalColumnWidth;
        return prompt_width(context, "Enter global column width (1..72): ", context.window().global_width) ? MenuResult::Done
                                                                                                 : MenuResult::Stay;
    });

    const struct {
        CommandId id;
        RecalcOrder order;
    } orders[] = {{CommandId::WorksheetGlobalRecalculationNatural, RecalcOrder::Natural},
                  {CommandId::WorksheetGlobalRecalculationColumnwise, RecalcOrder::Columnwise},
                  {CommandId::WorksheetGlobalRecalculationRowwise, RecalcOrder::Rowwise}};
    // The table is a local array that is gone when the function returns, so each handler gets its
    // own copy of the order instead of a reference to the entry.
    for (const auto& o : orders) {
        const RecalcOrder order = o.order;
        r.set(o.id, [this, order](Interaction&) {
            context.recalc.set_order(order);
            return MenuResult::Done;
        });
    }
    r.set(CommandId::WorksheetGlobalRecalculationAutomatic, [this](Interaction&) {
        context.recalc.set_automatic(true);
        return MenuResult::Done;
    });
    r.set(CommandId::WorksheetGlobalRecalculationManual, [this](Interaction&) {
        context.recalc.set_automatic(false);
        return MenuResult::Done;
    });
    // The current count is offered as the starting answer. With 1 and 50 as the bounds given to
    // the prompt, the answer fits the byte it is cast to.
    r.set(CommandId::WorksheetGlobalRecalculationIteration, [this](Interaction& interaction) {
        interaction.help_context = kHelpIterationCount;
        const std::optional<int> n = prompt_number(interaction, "Enter iteration count (1..50): ", sheet.settings.iteration_count,
                                                   1, 50, "Illegal iteration count");
        if (!n) return MenuResult::Stay;
        context.recalc.set_iteration_count(static_cast<std::uint8_t>(*n));
        return MenuResult::Done;
    });
    // This is the switch for the worksheet as a whole, held by the cell store. The protection bit
    // of single cells is a separate matter, changed by the range handlers below.
    r.set(CommandId::WorksheetGlobalProtectionEnable, [this](Interaction&) {
        sheet.cells.set_protection(true);
        context.screen().mark_for_redraw();
        return MenuResult::Done;
    });
    r.set(CommandId::WorksheetGlobalProtectionDisable, [this](Interaction&) {
        sheet.cells.set_protection(false);
        context.screen().mark_for_redraw();
        return MenuResult::Done;
    });

    r.set(CommandId::WorksheetColumnWidthSet, [this](Interaction& interaction) {
        WindowBlock& w = context.window();
        // A reference into the window's width table, so that prompt_width changes the real column
        // and the user sees it move while choosing.
        std::uint8_t& width = w.widths[w.cursor_column];
        const std::uint8_t before = width;
        // A stored 0 means the column follows the global width. The prompt needs a real width to
        // start from: with a global width of 9, a stored 0 becomes 9 for the time of the prompt.
        if (width == 0) width = w.global_width;
        interaction.help_context = kHelpColumnWidth;
        if (prompt_width(context, "Enter column width (1..72): ", width)) return MenuResult::Done;
        // Cancelled: a column that followed the global width goes on doing so.
        width = before;
        // On Esc the prompt restored its own starting value, which may be the borrowed 9 and not
        // the stored 0. Now that the stored value is back, the columns are counted again from it.
        count_columns(w);
        context.screen().mark_for_redraw();
        return MenuResult::Stay;
    });
    // Writing 0 gives the column back to the global width, so later changes of that width reach it
    // again. The count of columns that fit must follow.
    r.set(CommandId::WorksheetColumnWidthReset, [this](Interaction&) {
        WindowBlock& w = context.window();
        w.widths[w.cursor_column] = 0;
        count_columns(w);
        context.screen().mark_for_redraw();
        return MenuResult::Done;
    });

    // Ends a titles or window command. A refused command still returns Done, and the screen is
    // marked in both cases because a refusal can come after a change: titles_vertical, for one,
    // removes the old titles before it finds that the pointer leaves no room for new ones.
    const auto beep_unless = [this](bool done) {
        if (!done) context.screen().beep();
        context.screen().mark_for_redraw();
        return MenuResult::Done;
    };
    // The titles function runs first, as the argument, so the redraw mark is set after the window
    // block has its new values. The helper is captured by value because it is a local of this
    // function.
    r.set(CommandId::WorksheetTitlesBoth, [this, beep_unless](Interaction&) { return beep_unless(titles_both(sheet.settings)); });
    r.set(CommandId::WorksheetTitlesHorizontal,
          [this, beep_unless](Interaction&) { return beep_unless(titles_horizontal(sheet.settings)); });
    r.set(CommandId::WorksheetTitlesVertical,
          [this, beep_unless](Interaction&) { return beep_unless(titles_vertical(sheet.settings)); });
    r.set(CommandId::WorksheetTitlesClear, [this, beep_unless](Interaction&) { return beep_unless(titles_clear(sheet.settings)); });
    // The split and clear functions work only on the settings, so the handler passes them the
    // screen size from which they compute the window sizes.
    r.set(CommandId::WorksheetWindowHorizontal, [this, beep_unless](Interaction& interaction) {
        return beep_unless(window_split_horizontal(sheet.settings, interaction.screen.width(), interaction.screen.height()));
    });
    r.set(CommandId::WorksheetWindowVertical, [this, beep_unless](Interaction& interaction) {
        return beep_unless(window_split_vertical(sheet.settings, interaction.screen.width(), interaction.screen.height()));
    });
    r.set(CommandId::WorksheetWindowClear, [this, beep_unless](Interaction& interaction) {
        return beep_unless(window_clear(sheet.settings, interaction.screen.width(), interaction.screen.height()));
    });
    r.set(CommandId::WorksheetWindowSync, [this](Interaction&) {
        sheet.settings.scroll_sync = true;
        context.screen().mark_for_redraw();
        return MenuResult::Done;
    });
    // Only the flag changes; neither window is moved, and no redraw is asked for.
    r.set(CommandId::WorksheetWindowUnsync, [this](Interaction&) {
        sheet.settings.scroll_sync = false;
        return MenuResult::Done;
    });
    r.set(CommandId::WorksheetStatus, [this](Interaction& interaction) {
        interaction.help_context = kHelpWorksheetStatus;
        worksheet_status(interaction, sheet.settings, sheet.cells);
        return MenuResult::Done;
    });
}

// These handlers ask for everything before they touch a cell, so a cancel at any prompt leaves the
// worksheet as it was. The work itself goes to the range functions, which mark the redraw or leave
// it out as needed.
void WorksheetCommands::register_range_settings(CommandRegistry& r) {
    for (const FormatItem& item : format_items()) {
        r.set(item.range, [this, item](Interaction& interaction) {
            // The format, with whatever further answer it needs, is settled before the range is
            // asked for. Cancelling either question returns Stay.
            const std::optional<std::uint8_t> f = chosen_format(interaction, item);
            if (!f) return MenuResult::Stay;
            const std::optional<Range> range = ask_range_at_pointer(context, kHelpFormatRange, "Enter range to format: ");
            if (!range) return MenuResult::Stay;
            range_format(edit(), *range, *f);
            return MenuResult::Done;
        });
    }
    for (const PrefixItem& item : kPrefixItems) {
        const char prefix = item.prefix;
        r.set(item.range, [this, prefix](Interaction&) {
            const std::optional<Range> range = ask_range_at_pointer(context, kHelpLabelRange, "Enter range of labels: ");
            if (!range) return MenuResult::Stay;
            range_label_prefix(edit(), *range, prefix);
            return MenuResult::Done;
        });
    }
    // One row per command, as protecting and unprotecting differ only in the flag, the help page
    // and the prompt text.
    const struct {
        CommandId id;
        bool protect;
        int help_context;
        const char* prompt;
    } protection[] = {{CommandId::RangeProtect, true, kHelpProtect, "Enter range to protect: "},
                      {CommandId::RangeUnprotect, false, kHelpUnprotect, "Enter range to unprotect: "}};
    for (const auto& p : protection) {
        // Copies the row, since the array does not outlive this function. The prompt pointer
        // inside the copy stays valid because it points to a string literal.
        const auto item = p;
        r.set(item.id, [this, item](Interaction&) {
            const std::optional<Range> range = ask_range_at_pointer(context, item.help_context, item.prompt);
            if (!range) return MenuResult::Stay;
            range_protect(edit(), *range, item.protect);
            return MenuResult::Done;
        });
    }
    // Unlike the other commands here, this one can change what cells hold and not just how they
    // show, but it asks for its range in the same way.
    r.set(CommandId::RangeJustify, [this](Interaction&) {
        const std::optional<Range> range = ask_range_at_pointer(context, kHelpJustify, "Enter justify range: ");
        if (!range) return MenuResult::Stay;
        range_justify(edit(), *range);
        return MenuResult::Done;
    });
}

}  // namespace zel
