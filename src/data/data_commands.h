#pragma once
// The handlers of the /Data menus (Fill, Table, Sort, Query, Distribution)
// and the READY keys that repeat a table (TABLE) and a query operation
// (QUERY). ProgramObjects builds one over its SheetContext and worksheet
// commands and registers it; it must live as long as the registry.
#include <cstdint>
#include <optional>

#include "commands/worksheet_commands.h"
#include "ui/interaction.h"
#include "ui/pointer.h"

namespace zel {

class DataCommands {
public:
    DataCommands(SheetContext& context, WorksheetCommands& worksheet) : context_(context), worksheet_(worksheet) {}
    DataCommands(const DataCommands&) = delete;
    DataCommands& operator=(const DataCommands&) = delete;

    // Binds every /Data command in the registry and the TABLE and QUERY
    // keys in the SheetContext's hooks.
    void register_commands(CommandRegistry& registry);

    // The TABLE key: the last table again with the current ranges; a beep
    // when there is none or a range it needs is unset.
    void table_repeat();
    // The QUERY key: the number stack emptied, then the last query
    // operation again (Find, Extract, Unique, or the Cancel/Delete menu); a
    // beep when there is none.
    void query_repeat();

private:
    void register_sort(CommandRegistry& r);
    void register_query(CommandRegistry& r);
    void register_fill_table_distribution(CommandRegistry& r);

    MenuResult fill();
    MenuResult table(std::uint8_t kind);
    MenuResult distribution();
    // The sort key prompts: the key's range, then its order; false when
    // cancelled at the range prompt.
    bool ask_sort_key(const char* prompt, Range& key, std::uint8_t& order);
    // "Enter Sort order (A or D): " from the middle of the prompt line;
    // nothing on Esc.
    std::optional<std::uint8_t> ask_sort_order(std::uint8_t order);
    void find();
    void extract(bool unique);
    void run_table();

    SheetEdit edit() const { return worksheet_.edit(); }
    QuerySettings& query() { return context_.settings().query; }

    SheetContext& context_;
    WorksheetCommands& worksheet_;
};

}  // namespace zel
