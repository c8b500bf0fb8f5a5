/*
 * Handlers here collect what a command needs from the user and then pass it to an engine that
 * changes the worksheet. Giving up at a prompt returns Stay before an engine has been called, so
 * the worksheet is untouched; Done is returned once the engine has run. Each engine that edits the
 * sheet through a SheetEdit gets one built by edit() at that moment. The stored lambdas capture
 * this, including the one placed in the context's hooks, so the object has to outlive both the
 * registry and any use of that hook.
 */
#include "commands/worksheet_commands.h"

#include "commands/command_prompts.h"
#include "commands/copy_move.h"
#include "commands/insert_delete.h"
#include "commands/name_prompt.h"
#include "commands/range_name_ops.h"
#include "ui/help_contexts.h"
#include "ui/menu.h"

namespace zel {

// Built anew on each call instead of being kept, so a macro_cell hook assigned after construction
// is seen by the next command.
SheetEdit WorksheetCommands::edit() const { return SheetEdit{sheet, context.recalc, &context.screen(), hooks.macro_cell}; }

// Asks nothing itself: the erase starts at once, so a caller that wants a confirmation must get it
// first.
void WorksheetCommands::erase_all() const {
    WorksheetErase e{sheet, defaults, context.screen(), &context.recalc, EraseHooks{hooks.stop_macro, hooks.graph_display_clear}};
    erase_worksheet(e);
}

void WorksheetCommands::register_all(CommandRegistry& r) {
    register_copy_move_names(r);
    register_insert_delete(r);
    register_settings(r);
    register_range_settings(r);
    register_defaults(r);
    // The names are reached through the sheet reference when the hook is called, so names created
    // after registration are offered too.
    context.hooks.name_menu = [this] { return name_menu(context.interaction, sheet.range_names); };
}

namespace {

// /Copy and /Move: FROM anchored at the pointer, TO from the middle of the
// line starting free; Esc at TO goes back to FROM, which then shows the
// range given before.
struct FromTo {
    Range from, to;
};
std::optional<FromTo> ask_from_to(SheetContext& context, int help_context, std::string_view from_prompt,
                                  std::string_view to_prompt) {
    // Declared outside the loop so that the FROM range survives an Esc at TO; inside it, every
    // return to FROM would start from the pointer again.
    Range from = pointer_range(context);
    RangeStart from_start = RangeStart::AtPointer;
    for (;;) {
        if (!ask_range(context, help_context, from_prompt, from, from_start)) return std::nullopt;
        // Rebuilt from the pointer on each pass, so a TO that was abandoned leaves nothing behind.
        Range to = pointer_range(context);
        if (ask_range(context, help_context, to_prompt, to, RangeStart::Free, middle_of_line(context))) return FromTo{from, to};
        // From the second pass on, FROM must open on the range already given instead of anchoring
        // at the pointer.
        from_start = RangeStart::FromRange;
    }
}

}  // namespace

void WorksheetCommands::register_copy_move_names(CommandRegistry& r) {
    r.set(CommandId::Copy, [this](Interaction&) {
        const auto ft = ask_from_to(context, kHelpCopy, "Enter range to copy FROM: ", "Enter range to copy TO: ");
        if (!ft) return MenuResult::Stay;
        copy_block(edit(), ft->from, ft->to, false);
        return MenuResult::Done;
    });
    r.set(CommandId::Move, [this](Interaction&) {
        const auto ft = ask_from_to(context, kHelpMove, "Enter range to move FROM: ", "Enter range to move TO: ");
        if (!ft) return MenuResult::Stay;
        // Only the c1, r1 corner of TO is used, as the block keeps its own size: a TO of C5..F9
        // passes just C5.
        move_block(edit(), ft->from, CellAddr{ft->to.c1, ft->to.r1}, true);
        return MenuResult::Done;
    });

    r.set(CommandId::RangeNameCreate, [this](Interaction& interaction) {
        // Cancelling the range prompt comes round to the name again; only cancelling the name
        // prompt leaves the command.
        for (;;) {
            // Set on every pass, not once before the loop, because the range prompt in between is
            // given a help context of its own and uses the panel.
            interaction.help_context = kHelpNameCreate;
            interaction.screen.set_write_position(0, kCommandPromptLine);
            const std::optional<std::string> name = prompt_name(interaction, sheet.range_names, "Enter name: ");
            if (!name) return MenuResult::Stay;
            // An existing name's prompt starts from its range; one whose
            // range was deleted (a corner 65535) starts free.
            const std::optional<Range> old = sheet.range_names.find(*name);
            Range range = old ? *old : pointer_range(context);
            if (!ask_range(context, kHelpNameRange, "Enter range: ", range,
                           old ? RangeStart::FromRange : RangeStart::AtPointer, middle_of_line(context)))
                continue;
            name_create(edit(), *name, range);
            return MenuResult::Done;
        }
    });
    r.set(CommandId::RangeNameDelete, [this](Interaction& interaction) {
        interaction.help_context = kHelpNameDelete;
        const std::optional<std::string> name = prompt_name(interaction, sheet.range_names, "Enter name to delete: ");
        if (!name) return MenuResult::Stay;
        name_delete(edit(), *name);
        return MenuResult::Done;
    });
    r.set(CommandId::RangeNameReset, [this](Interaction&) {
        name_reset(edit());
        return MenuResult::Done;
    });
    const struct {
        CommandId id;
        LabelSide side;
    } labels[] = {{CommandId::RangeNameLabelsRight, LabelSide::Right},
                  {CommandId::RangeNameLabelsDown, LabelSide::Down},
                  {CommandId::RangeNameLabelsLeft, LabelSide::Left},
                  {CommandId::RangeNameLabelsUp, LabelSide::Up}};
    for (const auto& l : labels) {
        // Copied into the lambda because the labels array is local and is gone by the time the
        // command runs.
        const LabelSide side = l.side;
        r.set(l.id, [this, side](Interaction& interaction) {
            const std::optional<Range> range = ask_range_at_pointer(context, kHelpNameLabels, "Enter label range: ");
            if (!range) return MenuResult::Stay;
            // A positive result is reported by the beep alone; the command still ends with Done.
            if (name_labels(edit(), side, *range) > 0) interaction.screen.beep();
            return MenuResult::Done;
        });
    }
}

void WorksheetCommands::register_insert_delete(CommandRegistry& r) {
    const struct {
        CommandId id;
        bool insert;
        Axis axis;
        int help_context;
        const char* prompt;
    } lines[] = {
        {CommandId::WorksheetInsertColumn, true, Axis::Columns, kHelpInsertColumns, "Enter column insert range: "},
        {CommandId::WorksheetInsertRow, true, Axis::Rows, kHelpInsertRows, "Enter row insert range: "},
        {CommandId::WorksheetDeleteColumn, false, Axis::Columns, kHelpDeleteColumns,
         "Enter range of columns to delete: "},
        {CommandId::WorksheetDeleteRow, false, Axis::Rows, kHelpDeleteRows, "Enter range of rows to delete: "},
    };
    for (const auto& l : lines) {
        // The handler needs its own copy, since the table ends with this function; the prompt
        // pointer in it stays valid because it points to a string literal.
        const auto item = l;
        r.set(item.id, [this, item](Interaction&) {
            const std::optional<Range> range = ask_range_at_pointer(context, item.help_context, item.prompt);
            if (!range) return MenuResult::Stay;
            // Only the coordinates along the axis count. With columns and rows numbered from 0,
            // B3..D7 gives 1 to 3 for a column command and 2 to 6 for a row command.
            const int first = item.axis == Axis::Columns ? range->c1 : range->r1;
            const int last = item.axis == Axis::Columns ? range->c2 : range->r2;
            if (item.insert)
                insert_lines(edit(), item.axis, first, last);
            else
                delete_lines(edit(), item.axis, first, last);
            return MenuResult::Done;
        });
    }
    r.set(CommandId::RangeErase, [this](Interaction&) {
        const std::optional<Range> range = ask_range_at_pointer(context, kHelpRangeErase, "Enter range to erase: ");
        if (!range) return MenuResult::Stay;
        range_erase(edit(), *range);
        return MenuResult::Done;
    });
    r.set(CommandId::WorksheetEraseYes, [this](Interaction&) {
        erase_all();
        return MenuResult::Done;
    });
}

}  // namespace zel
