#pragma once
// The /Print commands: the destination menu (Printer or File), the print
// menu (Range, Line, Page, Options, Clear, Align, Go, Quit) and the menus
// under it. The handlers are thin: the pages and the lines are the print
// engine's (page_writer, print_range), the settings the worksheet's.
//
// A print session lasts from choosing Printer or File to Quit or Esc in
// the print menu: the printer's job (or the print file) is then ended; a
// session ended by an error or a restart ends the printer's job as well,
// and puts the print file in place as far as it was printed.
#include <functional>
#include <memory>

#include "platform/disk.h"
#include "platform/host_clock.h"
#include "print/page_writer.h"
#include "print/print_output.h"
#include "screen/driver.h"
#include "sheet/default_settings.h"
#include "ui/menu.h"
#include "ui/pointer.h"

namespace zel {

// The message of the pause at the end of a page.
inline constexpr const char* kReplacePaper = "Replace paper - press any key";

struct PrintCommandHooks {
    // Today's date for @ in headers and footers; unset: the platform's.
    std::function<CalendarDate()> today;
};

class PrintCommands {
public:
    // `printer` may be null: choosing Printer is then a printer error.
    PrintCommands(SheetContext& context, const DefaultSettings& defaults, Disk& disk, OpenFile& file,
                  PrinterDriver* printer);
    ~PrintCommands();
    PrintCommands(const PrintCommands&) = delete;
    PrintCommands& operator=(const PrintCommands&) = delete;

    PrintCommandHooks hooks;

    // Binds /Print and every command of its menus.
    void register_commands(CommandRegistry& registry);

    const PaperState& paper() const { return paper_; }

private:
    class Session;

    MenuResult start(const Menu* destinations);
    MenuResult to_printer(const Menu* print_menu);
    MenuResult to_file(const Menu* print_menu);
    MenuResult run_session(PrintOutput& output, bool to_printer, const Menu* print_menu, const MenuLead* lead);
    void end_abandoned_session() noexcept;

    MenuResult go();
    MenuResult advance(void (PageWriter::*step)());
    PageWriter page_writer();
    PrinterOutputHooks printer_hooks();
    bool wait_for_paper();

    void register_options(CommandRegistry& r);
    void register_clear(CommandRegistry& r);

    PrintSettings& settings() { return context_.sheet.settings.print; }

    SheetContext& context_;
    Interaction& interaction_;
    const DefaultSettings& defaults_;
    Disk& disk_;
    OpenFile& file_;
    PrinterDriver* printer_;
    PaperState paper_;
    PrintOutput* output_ = nullptr;  // the session's target while the print menu is open
    bool to_printer_ = false;        // ... and whether it is the printer
};

}  // namespace zel
