/*
 * Connects the /Data menus and the TABLE and QUERY keys to the data engines, with the worksheet's
 * settings as the memory between them. Prompts start from the stored settings; Fill, Table and
 * Distribution edit local copies and store them only when the last prompt is answered, while the
 * sort data range and the query ranges are edited in place. Menu commands and repeat keys share
 * find, extract and run_table, so a repeat uses whatever ranges are stored at that time. The query
 * operation and the table kind are recorded before the engine runs, and the keys choose their
 * action from them.
 */
#include "data/data_commands.h"

#include <array>

#include "commands/command_prompts.h"
#include "data/distribution.h"
#include "data/fill.h"
#include "data/query_find.h"
#include "data/query_records.h"
#include "data/row_sort.h"
#include "data/settings_range.h"
#include "data/what_if_table.h"
#include "ui/command_tree.h"
#include "ui/help_contexts.h"
#include "ui/keys.h"
#include "ui/menu.h"
#include "ui/prompts.h"

namespace zel {

namespace {

// The query operation the QUERY key repeats.
namespace last_operation {
// Stored as a plain byte in the query settings; query_repeat answers None, or a value not listed
// here, with a beep.
inline constexpr std::uint8_t None = 0, Find = 1, Extract = 2, Delete = 3, Unique = 4;
}

// Values of the order byte in the sort settings. The order prompt shows D for exactly 0x00 and A
// for anything else.
inline constexpr std::uint8_t kAscending = 0xFF, kDescending = 0x00;

// Screen line 3 of the control panel, where Fill asks its numbers.
inline constexpr int kValueLine = 2;

}  // namespace

void DataCommands::register_commands(CommandRegistry& r) {
    register_sort(r);
    register_query(r);
    register_fill_table_distribution(r);
    context_.hooks.table_repeat = [this] { table_repeat(); };
    context_.hooks.query_repeat = [this] { query_repeat(); };
}

// --- Sort --------------------------------------------------------------------------

std::optional<std::uint8_t> DataCommands::ask_sort_order(std::uint8_t order) {
    ScreenWriter& s = context_.screen();
    const int col = middle_of_line(context_);
    // Each key redraws the whole prompt, so the letter on screen is the order Enter will return.
    // Starting from A, pressing d shows D, and Enter then returns 0x00; other keys beep and leave
    // the order alone.
    for (;;) {
        s.set_attribute(kAttrNormal);
        s.set_write_position(col, kCommandPromptLine);
        s.clear_to_end_of_line();
        s.put_text("Enter Sort order (A or D): ");
        // Taken before the letter is written, so that the cursor can be set on the letter and not
        // after it.
        const int letter_col = s.write_col();
        s.put_char(order == kDescending ? 'D' : 'A');
        s.display().set_cursor(letter_col, kCommandPromptLine);
        s.set_mode(Mode::Edit);
        const std::uint8_t k = context_.interaction.keys.get_key();
        if (k == 'A' || k == 'a')
            order = kAscending;
        else if (k == 'D' || k == 'd')
            order = kDescending;
        else if (k == key::Enter)
            return order;
        else if (k == key::Esc)
            return std::nullopt;
        else
            s.beep();
    }
}

// Key and order are written together, after both prompts have succeeded, so a cancelled change
// never pairs a new range with an old order. Esc at the order prompt returns to the range prompt,
// which shows the range just entered.
bool DataCommands::ask_sort_key(const char* prompt, Range& key, std::uint8_t& order) {
    Range range = key;
    for (;;) {
        if (!ask_range(context_, kHelpDataSortMenu, prompt, range, RangeStart::FromRange)) return false;
        if (const std::optional<std::uint8_t> o = ask_sort_order(order)) {
            key = range;
            order = *o;
            return true;
        }
    }
}

void DataCommands::register_sort(CommandRegistry& r) {
    r.set(CommandId::DataSortDataRange, [this](Interaction&) {
        // The result is not needed: the range is edited directly in the settings, and the sort
        // menu stays up either way.
        ask_range(context_, kHelpDataSortMenu, "Enter Data range: ", context_.settings().sort.data,
                  RangeStart::FromRange);
        return MenuResult::Stay;
    });
    r.set(CommandId::DataSortPrimaryKey, [this](Interaction&) {
        SortSettings& s = context_.settings().sort;
        ask_sort_key("Enter Primary sort key address: ", s.primary_key, s.primary_order);
        return MenuResult::Stay;
    });
    r.set(CommandId::DataSortSecondaryKey, [this](Interaction&) {
        SortSettings& s = context_.settings().sort;
        ask_sort_key("Enter Secondary sort key address: ", s.secondary_key, s.secondary_order);
        return MenuResult::Stay;
    });
    r.set(CommandId::DataSortReset, [this](Interaction&) {
        SortSettings& s = context_.settings().sort;
        // Both order bytes are left as they are, so the next key prompt still offers the order
        // chosen last.
        s.data = s.primary_key = s.secondary_key = Range::unset();
        return MenuResult::Stay;
    });
    r.set(CommandId::DataSortGo, [this](Interaction& interaction) {
        // With a needed range unset the menu stays up, so that the user can supply it and choose
        // Go again.
        if (sort_go(edit()) == SortOutcome::Unset) {
            interaction.screen.beep();
            return MenuResult::Stay;
        }
        return MenuResult::Done;
    });
}

// --- Query -------------------------------------------------------------------------

void DataCommands::find() {
    // Recorded before the search, so the QUERY key repeats Find even when this attempt ended in a
    // beep.
    query().last_operation = last_operation::Find;
    if (!query_find(context_)) context_.screen().beep();
}

void DataCommands::extract(bool unique) {
    // Recorded even if a range turns out to be unset; once the ranges are given, the QUERY key can
    // run the same operation.
    query().last_operation = unique ? last_operation::Unique : last_operation::Extract;
    if (query_extract(edit(), context_.stack, unique) == QueryOutcome::Unset)
        context_.screen().beep();
    else
        context_.view.redisplay();  // the output shows under the menu
}

void DataCommands::register_query(CommandRegistry& r) {
    r.set(CommandId::DataQuery, [this](Interaction& interaction, const Menu* next) {
        // The query engines work on this number stack, so it is emptied on entry to the menu.
        // query_repeat does the same, as the key does not pass through here.
        context_.stack.reset();
        return next ? menu_run(interaction, *next) : MenuResult::Stay;
    });
    // The member pointer lets one handler body serve all three ranges. It is applied to query()
    // when the command runs, so the current settings are edited.
    const struct {
        CommandId id;
        const char* prompt;
        Range QuerySettings::*range;
    } ranges[] = {
        {CommandId::DataQueryInput, "Enter Input range: ", &QuerySettings::input},
        {CommandId::DataQueryCriterion, "Enter Criterion range: ", &QuerySettings::criterion},
        {CommandId::DataQueryOutput, "Enter Output range: ", &QuerySettings::output},
    };
    for (const auto& item : ranges) {
        // Copied out of the local table, as the handler outlives it.
        const auto field = item.range;
        const char* prompt = item.prompt;
        r.set(item.id, [this, field, prompt](Interaction&) {
            ask_range(context_, kHelpDataQueryMenu, prompt, query().*field, RangeStart::FromRange);
            return MenuResult::Stay;
        });
    }
    r.set(CommandId::DataQueryFind, [this](Interaction&) {
        find();
        return MenuResult::Stay;
    });
    r.set(CommandId::DataQueryExtract, [this](Interaction&) {
        extract(false);
        return MenuResult::Stay;
    });
    r.set(CommandId::DataQueryUnique, [this](Interaction&) {
        extract(true);
        return MenuResult::Stay;
    });
    r.set(CommandId::DataQueryDeleteCancel, [](Interaction&) { return MenuResult::Done; });
    r.set(CommandId::DataQueryDeleteDelete, [this](Interaction& interaction) {
        query().last_operation = last_operation::Delete;
        // Delete ends with Done whether or not the ranges were set, unlike Extract and Unique,
        // which stay in the menu.
        if (query_delete(edit(), context_.stack) == QueryOutcome::Unset)
            interaction.screen.beep();
        else
            context_.view.redisplay();
        return MenuResult::Done;
    });
    r.set(CommandId::DataQueryReset, [this](Interaction&) {
        QuerySettings& q = query();
        q.input = q.criterion = q.output = Range::unset();
        // Forgetting the operation too makes the QUERY key beep until another operation has been
        // chosen.
        q.last_operation = last_operation::None;
        return MenuResult::Stay;
    });
}

void DataCommands::query_repeat() {
    context_.stack.reset();
    switch (query().last_operation) {
    case last_operation::Find: find(); break;
    case last_operation::Extract: extract(false); break;
    case last_operation::Unique: extract(true); break;
    case last_operation::Delete:
        // A repeated Delete goes through the Cancel/Delete menu again instead of removing records
        // at once. The key is pressed outside any menu, so the mode is set here beforehand and the
        // panel is cleared afterwards.
        context_.screen().set_mode(Mode::Menu);
        menu_run(context_.interaction, command_tree().data_query_delete);
        context_.screen().clear_panel();
        break;
    default: context_.screen().beep(); break;
    }
}

// --- Fill, Table, Distribution -----------------------------------------------------

MenuResult DataCommands::fill() {
    FillSettings& f = context_.settings().fill;
    Range range = f.range;
    ScreenWriter& s = context_.screen();
    for (;;) {
        if (!ask_range(context_, kHelpDataMenu, "Enter Fill range: ", range, RangeStart::FromRange))
            return MenuResult::Stay;
        const std::array<const char*, 3> prompts = {"Start: ", "Step: ", "Stop: "};
        // Reloaded from the settings on each pass: backing out to the range prompt drops the
        // numbers typed so far, while the range itself is kept.
        std::array<double, 3> values = {f.start, f.step, f.stop};
        int i = 0;
        // An answer moves one prompt on and a cancel one prompt back. Esc at Step takes i from 1
        // to 0, back to Start; Esc at Start gives -1, which returns to the range prompt.
        while (i >= 0 && i < 3) {
            context_.interaction.help_context = kHelpDataMenu;
            // Places the three prompts side by side in equal thirds: columns 0, 26 and 53 on a
            // screen 80 wide.
            const int col = s.width() * i / 3;
            i += prompt_value(context_.interaction, prompts[static_cast<std::size_t>(i)],
                              values[static_cast<std::size_t>(i)], col, kValueLine, true, false)
                     ? 1
                     : -1;
        }
        if (i < 0) {
            // Removes the number prompts, which would otherwise remain on their line under the
            // range prompt.
            s.clear_lines(kValueLine, 1);
            continue;
        }
        // Stored before the fill, so the answers are the next defaults even if fill_range stops
        // with an error such as a protected cell.
        f.range = range;
        f.start = values[0];
        f.step = values[1];
        f.stop = values[2];
        fill_range(edit(), context_.stack, range, FillSequence{f.start, f.step, f.stop});
        return MenuResult::Done;
    }
}

void DataCommands::run_table() {
    const TableSettings& t = context_.settings().table;
    Keys& keys = context_.interaction.keys;
    // The callback lets table_run check for a break during a long calculation. A table that is too
    // small only beeps, both from the menu and from the TABLE key.
    if (table_run(edit(), context_.stack, t, [&keys] { keys.check_break(); }) == TableOutcome::TooSmall)
        context_.screen().beep();
}

MenuResult DataCommands::table(std::uint8_t kind) {
    TableSettings& t = context_.settings().table;
    const int width = context_.screen().width();
    // Copies, so that leaving at the first prompt keeps the previous table, and with it what the
    // TABLE key repeats.
    std::array<Range, 3> ranges = {t.range, t.input1, t.input2};
    const std::array<const char*, 3> prompts = {"Enter Table range: ", "Enter Input cell 1: ", "Enter Input cell 2: "};
    // Kind 1 has just two prompts, so the second starts at mid-line. Kind 2 uses thirds, which on
    // a screen 80 wide are columns 0, 26 and 53.
    const std::array<int, 3> columns = {0, kind == 1 ? middle_of_line(context_) : width / 3, width * 2 / 3};
    const int count = kind == 1 ? 2 : 3;
    int i = 0;
    while (i >= 0 && i < count) {
        const auto n = static_cast<std::size_t>(i);
        // Cancel steps back one prompt, with the earlier answer still in ranges; at the first
        // prompt it makes i -1 and ends the loop.
        i += ask_range(context_, kHelpDataTableMenu, prompts[n], ranges[n], RangeStart::FromRange, columns[n]) ? 1 : -1;
    }
    if (i < 0) return MenuResult::Stay;
    t.kind = kind;
    t.range = ranges[0];
    t.input1 = ranges[1];
    // A kind 1 table leaves the stored second input cell alone, so a later kind 2 table offers it
    // again.
    if (kind == 2) t.input2 = ranges[2];
    run_table();
    return MenuResult::Done;
}

void DataCommands::table_repeat() {
    const TableSettings& t = context_.settings().table;
    // Only an input cell's top-left cell counts.
    const bool ready = (t.kind == 1 || t.kind == 2) && range_usable(t.range) && t.input1.is_set() &&
                       (t.kind == 1 || t.input2.is_set());
    // Kind 0, as left by Table Reset, fails the test as well, so the key cannot run a table that
    // was reset.
    if (!ready) {
        context_.screen().beep();
        return;
    }
    run_table();
}

MenuResult DataCommands::distribution() {
    DistributionSettings& d = context_.settings().distribution;
    Range values = d.values;
    for (;;) {
        if (!ask_range(context_, kHelpDataMenu, "Enter Values range: ", values, RangeStart::FromRange))
            return MenuResult::Stay;
        // Read from the settings on each pass, while values lives outside the loop: after Esc at
        // the bins, the values prompt shows the range just entered and the bins start from the
        // stored ones.
        Range bins = d.bins;
        if (!ask_range(context_, kHelpDataMenu, "Enter Bin range: ", bins, RangeStart::FromRange,
                       middle_of_line(context_)))
            continue;
        // Stored before the run, so both ranges are offered next time even if distribution_run
        // raises an error.
        d.values = values;
        d.bins = bins;
        distribution_run(edit(), context_.stack, values, bins);
        return MenuResult::Done;
    }
}

void DataCommands::register_fill_table_distribution(CommandRegistry& r) {
    r.set(CommandId::DataFill, [this](Interaction&) { return fill(); });
    r.set(CommandId::DataTable1, [this](Interaction&) { return table(1); });
    r.set(CommandId::DataTable2, [this](Interaction&) { return table(2); });
    r.set(CommandId::DataTableReset, [this](Interaction&) {
        TableSettings& t = context_.settings().table;
        t.kind = 0;
        t.range = t.input1 = t.input2 = Range::unset();
        return MenuResult::Done;
    });
    r.set(CommandId::DataDistribution, [this](Interaction&) { return distribution(); });
}

}  // namespace zel
