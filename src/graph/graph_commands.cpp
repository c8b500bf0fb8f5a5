/*
 * Binds the graph menu's command ids to handlers that edit the settings block of the current graph
 * in place, and sends that block through one drawing routine to the screen or into a picture file.
 * The registration functions walk small constant tables, so many handlers are short lambdas that
 * keep a table row or a range number and write the matching byte, range, number or text of the
 * block. Handlers read the block when they run, so they follow whatever graph is current by then.
 * A named graph is a whole copy of the block held in the sheet's name list; creating and using one
 * are copies in opposite directions.
 */
#include "graph/graph_commands.h"

#include <string>
#include <vector>

#include "commands/command_prompts.h"
#include "commands/file_commands.h"
#include "commands/format_items.h"
#include "commands/graph_ranges.h"
#include "commands/name_prompt.h"
#include "base/restart.h"
#include "graph/driver_sink.h"
#include "graph/graph_draw.h"
#include "graph/picture_writer.h"
#include "ui/command_tree.h"
#include "ui/help_contexts.h"
#include "ui/menu.h"
#include "ui/prompts.h"

namespace zel {

namespace {

namespace gb = graph_block;
using C = CommandId;

// Steps from one command id to a later one by numeric value. Callers therefore depend on the
// enum's order: the ids they reach must follow one another in the order of the code tables below,
// and nth(first, 0) is first itself.
constexpr CommandId nth(CommandId first, int n) {
    return static_cast<CommandId>(static_cast<int>(first) + n);
}

// Indexed by data range number, from 0 to kSeries - 1, like the command tables that follow. Entry
// n of each must speak of the same range, since the registration loops pair them by index alone.
constexpr const char* kDataRangePrompts[gb::kSeries] = {
    "Enter first data range: ", "Enter second data range: ", "Enter third data range: ",
    "Enter fourth data range: ", "Enter fifth data range: ", "Enter sixth data range: ",
};
constexpr CommandId kDataRangeCommands[gb::kSeries] = {C::GraphA, C::GraphB, C::GraphC,
                                                       C::GraphD, C::GraphE, C::GraphF};
constexpr CommandId kResetCommands[gb::kSeries] = {C::GraphResetA, C::GraphResetB, C::GraphResetC,
                                                   C::GraphResetD, C::GraphResetE, C::GraphResetF};
constexpr CommandId kLegendCommands[gb::kSeries] = {
    C::GraphOptionsLegendA, C::GraphOptionsLegendB, C::GraphOptionsLegendC,
    C::GraphOptionsLegendD, C::GraphOptionsLegendE, C::GraphOptionsLegendF};
constexpr CommandId kDataLabelCommands[gb::kSeries] = {
    C::GraphOptionsDataLabelsA, C::GraphOptionsDataLabelsB, C::GraphOptionsDataLabelsC,
    C::GraphOptionsDataLabelsD, C::GraphOptionsDataLabelsE, C::GraphOptionsDataLabelsF};

// A menu item that stands for one byte of the block: choosing id stores value with no prompt in
// between.
struct Choice {
    CommandId id;
    std::uint8_t value;
};
constexpr Choice kTypes[] = {{C::GraphTypeLine, gb::kLine},
                             {C::GraphTypeBar, gb::kBar},
                             {C::GraphTypeXY, gb::kXY},
                             {C::GraphTypeStackedBar, gb::kStackedBar},
                             {C::GraphTypePie, gb::kPie}};
// Drawing tests the grid byte bit by bit, once for horizontal and once for vertical lines, so Both
// is the two others joined: 1 | 2 = 3.
constexpr Choice kGrids[] = {{C::GraphOptionsGridHorizontal, 1},
                             {C::GraphOptionsGridVertical, 2},
                             {C::GraphOptionsGridBoth, 3},
                             {C::GraphOptionsGridClear, 0}};
// The line-and-symbol menu's items in order: Lines, Symbols, Both, Neither.
constexpr std::uint8_t kFormatCodes[] = {1, 2, 3, 0};
// The alignment menu's items in order: Center, Left, Above, Right, Below.
constexpr std::uint8_t kPlacementCodes[] = {0, 3, 4, 1, 2};

// field is a byte offset into the block, not an index among the titles; each title is edited with
// the same length, kTitleSize.
struct TitleItem {
    CommandId id;
    std::size_t field;
    const char* prompt;
};
constexpr TitleItem kTitles[] = {
    {C::GraphOptionsTitlesFirst, gb::kTitleFirst, "Enter graph title, top line: "},
    {C::GraphOptionsTitlesSecond, gb::kTitleSecond, "Enter graph title, second line: "},
    {C::GraphOptionsTitlesXAxis, gb::kTitleX, "Enter X-axis title: "},
    {C::GraphOptionsTitlesYAxis, gb::kTitleY, "Enter Y-axis title: "},
};

// One axis's scale menu.
struct AxisItems {
    CommandId automatic, manual, lower, upper, format;
    // Byte offsets into the block. mode and format_field each name a single byte, the two limits
    // the start of a stored number.
    std::size_t mode, lower_field, upper_field, format_field;
};
constexpr AxisItems kAxes[] = {
    {C::GraphOptionsScaleYScaleAutomatic, C::GraphOptionsScaleYScaleManual, C::GraphOptionsScaleYScaleLower,
     C::GraphOptionsScaleYScaleUpper, C::GraphOptionsScaleYScaleFormat, gb::kYMode, gb::kYLower, gb::kYUpper,
     gb::kYFormat},
    {C::GraphOptionsScaleXScaleAutomatic, C::GraphOptionsScaleXScaleManual, C::GraphOptionsScaleXScaleLower,
     C::GraphOptionsScaleXScaleUpper, C::GraphOptionsScaleXScaleFormat, gb::kXMode, gb::kXLower, gb::kXUpper,
     gb::kXFormat},
};

// Views part of the block as characters, so a prompt edits the stored text where it lies and there
// is no copying back. The caller must keep at + size within the block.
std::span<char> text_field(GraphBlock& b, std::size_t at, std::size_t size) {
    return std::span<char>(reinterpret_cast<char*>(b.data() + at), size);
}

// Sets the scene for the prompt a handler opens next. It should be called straight before that
// prompt, so that nothing moves the write position or changes the help context in between.
void prompt_at_line_2(Interaction& i, int help_context) {
    i.help_context = help_context;
    i.screen.set_attribute(kAttrNormal);
    i.screen.set_write_position(0, kCommandPromptLine);
}

// The format menu of the scale numbers: the global format menu's items
// (Date opening its three forms) choosing a format byte for `target`.
MenuResult scale_format_menu(Interaction& interaction, std::uint8_t& target) {
    // A lambda cannot name itself, so build is handed itself as self and recurses into submenus.
    // The tree is rebuilt, not run as it stands, because these items must set target; names and
    // descriptions are carried over. An item with neither a submenu nor a format entry gets no
    // action.
    const auto build = [&target](const Menu& from, int help_context, auto& self) -> Menu {
        Menu m;
        m.title = from.title;
        m.help_context = help_context;
        for (const MenuItem& source : from.items) {
            MenuItem item;
            item.name = source.name;
            item.description = source.description;
            if (source.submenu) {
                // Built once here and held by value in the action, so it is still there when the
                // item is chosen. A submenu keeps its own help context; only the top menu is given
                // kHelpScaleFormatMenu.
                const Menu sub = self(*source.submenu, source.submenu->help_context, self);
                item.action = [sub](Interaction& i) { return menu_run(i, sub); };
            } else if (const FormatItem* f = format_item_of(source.command)) {
                // target is held by reference, so the menu may run only while the caller's byte
                // exists; menu_run below is finished before this function returns.
                item.action = [f, &target](Interaction& i) {
                    const std::optional<std::uint8_t> v = chosen_format(i, *f);
                    if (!v) return MenuResult::Stay;
                    target = *v;
                    return MenuResult::Done;
                };
            }
            m.items.push_back(std::move(item));
        }
        return m;
    };
    const Menu menu = build(command_tree().global_format, kHelpScaleFormatMenu, build);
    return menu_run(interaction, menu);
}

}  // namespace

// --- drawing ----------------------------------------------------------------

void GraphCommands::draw(const GraphFrame& frame, GraphSink& sink) {
    // Gathers the settings, the cells and the window's global format at the moment of the call, so
    // a view or picture shows the sheet as it stands now. Both outputs come through here and
    // differ only in frame and sink.
    const GraphSource source{block(), context_.sheet.cells, context_.window().global_format};
    graph_draw(source, frame, sink);
}

void GraphCommands::write_picture(ByteSink& out) {
    PictureWriter writer(out, [this] { context_.screen().beep(); });
    // opening and end bracket the drawing whatever graph_draw manages to draw, so a graph that
    // stops early with a beep still leaves a picture with both.
    writer.opening();
    draw(picture_frame(), writer);
    writer.end();
}

void GraphCommands::view() {
    ScreenWriter& screen = context_.screen();
    if (!driver_) {
        screen.beep();
        return;
    }
    screen.show_wait();
    context_.stack.reset();
    // Asked for before the driver is opened, because it decides whether there is text to save and
    // supplies the frame to draw in.
    const DriverDescription d = describe_driver(driver_->description());
    // What the text screen holds, to come back exactly after the view.
    DisplayDriver& display = screen.display();
    std::vector<std::pair<std::uint8_t, std::uint8_t>> saved;
    // Has to come before open, after which the text may be gone. The pairs are kept in position
    // order: a display of 80 by 25 gives 2000 of them.
    if (d.shares_text_screen) {
        const int n = display.width() * display.height();
        saved.reserve(static_cast<std::size_t>(n));
        for (int p = 0; p < n; ++p) saved.emplace_back(display.char_at(p), display.attr_at(p));
    }
    driver_->open(colour() ? 0xFF : 0x00);
    DriverSink sink(*driver_, colour(), [&screen] { screen.beep(); });
    draw(d.frame, sink);
    driver_->end_drawing();
    if (!d.shares_text_screen) return;
    display.show();
    keyboard_.take(static_cast<int>(screen.mode()));  // the key that ends the view is not acted upon
    // init comes before the characters are put back, so nothing it does to the display can undo
    // the restored text. The index p means the same position as in the saving loop.
    display.init();
    for (int p = 0; p < static_cast<int>(saved.size()); ++p) display.put_char(p, saved[p].first, saved[p].second);
    // The text went straight to the display, past the ScreenWriter, so the writer is told to
    // redraw and not rely on what it last wrote.
    screen.mark_for_redraw();
    display.show();
}

void GraphCommands::display_clear() {
    // A driver sharing the text screen is left alone: opening it would take the text away, and
    // only view has the steps that save it and bring it back.
    if (!driver_ || describe_driver(driver_->description()).shares_text_screen) return;
    driver_->open(colour() ? 0xFF : 0x00);
}

void GraphCommands::reset() {
    graph_block_reset(block());
    // Follows the reset of the block, so the colour passed to the driver is the reset setting and
    // not the old one.
    display_clear();
}

MenuResult GraphCommands::save() {
    Interaction& i = context_.interaction;
    // A false from confirm_replace brings the file name prompt back, with its help context set
    // again. Leaving that prompt without a name ends the command before any file is created.
    for (;;) {
        i.help_context = kHelpGraphSave;
        const auto typed = prompt_file_name(i, disk_, FileKind::Picture, "Enter graph file name: ");
        if (!typed) return MenuResult::Stay;
        const DiskName name = parse_disk_name(*typed, FileKind::Picture, disk_.current_drive());
        if (!confirm_replace(i, file_, name)) continue;
        context_.screen().show_wait();
        context_.stack.reset();
        // The name is settled by now. The picture is written between create and finish because
        // file_ itself is the sink that receives the records.
        file_.file_create(name);
        write_picture(file_);
        file_.file_finish();
        return MenuResult::Done;
    }
}

// --- the commands ------------------------------------------------------------

MenuResult GraphCommands::ask_range(int slot, int help_context, const char* prompt) {
    // Works on a copy, so the block changes only when the prompt succeeds. A slot that is not set
    // is offered as Range::unset() and not as whatever was read from it.
    Range range = gb::stored_range(block(), slot);
    if (!gb::is_set(block(), slot)) range = Range::unset();
    // The zel:: prefix is needed: inside the class a plain ask_range finds the member and hides
    // the free function.
    if (!zel::ask_range(context_, help_context, prompt, range, RangeStart::FromRange)) return MenuResult::Stay;
    gb::set_range(block(), slot, range);
    return MenuResult::Done;
}

void GraphCommands::register_commands(CommandRegistry& r) {
    register_settings(r);
    register_options(r);
    register_scales(r);
    register_names(r);
    // A hook and not a command id, but it runs the same view as the menu item does.
    context_.hooks.graph_view = [this] { view(); };
}

void GraphCommands::register_settings(CommandRegistry& r) {
    for (const Choice& c : kTypes)
        r.set(c.id, [this, c](Interaction&) {
            block()[gb::kType] = c.value;
            return MenuResult::Done;
        });
    r.set(C::GraphX, [this](Interaction&) { return ask_range(gb::kXRange, kHelpGraphXRange, "Enter X-axis range: "); });
    // n picks the command, the prompt and the slot alike. It is captured by value so that each
    // handler keeps its own number after the loop has moved on.
    for (int n = 0; n < gb::kSeries; ++n) {
        r.set(kDataRangeCommands[n], [this, n](Interaction&) {
            return ask_range(gb::kDataRange + n, kHelpGraphDataRange, kDataRangePrompts[n]);
        });
        // Clears the data range and its label range together, so no labels stay behind for points
        // that are gone. The legend, format and label placement of the range are kept.
        r.set(kResetCommands[n], [this, n](Interaction&) {
            gb::unset_range(block(), gb::kDataRange + n);
            gb::unset_range(block(), gb::kLabelRange + n);
            return MenuResult::Stay;
        });
    }
    r.set(C::GraphResetGraph, [this](Interaction&) {
        reset();
        return MenuResult::Done;
    });
    // Returns Stay although it has acted, as the single data range resets do; the reset of the
    // whole graph returns Done. Stay is therefore no sign that nothing changed.
    r.set(C::GraphResetX, [this](Interaction&) {
        gb::unset_range(block(), gb::kXRange);
        return MenuResult::Stay;
    });
    r.set(C::GraphView, [this](Interaction&) {
        view();
        return MenuResult::Done;
    });
    r.set(C::GraphSave, [this](Interaction&) { return save(); });
}

void GraphCommands::register_options(CommandRegistry& r) {
    r.set(C::GraphOptionsColor, [this](Interaction&) {
        block()[gb::kColour] = gb::kColourOn;
        return MenuResult::Done;
    });
    r.set(C::GraphOptionsBW, [this](Interaction&) {
        block()[gb::kColour] = 0;
        return MenuResult::Done;
    });
    for (int n = 0; n < gb::kSeries; ++n) {
        r.set(kLegendCommands[n], [this, n](Interaction& i) {
            prompt_at_line_2(i, kHelpGraphLegend);
            // The letter comes from the range number: n = 2 gives "Enter legend for C-range: ".
            const std::string prompt = std::string("Enter legend for ") + char('A' + n) + "-range: ";
            return prompt_text(i, prompt, text_field(block(), gb::legend(n), gb::kLegendSize), true) ? MenuResult::Done
                                                                                                 : MenuResult::Stay;
        });
    }
    for (const TitleItem& t : kTitles)
        r.set(t.id, [this, t](Interaction& i) {
            prompt_at_line_2(i, kHelpGraphTitle);
            return prompt_text(i, t.prompt, text_field(block(), t.field, gb::kTitleSize), true) ? MenuResult::Done
                                                                                                : MenuResult::Stay;
        });
    for (const Choice& c : kGrids)
        r.set(c.id, [this, c](Interaction&) {
            block()[gb::kGrid] = c.value;
            return MenuResult::Done;
        });
    // Lines, Symbols, Both, Neither: for all ranges, then for each range.
    for (int k = 0; k < 4; ++k) {
        // Relies on the four ids standing in the order of kFormatCodes. k = 2 is Both and stores
        // 3, that is 1 | 2, in the format byte of every range.
        r.set(nth(C::GraphOptionsFormatGraphLines, k), [this, k](Interaction&) {
            for (int n = 0; n < gb::kSeries; ++n) block()[gb::kFormats + n] = kFormatCodes[k];
            return MenuResult::Done;
        });
        // The ids form runs of four, one run for each range. Range C (n = 2) with Symbols (k = 1)
        // lies 4 * 2 + 1 = 9 ids after the first.
        for (int n = 0; n < gb::kSeries; ++n)
            r.set(nth(C::GraphOptionsFormatALines, 4 * n + k), [this, n, k](Interaction&) {
                block()[gb::kFormats + n] = kFormatCodes[k];
                return MenuResult::Done;
            });
    }
    for (int n = 0; n < gb::kSeries; ++n) {
        // This handler also receives the item's submenu. The alignment menu opens only once the
        // range is stored, and its result is ignored, so leaving it without a choice keeps the new
        // range and the old placement.
        r.set(kDataLabelCommands[n], CommandHandler([this, n](Interaction& i, const Menu* alignment) {
                  const std::string prompt = std::string("Enter label range for ") + char('A' + n) + "-range data: ";
                  if (ask_range(gb::kLabelRange + n, kHelpDataLabelRange, prompt.c_str()) == MenuResult::Stay)
                      return MenuResult::Stay;
                  if (alignment) menu_run(i, *alignment);
                  return MenuResult::Done;
              }));
        // Runs of five ids here. Range B (n = 1) with Above (k = 2) is 5 * 1 + 2 = 7 ids after the
        // first and stores kPlacementCodes[2], which is 4.
        for (int k = 0; k < 5; ++k)
            r.set(nth(C::GraphOptionsDataLabelsACenter, 5 * n + k), [this, n, k](Interaction&) {
                block()[gb::kPlacements + n] = kPlacementCodes[k];
                return MenuResult::Done;
            });
    }
}

void GraphCommands::register_scales(CommandRegistry& r) {
    // One set of handlers serves both axes; the captured row says which bytes to edit. Entering a
    // limit does not switch the axis to manual: only the first two handlers write the mode, and
    // drawing uses the limits only in manual mode.
    for (const AxisItems& a : kAxes) {
        r.set(a.automatic, [this, a](Interaction&) {
            block()[a.mode] = 0x00;
            return MenuResult::Done;
        });
        r.set(a.manual, [this, a](Interaction&) {
            block()[a.mode] = gb::kManual;
            return MenuResult::Done;
        });
        for (const bool upper : {false, true})
            r.set(upper ? a.upper : a.lower, [this, a, upper](Interaction& i) {
                const std::size_t field = upper ? a.upper_field : a.lower_field;
                // The prompt edits this copy, and the limit is stored only after it succeeds.
                double v = gb::number(block(), field);
                prompt_at_line_2(i, kHelpScaleLimit);
                if (!prompt_value(i, upper ? "Enter Upper Limit: " : "Enter Lower Limit: ", v, 0, kCommandPromptLine,
                                  true, false))
                    return MenuResult::Stay;
                gb::set_number(block(), field, v);
                return MenuResult::Done;
            });
        r.set(a.format, [this, a](Interaction& i) {
            // The menu sets a copy that is stored only on Done, but the handler itself returns
            // Done either way.
            std::uint8_t f = block()[a.format_field];
            if (scale_format_menu(i, f) == MenuResult::Done) block()[a.format_field] = f;
            return MenuResult::Done;
        });
    }
    r.set(C::GraphOptionsScaleSkip, [this](Interaction& i) {
        prompt_at_line_2(i, kHelpGraphScaleMenu);
        // The lower limit of 1 matters to drawing, which takes point indexes modulo this factor.
        // The upper one, 2048, means the cast to 16 bits below loses nothing.
        const std::optional<int> k = prompt_number(i, "Enter skip factor (1..2048): ", gb::skip_factor(block()), 1,
                                                   2048, "Skip factor out of limits");
        if (!k) return MenuResult::Stay;
        put_u16(block().data() + gb::kSkip, static_cast<std::uint16_t>(*k));
        return MenuResult::Done;
    });
}

void GraphCommands::register_names(CommandRegistry& r) {
    // Shared by Create, Use and Delete. Each handler holds its own copy, since this local is gone
    // once registration ends.
    const auto ask_name = [this](int help_context, const char* prompt) {
        prompt_at_line_2(context_.interaction, help_context);
        return prompt_name(context_.interaction, context_.sheet.named_graphs, prompt);
    };
    r.set(C::GraphNameCreate, [this, ask_name](Interaction&) {
        const std::optional<std::string> name = ask_name(kHelpGraphNameCreate, "Enter graph name: ");
        if (!name) return MenuResult::Stay;
        NameList& list = context_.sheet.named_graphs;
        NameList::Node n = list.lookup(*name).node;
        // A known name keeps its node and has its settings overwritten; add is called only for a
        // name the list lacks, so there are no duplicates.
        if (n == NameList::kNone) n = list.add(*name);
        std::copy(block().begin(), block().end(), list.payload(n));
        return MenuResult::Done;
    });
    r.set(C::GraphNameUse, [this, ask_name](Interaction&) {
        const std::optional<std::string> name = ask_name(kHelpGraphNameUse, "Enter name of graph to make current: ");
        if (!name) return MenuResult::Stay;
        const NameList& list = context_.sheet.named_graphs;
        const NameList::Node n = list.lookup(*name).node;
        // The copy below needs a real node, so this counts on raise_error not coming back.
        if (n == NameList::kNone) raise_error(Error::RangeNameDoesNotExist);
        // Replaces every setting of the current graph; those not stored under a name are lost. It
        // must precede view, which draws from the block.
        std::copy(list.payload(n), list.payload(n) + kGraphBlockSize, block().begin());
        view();
        return MenuResult::Done;
    });
    r.set(C::GraphNameDelete, [this, ask_name](Interaction&) {
        const std::optional<std::string> name = ask_name(kHelpGraphNameDelete, "Enter name of graph to delete: ");
        if (!name) return MenuResult::Stay;
        NameList& list = context_.sheet.named_graphs;
        const NameList::Node n = list.lookup(*name).node;
        if (n == NameList::kNone) raise_error(Error::RangeNameDoesNotExist);
        // Removes only the stored copy. The current graph keeps its settings even if they came
        // from this name.
        list.remove(n);
        return MenuResult::Done;
    });
    r.set(C::GraphNameReset, [this](Interaction&) {
        context_.sheet.named_graphs.reset();
        return MenuResult::Done;
    });
}

}  // namespace zel
