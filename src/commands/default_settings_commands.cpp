// The handlers of /Worksheet Global Default: the printer defaults, the
// startup directory, the settings screen and Update.
#include <cstring>

#include "commands/command_prompts.h"
#include "commands/status_screens.h"
#include "commands/worksheet_commands.h"
#include "ui/help_contexts.h"
#include "ui/menu.h"
#include "ui/prompts.h"

namespace zel {

namespace {

// A default margin or page length: its prompt, bounds and error text, and
// where the current print settings keep it.
struct NumberDefault {
    CommandId id;
    const char* prompt;
    // The bounds are also spelled out in each prompt, such as (0..240), so the two have to be
    // changed together.
    int least, greatest;
    const char* error_text;
    int help_context;
    // Pointers to members let one handler serve all five rows: the row says which field of
    // DefaultSettings it reads and writes.
    std::uint16_t DefaultSettings::*field;
    std::uint16_t PrintSettings::*print_field;
};

constexpr NumberDefault kNumberDefaults[] = {
    {CommandId::WorksheetGlobalDefaultPrinterLeft, "Default left margin (0..240): ", 0, 240, "Illegal left margin",
     kHelpDefaultMargins, &DefaultSettings::left_margin, &PrintSettings::left_margin},
    {CommandId::WorksheetGlobalDefaultPrinterRight, "Default right margin (0..240): ", 0, 240,
     "Illegal right margin", kHelpDefaultMargins, &DefaultSettings::right_margin, &PrintSettings::right_margin},
    {CommandId::WorksheetGlobalDefaultPrinterTop, "Default top margin (0..10): ", 0, 10, "Illegal top margin",
     kHelpDefaultMargins, &DefaultSettings::top_margin, &PrintSettings::top_margin},
    {CommandId::WorksheetGlobalDefaultPrinterBottom, "Default bottom margin (0..10): ", 0, 10,
     "Illegal bottom margin", kHelpDefaultMargins, &DefaultSettings::bottom_margin, &PrintSettings::bottom_margin},
    {CommandId::WorksheetGlobalDefaultPrinterPageLength, "Default lines per page (20..100): ", 20, 100,
     "Illegal page length", kHelpDefaultPageLength, &DefaultSettings::page_length, &PrintSettings::page_length},
};

// The byte settings chosen from a Yes/No menu.
struct ByteDefault {
    CommandId id;
    std::uint8_t DefaultSettings::*field;
    std::uint8_t value;
};
constexpr ByteDefault kByteDefaults[] = {
    {CommandId::WorksheetGlobalDefaultPrinterAutoLFYes, &DefaultSettings::auto_line_feed, 0xFF},
    {CommandId::WorksheetGlobalDefaultPrinterAutoLFNo, &DefaultSettings::auto_line_feed, 0x00},
    {CommandId::WorksheetGlobalDefaultPrinterWaitYes, &DefaultSettings::wait_end_of_page, 0xFF},
    {CommandId::WorksheetGlobalDefaultPrinterWaitNo, &DefaultSettings::wait_end_of_page, 0x00},
};

// The position in the list is the value stored as baud_index: 110 is 0, 1200 is 4, 19200 is 8.
// kBaud4 must keep the same nine rates in the same order, since one loop registers both.
constexpr CommandId kBaud2[] = {
    CommandId::WorksheetGlobalDefaultPrinterInterface2Baud110,  CommandId::WorksheetGlobalDefaultPrinterInterface2Baud150,
    CommandId::WorksheetGlobalDefaultPrinterInterface2Baud300,  CommandId::WorksheetGlobalDefaultPrinterInterface2Baud600,
    CommandId::WorksheetGlobalDefaultPrinterInterface2Baud1200, CommandId::WorksheetGlobalDefaultPrinterInterface2Baud2400,
    CommandId::WorksheetGlobalDefaultPrinterInterface2Baud4800, CommandId::WorksheetGlobalDefaultPrinterInterface2Baud9600,
    CommandId::WorksheetGlobalDefaultPrinterInterface2Baud19200,
};
constexpr CommandId kBaud4[] = {
    CommandId::WorksheetGlobalDefaultPrinterInterface4Baud110,  CommandId::WorksheetGlobalDefaultPrinterInterface4Baud150,
    CommandId::WorksheetGlobalDefaultPrinterInterface4Baud300,  CommandId::WorksheetGlobalDefaultPrinterInterface4Baud600,
    CommandId::WorksheetGlobalDefaultPrinterInterface4Baud1200, CommandId::WorksheetGlobalDefaultPrinterInterface4Baud2400,
    CommandId::WorksheetGlobalDefaultPrinterInterface4Baud4800, CommandId::WorksheetGlobalDefaultPrinterInterface4Baud9600,
    CommandId::WorksheetGlobalDefaultPrinterInterface4Baud19200,
};

}  // namespace

// Registers a handler for each command id below. The handlers keep this, so the WorksheetCommands
// object has to outlive their use. They change defaults in memory, and only the Update handler
// writes these to the configuration file. A cancelled prompt and the status screen return Stay; a
// stored setting returns Done, except that an interface with a submenu returns what the submenu
// gives.
void WorksheetCommands::register_defaults(CommandRegistry& r) {
    const struct {
        CommandId id;
        std::uint16_t interface;
    } interfaces[] = {{CommandId::WorksheetGlobalDefaultPrinterInterface1, 0},
                      {CommandId::WorksheetGlobalDefaultPrinterInterface2, 1},
                      {CommandId::WorksheetGlobalDefaultPrinterInterface3, 2},
                      {CommandId::WorksheetGlobalDefaultPrinterInterface4, 3}};
    for (const auto& i : interfaces) {
        // Copied out of the loop's element, because the handler runs after the local interfaces
        // table is gone.
        const std::uint16_t interface = i.interface;
        // A serial interface goes on to its baud-rate menu; Esc there keeps
        // the interface just set and the baud rate as it was.
        r.set(i.id, CommandHandler([this, interface](Interaction& interaction, const Menu* baud_menu) {
                  defaults.printer_interface = interface;
                  // Without a submenu, baud_menu is null and the choice is complete.
                  return baud_menu ? menu_run(interaction, *baud_menu) : MenuResult::Done;
              }));
    }
    for (std::uint16_t n = 0; n < 9; ++n) {
        for (CommandId id : {kBaud2[n], kBaud4[n]})
            r.set(id, [this, n](Interaction&) {
                // The same index serves Interface2 and Interface4, so switching between them
                // leaves the rate as it was.
                defaults.baud_index = n;
                return MenuResult::Done;
            });
    }
    for (const ByteDefault& b : kByteDefaults) {
        r.set(b.id, [this, b](Interaction&) {
            // The member access binds first: this is defaults.*(b.field).
            defaults.*b.field = b.value;
            return MenuResult::Done;
        });
    }
    for (const NumberDefault& d : kNumberDefaults) {
        r.set(d.id, [this, d](Interaction& interaction) {
            interaction.help_context = d.help_context;
            const std::optional<int> v = prompt_number(interaction, d.prompt, defaults.*d.field, d.least, d.greatest, d.error_text);
            // No value means the prompt was cancelled; both settings keep their old numbers.
            if (!v) return MenuResult::Stay;
            defaults.*d.field = static_cast<std::uint16_t>(*v);
            // The current print settings follow at once: a new left margin of 10 becomes both the
            // default and the margin in sheet.settings.print. The interface, baud and Yes/No
            // handlers change the defaults alone.
            sheet.settings.print.*d.print_field = static_cast<std::uint16_t>(*v);
            return MenuResult::Done;
        });
    }
    r.set(CommandId::WorksheetGlobalDefaultPrinterSetup, [this](Interaction& interaction) {
        interaction.help_context = kHelpDefaultSetup;
        interaction.screen.set_write_position(0, kCommandPromptLine);
        if (!prompt_text(interaction, "Default setup string: ", std::span<char>(defaults.setup_string), true))
            return MenuResult::Stay;
        // Copies the whole fixed-size field, not just the text, so both arrays need at least
        // kSetupStringField bytes.
        std::memcpy(sheet.settings.print.setup.data(), defaults.setup_string.data(), kSetupStringField);
        return MenuResult::Done;
    });
    r.set(CommandId::WorksheetGlobalDefaultDirectory, [this](Interaction& interaction) {
        interaction.help_context = kHelpDefaultDirectory;
        interaction.screen.set_write_position(0, kCommandPromptLine);
        // A working copy, so a cancelled prompt or a failed directory change leaves the stored
        // default as it was.
        std::string dir = field_text(defaults.startup_directory);
        if (!prompt_text(interaction, "Current Directory at Startup: ", dir, kStartupDirectoryField, true))
            return MenuResult::Stay;
        // Only a directory the program could enter becomes the setting.
        disk.change_directory(dir);
        // The change above has already taken effect, so this command moves the running program as
        // well as setting the default.
        set_field_text(defaults.startup_directory, dir);
        return MenuResult::Done;
    });
    r.set(CommandId::WorksheetGlobalDefaultStatus, [this](Interaction& interaction) {
        default_status(interaction, defaults);
        // The status display has written over the worksheet, so the view is drawn again before the
        // handler returns.
        context.view.redisplay();
        return MenuResult::Stay;
    });
    r.set(CommandId::WorksheetGlobalDefaultUpdate, [this](Interaction&) {
        // Writes defaults as a whole, so earlier changes from the handlers above go out together.
        write_configuration(file, disk, defaults);
        return MenuResult::Done;
    });
}

}  // namespace zel
