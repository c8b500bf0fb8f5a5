/*
 * Handlers behind the file menu ask for a name, range or directory, then read, write, delete or
 * list files through one shared OpenFile and Disk. register_commands binds them to command ids,
 * and their MenuResult tells the menu whether the command ended (Done) or was left (Stay). Names
 * come from prompt_file_name, which falls back on file_name_menu and line_edit; a handler that
 * writes passes confirm_replace before it creates the file. Deleting takes two handlers:
 * erase_file keeps the name in erase_name_ while the confirmation menu runs, and erase_confirmed
 * takes it from there.
 */
#include "commands/file_commands.h"

#include <algorithm>
#include <string>
#include <vector>

#include "base/ascii.h"
#include "base/restart.h"
#include "commands/erase_worksheet.h"
#include "files/worksheet_write.h"
#include "formula/ref_parse.h"
#include "sheet/cell_store_number.h"
#include "sheet/number_parse.h"
#include "ui/command_tree.h"
#include "ui/help_contexts.h"
#include "ui/line_edit.h"
#include "ui/menu.h"
#include "ui/prompts.h"

namespace zel {

namespace {

constexpr int kPromptLine = 1;     // control panel line 2
constexpr int kNamesLine = 2;      // control panel line 3
constexpr int kNameColumn = 10;    // each name of the menu and the list in 10 characters
constexpr int kListPerLine = 7;    // /File List: names per line
constexpr int kListFirstLine = 3;  // the fourth screen line
constexpr char kReturn = '\r';
constexpr char kEndMark = 0x1A;

// Keys that start typing a file name.
bool starts_file_name(int k) { return is_ascii_letter(k) || is_ascii_digit(k) || k == '*' || k == '?' || k == '_'; }

// Keys that start typing a directory.
bool starts_directory(int k) { return is_ascii_letter(k) || k == '.' || k == '\\' || k == '/'; }

// Cuts a blank-padded name field at its first space, so "BUDGET  " gives "BUDGET". A field with no
// space is returned whole, since find then gives npos and substr stops at the end of the text.
std::string trimmed(const std::string& field) {
    const std::size_t end = field.find(' ');
    return field.substr(0, end);
}

// Every name field of the kind in the current directory, in search order.
std::vector<std::string> names_of_kind(const Disk& disk, FileKind kind) {
    // A field of question marks matches every name, so only the kind and the current drive narrow
    // the search.
    DiskName pattern;
    pattern.kind = kind;
    pattern.drive = disk.current_drive();
    pattern.field.fill('?');
    return list_matching_names(disk, pattern);
}

// The names the file-name menu holds: the first 256.
std::vector<std::string> menu_names(const Disk& disk, FileKind kind) {
    std::vector<std::string> names = names_of_kind(disk, kind);
    if (names.size() > kFileNameMenuMax) names.resize(kFileNameMenuMax);
    return names;
}

struct MenuAnswer {
    enum Kind { Chosen, Cancelled, Typing } kind;
    std::string name;      // Chosen
    std::uint8_t key = 0;  // Typing: the first character
};

// The file-name menu on line 3: the highlighted name's row of the grid.
MenuAnswer file_name_menu(Interaction& interaction, const Disk& disk, FileKind kind, int answer_col) {
    ScreenWriter& s = interaction.screen;
    const std::vector<std::string> names = menu_names(disk, kind);
    const int n = static_cast<int>(names.size());
    const int per_row = std::max(1, s.width() / kNameColumn);
    // On an 80-column screen a row holds 8 names, so 20 names fill rows 0 to 2. The test on n
    // keeps an empty list at row 0.
    const int last_row = n ? (n - 1) / per_row : 0;
    int current = 0;
    for (;;) {
        s.set_mode(Mode::Menu);
        s.hide_cursor();
        s.set_attribute(kAttrNormal);
        s.clear_lines(kNamesLine, 1);
        if (n) {
            const int row = current / per_row;
            for (int i = row * per_row; i < std::min(n, (row + 1) * per_row); ++i) {
                s.set_write_position((i - row * per_row) * kNameColumn, kNamesLine);
                s.put_text(trimmed(names[static_cast<std::size_t>(i)]));
            }
            const int len = static_cast<int>(trimmed(names[static_cast<std::size_t>(current)]).size());
            const int col = (current - row * per_row) * kNameColumn;
            // The highlight is given as an offset into the whole screen, hence line times width
            // plus column. Its length is cut at the right edge so that it can't run on into the
            // next line.
            s.display().add_highlight(kNamesLine * s.width() + col, std::min(len, s.width() - col));
        }
        const std::uint8_t k = interaction.keys.get_key();
        const int row = current / per_row;
        switch (k) {
        case key::Esc:
            s.clear_lines(kNamesLine, 1);
            return {MenuAnswer::Cancelled, {}, 0};
        case key::Enter:
            if (!n) break;
            s.clear_lines(kNamesLine, 1);
            // The chosen name is written after the prompt, as if it had been typed, because
            // callers may go on to ask something further on the same line.
            s.set_write_position(answer_col, kPromptLine);
            s.put_text(trimmed(names[static_cast<std::size_t>(current)]));
            return {MenuAnswer::Chosen, trimmed(names[static_cast<std::size_t>(current)]), 0};
        case key::Left:
            if (n) {
                // Left and Right wrap round the whole list, while Up and Down stop with a beep at
                // the first and last rows.
                current = current == 0 ? n - 1 : current - 1;
                continue;
            }
            break;
        case key::Right:
            if (n) {
                current = current + 1 == n ? 0 : current + 1;
                continue;
            }
            break;
        case key::Up:
            if (n && row > 0) {
                current -= per_row;
                continue;
            }
            break;
        case key::Down:
            if (n && row < last_row) {
                // The last row may be shorter than the one above. With 20 names in rows of 8, Down
                // from index 15 would reach 23 and is held at 19.
                current = std::min(current + per_row, n - 1);
                continue;
            }
            break;
        case key::Home:
            current = 0;
            continue;
        case key::End:
            current = n ? n - 1 : 0;
            continue;
        default:
            if (starts_file_name(k)) {
                s.clear_lines(kNamesLine, 1);
                // The key that began the typing is handed back, so the caller can make it the
                // first character of the name.
                return {MenuAnswer::Typing, {}, k};
            }
            break;
        }
        s.beep();
    }
}

// Puts the left-align prefix before the text, so that the stored label has its alignment even when
// the text is empty, and marks the worksheet as changed for recalculation.
void store_label_text(CellStore& cells, CellAddr at, std::string_view text) {
    std::string label(1, kPrefixLeft);
    label.append(text);
    cells.store_label(at, label);
    cells.recalc_flags().changed = true;
}

}  // namespace

// ---- the shared prompts -----------------------------------------------------

std::optional<std::string> prompt_file_name(Interaction& interaction, const Disk& disk, FileKind kind,
                                            std::string_view prompt, std::string_view current) {
    ScreenWriter& s = interaction.screen;
    const int help = interaction.help_context;
    for (;;) {
        // The caller's help context is put back on every round, so a restarted prompt shows the
        // same help as the first one.
        interaction.help_context = help;
        s.set_attribute(kAttrNormal);
        s.clear_lines(kPromptLine, 2);
        s.set_write_position(0, kPromptLine);
        s.put_text(prompt);
        const int answer_col = s.write_col();

        // Holds the key that starts the typing. Every path that reaches the line editor below has
        // set it: either a name key pressed over the offered name, or the key that ended the menu.
        std::optional<std::uint8_t> first;
        bool to_menu = current.empty();
        if (!to_menu) {
            s.put_text(current);
            for (;;) {
                s.set_mode(Mode::Edit);
                s.display().set_cursor(std::min(s.write_col(), s.width() - 1), kPromptLine);
                const std::uint8_t k = interaction.keys.get_key();
                // Enter takes the offered name exactly as it was passed in, with no check that
                // such a file exists.
                if (k == key::Enter) return std::string(current);
                if (k == key::Esc) {
                    s.set_write_position(answer_col, kPromptLine);
                    s.clear_to_end_of_line();
                    to_menu = true;
                    break;
                }
                if (starts_file_name(k)) {
                    first = k;
                    break;
                }
                s.beep();
            }
        }
        if (to_menu) {
            const MenuAnswer a = file_name_menu(interaction, disk, kind, answer_col);
            if (a.kind == MenuAnswer::Chosen) return a.name;
            if (a.kind == MenuAnswer::Cancelled) return std::nullopt;
            first = a.key;
        }

        // Wipes the offered name, so the typed text replaces it instead of being added to its end.
        s.set_write_position(answer_col, kPromptLine);
        s.clear_to_end_of_line();
        std::string text(1, static_cast<char>(*first));
        // The editor starts with the caret behind the first character. The size passed is one more
        // than the 63 characters that can be typed.
        const LineEditResult r = line_edit(interaction, text, text.size(), kFileNameTyped + 1, false, false);
        if (r.accepted) return text;
        // Esc on an empty name: the prompt starts again.
    }
}

bool confirm_replace(Interaction& interaction, const OpenFile& file, const DiskName& name) {
    if (!file.file_exists(name)) return true;
    // Done comes back when the Replace item's handler, bound in register_commands, has run. Any
    // other result counts as a refusal.
    return menu_run(interaction, command_tree().replace_confirmation) == MenuResult::Done;
}

// ---- import ---------------------------------------------------------------

void import_print_file(OpenFile& file, CellStore& cells, NumberStack& numbers, CellAddr start, bool as_numbers) {
    // Walks one line at a time with pos as the read position. Both modes leave pos at or before
    // the line's end character, so each line is finished by the same two tests at the top of the
    // loop. The column goes back to the start column for every new line.
    std::string line;
    file.file_read_line(line, DataEndIs::Reported);
    std::size_t pos = 0;
    // Kept as int so that the column can step past the last one and be compared with kColumns
    // before it is narrowed to an address.
    int col = start.col;
    int row = start.row;
    auto here = [&] { return CellAddr{static_cast<std::uint16_t>(col), static_cast<std::uint16_t>(row)}; };
    for (;;) {
        // A line always ends with its carriage return or 0x1A.
        const std::size_t end = line.size() - 1;
        const char ch = line[pos];
        if (ch == kEndMark) break;
        if (ch == kReturn) {
            // Stops before another line is read, since there is no row left to hold it.
            if (row == kRows - 1) break;
            file.file_read_line(line, DataEndIs::Reported);
            pos = 0;
            col = start.col;
            ++row;
            continue;
        }
        if (!as_numbers) {
            // Takes the rest of the line as one label without its end character. Moving pos to
            // that character makes the next round start a new row. A blank line never gets here,
            // so it leaves its cell untouched but still uses up a row.
            store_label_text(cells, here(), std::string_view(line).substr(pos, end - pos));
            ++col;
            pos = end;
            continue;
        }
        if (ch == '"') {
            const std::size_t close = line.find('"', pos + 1);
            // A quote that is never closed takes the text up to the end of the line. For the line
            // "Jan",12 the closing quote is at 4, the label is Jan and reading goes on at the
            // comma in position 5.
            const std::size_t stop = close == std::string::npos || close > end ? end : close;
            store_label_text(cells, here(), std::string_view(line).substr(pos + 1, stop - pos - 1));
            ++col;
            pos = stop == end ? end : stop + 1;
            continue;
        }
        if (ch == '+' || ch == '-' || ch == '.' || is_ascii_digit(ch)) {
            // A sign or point that doesn't begin a number gives no result and is skipped below
            // like any other character. On success the value waits on the number stack and pos
            // moves past the characters used.
            if (const auto used = num_parse(line.data() + pos, end - pos, numbers)) {
                pos += *used;
                // A number past the last column is dropped; the column stays.
                if (col < kColumns) {
                    cell_store_number(cells, numbers, here());
                    cells.recalc_flags().changed = true;
                    ++col;
                } else {
                    // Takes the unused value off the stack, so that the next number starts with an
                    // empty one.
                    numbers.reset();
                }
                continue;
            }
        }
        // Commas, blanks and unquoted words are stepped over one character at a time and don't use
        // up a column.
        ++pos;
    }
    file.file_close();
}

// ---- the commands ---------------------------------------------------------------

FileCommands::FileCommands(Interaction& interaction, Worksheet& sheet, NumberStack& numbers, Disk& disk, OpenFile& file,
                           const DefaultSettings& defaults)
    : interaction_(interaction), sheet_(sheet), numbers_(numbers), disk_(disk), file_(file), defaults_(defaults) {}

// The handlers capture this object, so it must live as long as the registry can call them. The
// erase commands use the two-argument form because they need the confirmation menu that hangs
// below their own item.
void FileCommands::register_commands(CommandRegistry& r) {
    using C = CommandId;
    using K = CombineKind;
    r.set(C::FileRetrieve, [this](Interaction&) { return retrieve(); });
    r.set(C::FileSave, [this](Interaction&) { return save(); });
    r.set(C::FileCombineCopyEntireFile, [this](Interaction&) { return combine(K::Copy, false); });
    r.set(C::FileCombineCopyNamedRange, [this](Interaction&) { return combine(K::Copy, true); });
    r.set(C::FileCombineAddEntireFile, [this](Interaction&) { return combine(K::Add, false); });
    r.set(C::FileCombineAddNamedRange, [this](Interaction&) { return combine(K::Add, true); });
    r.set(C::FileCombineSubtractEntireFile, [this](Interaction&) { return combine(K::Subtract, false); });
    r.set(C::FileCombineSubtractNamedRange, [this](Interaction&) { return combine(K::Subtract, true); });
    r.set(C::FileXtractFormulas, [this](Interaction&) { return xtract(true); });
    r.set(C::FileXtractValues, [this](Interaction&) { return xtract(false); });
    r.set(C::FileEraseWorksheet,
          CommandHandler([this](Interaction&, const Menu* next) { return erase_file(FileKind::Worksheet, next); }));
    r.set(C::FileErasePrint,
          CommandHandler([this](Interaction&, const Menu* next) { return erase_file(FileKind::Print, next); }));
    r.set(C::FileEraseGraph,
          CommandHandler([this](Interaction&, const Menu* next) { return erase_file(FileKind::Picture, next); }));
    r.set(C::FileEraseYes, [this](Interaction&) { return erase_confirmed(); });
    r.set(C::FileListWorksheet, [this](Interaction&) { return list(FileKind::Worksheet); });
    r.set(C::FileListPrint, [this](Interaction&) { return list(FileKind::Print); });
    r.set(C::FileListGraph, [this](Interaction&) { return list(FileKind::Picture); });
    r.set(C::FileImportText, [this](Interaction&) { return import(false); });
    r.set(C::FileImportNumbers, [this](Interaction&) { return import(true); });
    r.set(C::FileDirectory, [this](Interaction&) { return directory(); });
    r.set(C::ConfirmReplaceReplace, [](Interaction&) { return MenuResult::Done; });
}

DiskName FileCommands::disk_name(std::string_view typed, FileKind kind) const {
    return parse_disk_name(typed, kind, disk_.current_drive());
}

// The wait indicator goes up only after the name is known. When true is returned the file is open,
// and closing it falls to the caller or to the reader it is passed to.
bool FileCommands::open_typed_file(int help_context, FileKind kind, std::string_view prompt) {
    interaction_.help_context = help_context;
    const auto typed = prompt_file_name(interaction_, disk_, kind, prompt);
    if (!typed) return false;
    const DiskName name = disk_name(*typed, kind);
    interaction_.screen.show_wait();
    file_.file_open_read(name);
    return true;
}

// Made anew for each read, so the reader gets the screen size of that moment.
ReadTarget FileCommands::read_target() {
    return ReadTarget{sheet_, numbers_, interaction_.screen.width(), interaction_.screen.height()};
}

CellAddr FileCommands::pointer() const {
    const WindowBlock& w = sheet_.settings.window();
    return CellAddr{w.cursor_column, w.cursor_row};
}

// A hook, when set, replaces the whole erase. The fallback passes no recalculation object, so in
// that case the step that resets it is skipped.
void FileCommands::erase() {
    if (hooks.erase_worksheet)
        hooks.erase_worksheet();
    else
        erase_worksheet({sheet_, defaults_, interaction_.screen, nullptr, {}});
}

void FileCommands::retrieve_file(const DiskName& name, std::string_view typed) {
    file_.file_open_read(name);
    erase();
    // Set after the erase, which clears the file name. For the same reason `typed` must not be a
    // view of sheet_.file_name.
    sheet_.file_name = std::string(typed.substr(0, std::min(typed.size(), kRetrieveNameKept)));
    read_worksheet(file_, read_target());
    file_.file_close();
    interaction_.screen.mark_for_redraw();
    if (hooks.stop_macro) hooks.stop_macro();
    // The name looked up is two characters, a backslash and the digit 0. It is searched for after
    // the read, because the range names come from the new worksheet.
    if (hooks.start_macro && sheet_.range_names.find("\\0")) hooks.start_macro('0');
}

void FileCommands::retrieve_startup_worksheet() {
    // Stays in force until the function returns, so it covers the search for the file as well as
    // the retrieve.
    SilentNotReady quiet(disk_);
    const DiskName name = disk_name("AUTOZEL", FileKind::Worksheet);
    // Testing first makes a missing start-up file an ordinary case; opening it directly would
    // raise an error.
    if (!file_.file_exists(name)) {
        if (hooks.stop_macro) hooks.stop_macro();
        return;
    }
    retrieve_file(name, "AUTOZEL");
}

MenuResult FileCommands::retrieve() {
    interaction_.help_context = kHelpFileRetrieve;
    const auto typed = prompt_file_name(interaction_, disk_, FileKind::Worksheet, "Enter name of file to retrieve: ");
    if (!typed) return MenuResult::Stay;
    const DiskName name = disk_name(*typed, FileKind::Worksheet);
    interaction_.screen.show_wait();
    retrieve_file(name, *typed);
    return MenuResult::Done;
}

// Offers the current file name, so Enter alone saves under it again. Leaving the replace menu with
// Esc goes round the loop to the name prompt.
MenuResult FileCommands::save() {
    for (;;) {
        interaction_.help_context = kHelpFileSave;
        const auto typed =
            prompt_file_name(interaction_, disk_, FileKind::Worksheet, "Enter save file name: ", sheet_.file_name);
        if (!typed) return MenuResult::Stay;
        const DiskName name = disk_name(*typed, FileKind::Worksheet);
        if (!confirm_replace(interaction_, file_, name)) continue;
        interaction_.screen.show_wait();
        file_.file_create(name);
        // Changed only once the file has been created, so an error in creating it leaves the old
        // name. A typed name of 25 characters is kept as its first 20.
        sheet_.file_name = typed->substr(0, std::min(typed->size(), kSaveNameKept));
        write_worksheet(file_, sheet_, whole_worksheet(sheet_.cells), true);
        file_.file_finish();
        return MenuResult::Done;
    }
}

// The range name, when wanted, is asked for before the file name, so leaving either prompt ends
// the command with no file open and no cell changed.
MenuResult FileCommands::combine(CombineKind kind, bool named_range) {
    std::optional<std::string> wanted;
    if (named_range) {
        interaction_.help_context = kHelpFileCombineRange;
        interaction_.screen.set_write_position(0, kPromptLine);
        std::string text;
        if (!prompt_text(interaction_, "Enter range name: ", text, kNameMax + 1, false)) return MenuResult::Stay;
        // Range names are looked up in capitals, so typed small letters are raised first.
        for (char& c : text) c = ascii_upper(c);
        wanted = std::move(text);
    }
    if (!open_typed_file(kHelpFileCombineName, FileKind::Worksheet, "Enter name of file to combine: "))
        return MenuResult::Stay;
    // The optional view points into `wanted`, which stays alive for the whole call. An empty one
    // asks for the entire file.
    const bool lost = combine_worksheet(file_, read_target(), pointer(),
                                        wanted ? std::optional<std::string_view>(*wanted) : std::nullopt, kind);
    file_.file_close();
    interaction_.screen.mark_for_redraw();
    // The warning waits until the file is closed and the redraw is marked, so both are done
    // however the warning ends.
    if (lost) interaction_.errors.warning(Error::CombineCellsLost);
    return MenuResult::Done;
}

bool FileCommands::ask_range(std::string_view prompt, Range& range) {
    if (hooks.range_prompt) return hooks.range_prompt(prompt, range);
    // Without pointing: an address or a range typed after the prompt.
    std::string text;
    if (!prompt_text(interaction_, prompt, text, kRangeAnswerSize, false)) return false;
    const auto ref = ref_parse(text, pointer(), false, nullptr);
    // The reference must use up the whole answer; characters left over after it raise the same
    // error as text that is no reference.
    if (!ref || ref->length != text.size()) raise_error(Error::IllegalAddress);
    range = resolve_reference(*ref, pointer());
    return true;
}

MenuResult FileCommands::xtract(bool formulas) {
    ScreenWriter& s = interaction_.screen;
    for (;;) {
        interaction_.help_context = kHelpFileXtractName;
        const auto typed = prompt_file_name(interaction_, disk_, FileKind::Worksheet, "Enter xtract file name: ");
        if (!typed) return MenuResult::Stay;
        const DiskName name = disk_name(*typed, FileKind::Worksheet);

        constexpr std::string_view kFilePrompt = "Enter xtract file name: ";
        interaction_.help_context = kHelpFileXtractRange;
        // The range prompt shares the line with the name. On 80 columns a 6-character name ends at
        // column 30, so the prompt starts in the middle at 40; a 20-character name pushes it to
        // 45.
        const int after_name = static_cast<int>(kFilePrompt.size() + typed->size()) + 1;
        s.set_attribute(kAttrNormal);
        s.set_write_position(std::max(s.width() / 2, after_name), kPromptLine);
        Range range = Range::cell(pointer());
        // Leaving the range prompt goes back to the file name, and nothing has been created by
        // then.
        if (!ask_range("Enter xtract range: ", range)) continue;

        if (!confirm_replace(interaction_, file_, name)) return MenuResult::Stay;
        s.show_wait();
        file_.file_create(name);
        write_worksheet(file_, sheet_, range, formulas);
        file_.file_finish();
        return MenuResult::Done;
    }
}

MenuResult FileCommands::erase_file(FileKind kind, const Menu* confirmation) {
    interaction_.help_context = kHelpFileErase;
    const auto typed = prompt_file_name(interaction_, disk_, kind, "Enter name of file to erase: ");
    if (!typed) return MenuResult::Stay;
    // Must be set before the menu runs, because the Yes item's handler takes no name and reads it
    // from here.
    erase_name_ = disk_name(*typed, kind);
    const MenuResult r = menu_run(interaction_, confirmation ? *confirmation : command_tree().file_erase_confirmation);
    // Clears a name that was not used, so that a later Yes can't act on an answer the user backed
    // out of.
    erase_name_.reset();
    return r;
}

MenuResult FileCommands::erase_confirmed() {
    // With no name waiting there is nothing to delete, so the command only beeps and leaves the
    // menu where it is.
    if (!erase_name_) {
        interaction_.screen.beep();
        return MenuResult::Stay;
    }
    const DiskName name = *erase_name_;
    // The copy lets the pending name be cleared before the delete, so an error raised there
    // doesn't leave it waiting.
    erase_name_.reset();
    file_.file_delete(name);
    return MenuResult::Done;
}

MenuResult FileCommands::list(FileKind kind) {
    ScreenWriter& s = interaction_.screen;
    const std::vector<std::string> names = names_of_kind(disk_, kind);
    // Tested before the screen is touched, so the error appears over the worksheet as it was.
    if (names.empty()) raise_error(Error::NoFilesOfType);

    ScreenPage page(s);
    s.set_attribute(kAttrNormal);
    s.clear_lines(kPromptLine, 2);
    s.set_write_position(0, kPromptLine);
    s.put_text("Available disk space (bytes): " + std::to_string(disk_.disk_free_bytes()));
    s.hide_cursor();
    // A list longer than the screen is shown a screenful at a time, each
    // waiting for a key; a screenful is taken anew for each (the screen
    // may have been resized meanwhile).
    for (std::size_t first = 0; first < names.size();) {
        const int last_line = s.height() - 2;  // the line above the last
        const int per_page = std::max(1, last_line - kListFirstLine + 1) * kListPerLine;
        s.clear_lines(kListFirstLine, last_line - kListFirstLine + 1);
        const std::size_t end = std::min(names.size(), first + static_cast<std::size_t>(per_page));
        for (std::size_t i = first; i < end; ++i) {
            const int k = static_cast<int>(i - first);
            s.set_write_position((k % kListPerLine) * kNameColumn, kListFirstLine + k / kListPerLine);
            s.put_text(trimmed(names[i]));
        }
        // The key only ends the wait. Its value is ignored, so Esc too moves on to the next
        // screenful.
        interaction_.keys.get_key();
        first = end;
    }
    s.clear_panel();
    s.mark_for_redraw();
    return MenuResult::Done;
}

MenuResult FileCommands::import(bool as_numbers) {
    if (!open_typed_file(kHelpFileImport, FileKind::Print, "Enter name of file to import: ")) return MenuResult::Stay;
    // Marked before the import, so that the cells stored so far are shown even if an error ends it
    // partway.
    interaction_.screen.mark_for_redraw();
    import_print_file(file_, sheet_.cells, numbers_, pointer(), as_numbers);
    return MenuResult::Done;
}

// Shows the current directory and waits. Enter keeps it, Esc leaves the command, and a key that
// can begin a path wipes the shown text and opens the editor with that key as its first character.
MenuResult FileCommands::directory() {
    ScreenWriter& s = interaction_.screen;
    for (;;) {
        interaction_.help_context = kHelpFileDirectory;
        s.set_attribute(kAttrNormal);
        s.clear_lines(kPromptLine, 2);
        s.set_write_position(0, kPromptLine);
        s.put_text("Enter current directory: ");
        const int answer_col = s.write_col();
        s.put_text(disk_.current_directory_text());
        std::uint8_t k;
        for (;;) {
            s.set_mode(Mode::Edit);
            s.display().set_cursor(std::min(s.write_col(), s.width() - 1), kPromptLine);
            k = interaction_.keys.get_key();
            if (k == key::Enter) return MenuResult::Done;
            if (k == key::Esc) return MenuResult::Stay;
            if (starts_directory(k)) break;
            s.beep();
        }
        s.set_write_position(answer_col, kPromptLine);
        s.clear_to_end_of_line();
        std::string text(1, static_cast<char>(k));
        // Leaving the editor shows the unchanged current directory again, since nothing is applied
        // until the text is accepted.
        if (!line_edit(interaction_, text, text.size(), kDirectoryTyped + 1, false, false).accepted) continue;
        disk_.change_directory(text);
        s.clear_panel();
        return MenuResult::Done;
    }
}

}  // namespace zel
