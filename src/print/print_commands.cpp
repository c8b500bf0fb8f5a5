/*
 * Implements the print menu: commands that edit the worksheet's print settings, and commands that
 * send output to a printer or a file. Choosing a destination creates an output on the stack and
 * runs the print menu inside a Session, which publishes that output through output_ for as long as
 * the menu lasts. Go, Line and Page each build a fresh PageWriter over that output and the shared
 * paper_, so changed settings apply at the next command while the paper position carries over. The
 * setting commands are registered from tables that pair a command with a member pointer.
 */
#include "print/print_commands.h"

#include <algorithm>
#include <exception>
#include <span>
#include <string>

#include "base/restart.h"
#include "commands/command_prompts.h"
#include "commands/file_commands.h"
#include "print/header_line.h"
#include "print/print_range.h"
#include "print/setup_string.h"
#include "print/strip_lines.h"
#include "ui/help_contexts.h"
#include "ui/prompts.h"

namespace zel {

namespace {

// The prompt is given this plus one, 241, which stays below the 242 characters of the header and
// footer fields.
constexpr std::size_t kHeaderTyped = 240;

// The numbers of the print settings: prompt, bounds, error text and the
// prompt's help screen.
struct NumberSetting {
    CommandId id;
    const char* prompt;
    int least, greatest;
    const char* error_text;
    int help_context;
    // A member pointer lets one handler serve all the rows. The field has 16 bits, so the bounds
    // of a row must fit in it.
    std::uint16_t PrintSettings::*field;
};

constexpr NumberSetting kNumberSettings[] = {
    {CommandId::PrintOptionsMarginsLeft, "Enter Left Margin (0..240): ", 0, kMarginMax, "Illegal left margin",
     kHelpPrintMarginPrompt, &PrintSettings::left_margin},
    {CommandId::PrintOptionsMarginsRight, "Enter Right Margin (0..240): ", 0, kMarginMax, "Illegal right margin",
     kHelpPrintMarginPrompt, &PrintSettings::right_margin},
    {CommandId::PrintOptionsMarginsTop, "Enter Top Margin (0..10): ", 0, kTopBottomMax, "Illegal top margin",
     kHelpPrintMarginPrompt, &PrintSettings::top_margin},
    {CommandId::PrintOptionsMarginsBottom, "Enter Bottom Margin (0..10): ", 0, kTopBottomMax,
     "Illegal bottom margin", kHelpPrintMarginPrompt, &PrintSettings::bottom_margin},
    {CommandId::PrintOptionsPageLength, "Enter Lines per Page (20..100): ", kPageLengthMin, kPageLengthMax,
     "Illegal page length", kHelpPrintPageLengthPrompt, &PrintSettings::page_length},
};

// The header and the footer: their prompts and fields.
struct TextSetting {
    CommandId id;
    const char* prompt;
    // The array size is part of the type, so only fields of exactly 242 characters can be listed.
    std::array<char, 242> PrintSettings::*field;
};

constexpr TextSetting kTextSettings[] = {
    {CommandId::PrintOptionsHeader, "Enter Header Line: ", &PrintSettings::header},
    {CommandId::PrintOptionsFooter, "Enter Footer Line: ", &PrintSettings::footer},
};

// The range settings: prompt, help screen and field.
struct RangeSetting {
    CommandId id;
    const char* prompt;
    int help_context;
    Range PrintSettings::*field;
};

constexpr RangeSetting kRangeSettings[] = {
    {CommandId::PrintRange, "Enter Print range: ", kHelpPrintRangePrompt, &PrintSettings::range},
    {CommandId::PrintOptionsBordersColumns, "Enter Border Columns: ", kHelpPrintBordersPrompt,
     &PrintSettings::border_columns},
    {CommandId::PrintOptionsBordersRows, "Enter Border Rows: ", kHelpPrintBordersPrompt, &PrintSettings::border_rows},
};

// The choices of /Print Options Other.
struct FlagSetting {
    CommandId id;
    // Two rows share each flag with opposite values, so choosing one command undoes the other.
    bool PrintSettings::*field;
    bool value;
};

constexpr FlagSetting kFlagSettings[] = {
    {CommandId::PrintOptionsOtherAsDisplayed, &PrintSettings::cell_formulas, false},
    {CommandId::PrintOptionsOtherCellFormulas, &PrintSettings::cell_formulas, true},
    {CommandId::PrintOptionsOtherFormatted, &PrintSettings::formatted, true},
    {CommandId::PrintOptionsOtherUnformatted, &PrintSettings::formatted, false},
};

// Takes the margins, the page length and the setup string from the defaults. The header, the
// footer and the two flags are left alone; Clear All resets those itself.
void clear_format(PrintSettings& s, const DefaultSettings& d) {
    s.left_margin = d.left_margin;
    s.right_margin = d.right_margin;
    s.top_margin = d.top_margin;
    s.bottom_margin = d.bottom_margin;
    s.page_length = d.page_length;
    set_field_text(s.setup, field_text(d.setup_string));
}

void clear_borders(PrintSettings& s) {
    s.border_rows = Range::unset();
    s.border_columns = Range::unset();
}

// The print file's prompt and name kept on the menu line, the print menu
// from the middle of the line, or further left so that all its names show;
// the kept text is cut short where it would run into them.
MenuLead menu_lead(const Menu& menu, std::string text, int width) {
    int names = 0;
    // Each name is counted with two columns of spacing. The last name needs none after it, which
    // is why 2 is taken off again below.
    for (const MenuItem& item : menu.items) names += static_cast<int>(item.name.size()) + 2;
    // On an 80-column screen, names that add up to 40 need 38 columns and the menu starts at the
    // middle, 40. If they add up to 60 they need 58, and the menu starts at 22.
    const int first = std::max(0, std::min(width / 2, width - (names - 2)));
    // A text exactly as long as first would touch the menu, so it is cut as well. With the menu at
    // 40, at most 39 characters remain and column 39 stays blank.
    if (static_cast<int>(text.size()) >= first) text.resize(static_cast<std::size_t>(std::max(0, first - 1)));
    return MenuLead{std::move(text), first};
}

}  // namespace

// The print menu's time with one target: it becomes the commands' output;
// when it is left by an error or a restart, the job or file is ended.
class PrintCommands::Session {
public:
    Session(PrintCommands& commands, PrintOutput& output, bool to_printer) : commands_(commands) {
        commands_.output_ = &output;
        commands_.to_printer_ = to_printer;
    }
    ~Session() {
        // More uncaught exceptions than at the start means this scope is being left by a throw. On
        // a normal return the job or file is still open here, and to_printer or to_file ends it
        // and reports a failure.
        if (std::uncaught_exceptions() > exceptions_) commands_.end_abandoned_session();
        commands_.output_ = nullptr;
    }
    // A copy's destructor would clear output_ while the first session was still using it.
    Session(const Session&) = delete;
    Session& operator=(const Session&) = delete;

private:
    PrintCommands& commands_;
    // The count at the start is kept, rather than testing for zero, so that a session begun while
    // another exception is unwinding is not taken for an abandoned one.
    int exceptions_ = std::uncaught_exceptions();
};

PrintCommands::PrintCommands(SheetContext& context, const DefaultSettings& defaults, Disk& disk, OpenFile& file,
                             PrinterDriver* printer)
    : context_(context), interaction_(context.interaction), defaults_(defaults), disk_(disk), file_(file),
      printer_(printer) {}

PrintCommands::~PrintCommands() = default;

// The handlers capture this, so the object must outlive their use by the registry.
void PrintCommands::register_commands(CommandRegistry& r) {
    using C = CommandId;
    r.set(C::Print, CommandHandler([this](Interaction&, const Menu* next) { return start(next); }));
    r.set(C::PrintPrinter, CommandHandler([this](Interaction&, const Menu* next) { return to_printer(next); }));
    r.set(C::PrintFile, CommandHandler([this](Interaction&, const Menu* next) { return to_file(next); }));
    r.set(C::PrintGo, [this](Interaction&) { return go(); });
    r.set(C::PrintLine, [this](Interaction&) { return advance(&PageWriter::advance_line); });
    r.set(C::PrintPage, [this](Interaction&) { return advance(&PageWriter::advance_page); });
    r.set(C::PrintAlign, [this](Interaction&) {
        // Replaces the whole state, so the page number goes back to 1 together with the line
        // count.
        paper_ = PaperState{};
        return MenuResult::Done;
    });
    for (const RangeSetting& rs : kRangeSettings) {
        r.set(rs.id, [this, rs](Interaction&) {
            Range& field = settings().*rs.field;
            const bool was_set = print_range_of(field).has_value();
            // The prompt works on a copy, so a cancelled prompt leaves the stored range as it was.
            // A range that was never set starts from the pointer instead.
            Range range = was_set ? field : pointer_range(context_);
            if (!ask_range(context_, rs.help_context, rs.prompt, range,
                           was_set ? RangeStart::FromRange : RangeStart::AtPointer))
                return MenuResult::Stay;
            field = range;
            return MenuResult::Done;
        });
    }
    register_options(r);
    register_clear(r);
}

void PrintCommands::register_options(CommandRegistry& r) {
    for (const TextSetting& t : kTextSettings) {
        r.set(t.id, [this, t](Interaction& interaction) {
            interaction.help_context = kHelpPrintHeaderFooterPrompt;
            interaction.screen.set_write_position(0, kCommandPromptLine);
            // The text is edited in a string of its own and written back only when the prompt is
            // accepted.
            std::string text = field_text(settings().*t.field);
            if (!prompt_text(interaction, t.prompt, text, kHeaderTyped + 1, true)) return MenuResult::Stay;
            set_field_text(settings().*t.field, text);
            return MenuResult::Done;
        });
    }
    r.set(CommandId::PrintOptionsSetup, [this](Interaction& interaction) {
        interaction.help_context = kHelpPrintSetupPrompt;
        interaction.screen.set_write_position(0, kCommandPromptLine);
        // Unlike the header and footer, the setup string is edited directly in the settings'
        // array, whose size travels with the span.
        if (!prompt_text(interaction, "Enter Setup String: ", std::span<char>(settings().setup), true))
            return MenuResult::Stay;
        return MenuResult::Done;
    });
    for (const NumberSetting& n : kNumberSettings) {
        r.set(n.id, [this, n](Interaction& interaction) {
            interaction.help_context = n.help_context;
            std::uint16_t& field = settings().*n.field;
            const std::optional<int> v = prompt_number(interaction, n.prompt, field, n.least, n.greatest, n.error_text);
            if (!v) return MenuResult::Stay;
            // The largest bound in the table is 240, so a number within the bounds loses nothing
            // in the cast.
            field = static_cast<std::uint16_t>(*v);
            return MenuResult::Done;
        });
    }
    for (const FlagSetting& f : kFlagSettings) {
        r.set(f.id, [this, f](Interaction&) {
            settings().*f.field = f.value;
            return MenuResult::Done;
        });
    }
}

void PrintCommands::register_clear(CommandRegistry& r) {
    // Covers all that the three narrower Clear commands reset, and also the header, the footer and
    // the flags. The flags return to fixed values, not to anything in defaults_.
    r.set(CommandId::PrintClearAll, [this](Interaction&) {
        PrintSettings& s = settings();
        s.range = Range::unset();
        clear_borders(s);
        clear_format(s, defaults_);
        s.header.fill('\0');
        s.footer.fill('\0');
        s.cell_formulas = false;
        s.formatted = true;
        return MenuResult::Done;
    });
    r.set(CommandId::PrintClearRange, [this](Interaction&) {
        settings().range = Range::unset();
        return MenuResult::Done;
    });
    r.set(CommandId::PrintClearBorders, [this](Interaction&) {
        clear_borders(settings());
        return MenuResult::Done;
    });
    r.set(CommandId::PrintClearFormat, [this](Interaction&) {
        clear_format(settings(), defaults_);
        return MenuResult::Done;
    });
}

// ---- the sessions -------------------------------------------------------------

MenuResult PrintCommands::start(const Menu* destinations) {
    paper_.page = 1;
    context_.recalc.run();
    return destinations ? menu_run(interaction_, *destinations) : MenuResult::Stay;
}

MenuResult PrintCommands::run_session(PrintOutput& output, bool to_printer, const Menu* print_menu,
                                      const MenuLead* lead) {
    // The session must surround the menu run, since Go, Line and Page find their output through
    // output_. It is destroyed after menu_run has returned its result, but before the caller ends
    // the job or file.
    Session session(*this, output, to_printer);
    if (!print_menu) return MenuResult::Done;
    return lead ? menu_run(interaction_, *print_menu, *lead) : menu_run(interaction_, *print_menu);
}

// Runs from the Session destructor during unwinding, where an escaping exception would end the
// program. That is why Restart is caught and the result of end_job is ignored.
void PrintCommands::end_abandoned_session() noexcept {
    // The error that ended the session is the one reported.
    if (to_printer_) {
        if (printer_) printer_->end_job();
        return;
    }
    try {
        // The error may have come after the file stopped being open for writing, so there may be
        // nothing left to finish.
        if (file_.is_writing()) file_.file_finish();
    } catch (const Restart&) {
        // Not finished: the file layer has dropped it and kept any earlier one.
    }
}

MenuResult PrintCommands::to_printer(const Menu* print_menu) {
    // The printer must be prepared before the page length is set and before any output exists; a
    // missing driver is reported the same way as one that fails to prepare.
    if (!printer_ || !printer_->prepare(defaults_.printer_interface, defaults_.baud_index))
        raise_error(Error::PrinterError);
    // Goes through PageFormat so that the driver gets a length within 20..100 whatever the
    // worksheet holds.
    printer_->set_page_length(PageFormat::from(settings()).length);
    PrinterOutput output(*printer_, defaults_.auto_line_feed != 0, defaults_.wait_end_of_page != 0, printer_hooks());
    const MenuResult result = run_session(output, true, print_menu, nullptr);
    // Reached only when the menu returned normally. After a throw the session has already ended
    // the job, so it is ended once on either path.
    if (!printer_->end_job()) raise_error(Error::PrinterError);
    return result;
}

// Asks for a name until one is accepted or the prompt is cancelled. The file is created before the
// menu opens and finished after it closes, so several Go commands in one session write to the same
// file.
MenuResult PrintCommands::to_file(const Menu* print_menu) {
    static constexpr const char* kPrompt = "Enter print file name: ";
    for (;;) {
        interaction_.help_context = kHelpPrintFileNamePrompt;
        const std::optional<std::string> typed = prompt_file_name(interaction_, disk_, FileKind::Print, kPrompt);
        if (!typed) return MenuResult::Done;
        const DiskName name = parse_disk_name(*typed, FileKind::Print, disk_.current_drive());
        // Refusing to replace an existing file leads back to the name prompt, not out of the
        // command.
        if (!confirm_replace(interaction_, file_, name)) continue;
        file_.file_create(name);
        FileOutput output(file_);
        const MenuLead lead = print_menu ? menu_lead(*print_menu, kPrompt + *typed, interaction_.screen.width())
                                         : MenuLead{};
        const MenuResult result = run_session(output, false, print_menu, &lead);
        file_.file_finish();
        return result;
    }
}

// ---- printing -------------------------------------------------------------------

PrinterOutputHooks PrintCommands::printer_hooks() {
    PrinterOutputHooks h;
    // Both hooks capture this and are held by an output that lives only inside to_printer, so they
    // cannot outlast the object whose member is running.
    h.break_pressed = [this] { return interaction_.keys.break_waiting(); };
    h.wait_for_paper = [this] { return wait_for_paper(); };
    return h;
}

// Blocks until a key is read. Ctrl-Break gives false, any other key true.
bool PrintCommands::wait_for_paper() {
    ScreenWriter& s = interaction_.screen;
    const std::string_view message = kReplacePaper;
    s.set_attribute(kAttrNormal);
    s.set_write_position(0, s.height() - 1);
    s.put_text(message);
    s.beep();
    const std::uint8_t k = interaction_.keys.read_key();
    s.set_write_position(0, s.height() - 1);
    // Blanks exactly as many columns as the message took, leaving the rest of the bottom line
    // alone.
    s.put_blanks(static_cast<int>(message.size()));
    return k != key::CtrlBreak;
}

// Dereferences output_, so callers must first check that a session is active. The format and date
// are taken anew on each call, while paper_ is passed by reference and keeps its count between
// commands.
PageWriter PrintCommands::page_writer() {
    const CalendarDate date = hooks.today ? hooks.today() : today();
    return PageWriter(*output_, paper_, PageFormat::from(settings()), header_date(date));
}

MenuResult PrintCommands::go() {
    const PrintSettings& s = settings();
    // With no session or no print range there is nothing to send, so this must come before the
    // setup string and the page writer.
    if (!output_ || !print_range_of(s.range)) {
        interaction_.screen.beep();
        return MenuResult::Stay;
    }
    interaction_.screen.show_wait();
    // The setup bytes go only to a printer, ahead of the first line; in a print file they would
    // become part of its text.
    if (to_printer_) output_->send_setup(setup_bytes(field_text(s.setup)));
    PageWriter pages = page_writer();
    const WorksheetSettings& ws = context_.sheet.settings;
    print_range(pages, PrintSource{context_.sheet.cells, ws.window(), context_.names()}, s);
    output_->resume();
    return MenuResult::Stay;
}

// Line and Page differ only in the PageWriter method passed in. Neither needs a print range, so
// only the output is checked.
MenuResult PrintCommands::advance(void (PageWriter::*step)()) {
    if (!output_) return MenuResult::Stay;
    PageWriter pages = page_writer();
    (pages.*step)();
    output_->resume();
    return MenuResult::Stay;
}

}  // namespace zel
