// Each leaf of the command tree runs the command named after the way to it:
// the menu words and the item joined. The menu families (the baud-rate,
// line-and-symbol and data-label menus) are built by loops that count
// through the command list, so a wrong step would give an item another
// item's command.
#include <gtest/gtest.h>

#include <cctype>
#include <map>
#include <string>

#include "ui/command_tree.h"

namespace zel {
namespace {

// Letters and digits only: "/Graph Options Data-Labels" -> "GraphOptionsDataLabels".
std::string joined(const std::string& text) {
    std::string out;
    for (char c : text)
        if (std::isalnum(static_cast<unsigned char>(c))) out += c;
    return out;
}

TEST(CommandIds, EveryLeafRunsTheCommandNamedByItsMenuAndItem) {
    // Menus whose ids do not start with their title's words.
    const std::map<std::string, std::string> prefixes = {
        {"Main menu", ""},
        {"/Print destination", "Print"},
        {"/File Erase confirmation", "FileErase"},
        {"Replace confirmation", "ConfirmReplace"},
    };
    // Items whose ids do not end with their own words.
    const std::map<std::string, std::string> words = {
        {"1 (DD-MMM-YY)", "1"}, {"2 (DD-MMM)", "2"}, {"3 (MMM-YY)", "3"},
        {",", "Comma"},         {"+/-", "PlusMinus"},
    };
    const char* const bauds[] = {"110", "150", "300", "600", "1200", "2400", "4800", "9600", "19200"};
    int leaves = 0;
    for (const Menu* m : command_tree().all()) {
        const auto p = prefixes.find(m->title);
        const std::string prefix = p != prefixes.end() ? p->second : joined(m->title);
        const bool baud_menu = m->title.rfind("/Worksheet Global Default Printer Interface ", 0) == 0;
        for (const MenuItem& item : m->items) {
            if (item.command == CommandId::None) continue;
            std::string word = joined(item.name);
            if (const auto w = words.find(item.name); w != words.end()) word = w->second;
            if (baud_menu) word = std::string("Baud") + bauds[item.name[0] - '1'];
            EXPECT_EQ(command_name(item.command), prefix + word) << m->title << " / " << item.name;
            ++leaves;
        }
    }
    EXPECT_EQ(static_cast<std::size_t>(leaves), kCommandCount - 1);  // every id but None
}

}  // namespace
}  // namespace zel
