#pragma once
// The /File commands (Retrieve, Save, Combine, Xtract, Erase, List, Import,
// Directory), the file-name prompt with its menu of existing names that
// every command naming a file uses, the Cancel/Replace confirmation, the
// import of print files, and the start-up worksheet AUTOZEL.WKS.
//
// Every file is opened, read or written and closed within one command
// through the one open file; an error leaves it to the error routine, which
// abandons it (a file being written is then dropped and any old file kept).
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "files/configuration.h"
#include "files/disk_name.h"
#include "files/file_access.h"
#include "files/worksheet_read.h"
#include "platform/disk.h"
#include "sheet/cell_types.h"
#include "sheet/number_stack.h"
#include "sheet/worksheet.h"
#include "ui/interaction.h"

namespace zel {

// The longest typed file name (the editor's limit) and what the current
// file name keeps of it.
inline constexpr std::size_t kFileNameTyped = 63;
inline constexpr std::size_t kRetrieveNameKept = 64;
inline constexpr std::size_t kSaveNameKept = 20;
inline constexpr std::size_t kDirectoryTyped = 69;
inline constexpr std::size_t kFileNameMenuMax = 256;

// The file-name prompt on control panel line 2: `prompt`, then, when
// `current` is not empty, that name offered (Enter takes it, Esc goes to
// the menu, a name character starts typing); otherwise, and after Esc, the
// menu of the names of every file of `kind` in the current directory on
// line 3 (arrows, HOME, END; Enter takes the highlighted name; a name
// character starts typing). Typing edits at most 63 characters; Esc on an
// empty text starts the prompt again. Returns the name as typed or chosen,
// or nothing when Esc left the menu. The caller sets the help context.
std::optional<std::string> prompt_file_name(Interaction& interaction, const Disk& disk, FileKind kind,
                                            std::string_view prompt, std::string_view current = {});

// Go on (true) when the file does not exist or the user chooses Replace in
// the Cancel/Replace menu; Cancel returns to READY; Esc gives false, for
// the caller to go back a step. The menu's Replace item is registered by
// FileCommands::register_commands.
bool confirm_replace(Interaction& interaction, const OpenFile& file, const DiskName& name);

// /File Import from an opened print file, starting at `start`: each line a
// left-aligned label (Text), or its numbers and double-quoted labels, one
// cell each to the right (Numbers). A line feed without a carriage return
// also ends a line, and a file that ends without 0x1A is taken whole. The
// command ends after the line in row 2048. Closes the file at its end.
// Errors: 5 a label beyond IV, 30 a protected cell, 6 a line of more than
// 240 characters.
void import_print_file(OpenFile& file, CellStore& cells, NumberStack& numbers, CellAddr start, bool as_numbers);

// The parts of the file commands that belong to other subsystems.
struct FileCommandHooks {
    // /Worksheet Erase Yes, which Retrieve does first. When unset, the
    // worksheet erase is called with the default settings and no hooks.
    std::function<void()> erase_worksheet;
    // The range prompt (pointing, typed addresses and names), with the
    // write position already set; `range` comes in as the current cell.
    // When unset, a typed address or range is asked for.
    std::function<bool(std::string_view prompt, Range& range)> range_prompt;
    // Keyboard macros: stop the running one; start the one named \ and the
    // letter (the automatic macro \0 after a retrieve).
    std::function<void()> stop_macro;
    std::function<void(char letter)> start_macro;
};

class FileCommands {
public:
    FileCommands(Interaction& interaction, Worksheet& sheet, NumberStack& numbers, Disk& disk, OpenFile& file,
                 const DefaultSettings& defaults);
    FileCommands(const FileCommands&) = delete;
    FileCommands& operator=(const FileCommands&) = delete;

    FileCommandHooks hooks;

    // Binds every /File command id, and the Replace item of the
    // Cancel/Replace menu, to the handlers below.
    void register_commands(CommandRegistry& registry);

    // Start-up: with "drive not ready" kept silent, AUTOZEL.WKS in the
    // current directory is retrieved as /File Retrieve does; without it the
    // macro state is cleared.
    void retrieve_startup_worksheet();

    // The handlers; each returns what its menu item returns.
    MenuResult retrieve();
    MenuResult save();
    MenuResult combine(CombineKind kind, bool named_range);
    MenuResult xtract(bool formulas);
    MenuResult erase_file(FileKind kind, const Menu* confirmation);
    MenuResult erase_confirmed();
    MenuResult list(FileKind kind);
    MenuResult import(bool as_numbers);
    MenuResult directory();

    // Retrieve's work once the name is known: open (a missing file changes
    // nothing), erase, read, close, then the automatic macro.
    void retrieve_file(const DiskName& name, std::string_view typed);

private:
    DiskName disk_name(std::string_view typed, FileKind kind) const;
    // With `help_context` set, asks for the name of a file of `kind` and,
    // the wait indicator shown, opens it for reading; false when the prompt
    // was left.
    bool open_typed_file(int help_context, FileKind kind, std::string_view prompt);
    ReadTarget read_target();
    CellAddr pointer() const;
    void erase();
    bool ask_range(std::string_view prompt, Range& range);

    Interaction& interaction_;
    Worksheet& sheet_;
    NumberStack& numbers_;
    Disk& disk_;
    OpenFile& file_;
    const DefaultSettings& defaults_;
    std::optional<DiskName> erase_name_;  // the file /File Erase Yes deletes
};

}  // namespace zel
