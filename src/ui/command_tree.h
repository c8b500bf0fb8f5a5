#pragma once
// The whole command tree as data: one menu table per menu, in tree order,
// each with its help context. A menu that is reached from several places
// and whose items do different things there (the Date menu under both
// Format menus, the baud-rate menu under interfaces 2 and 4, the
// line-and-symbol menu under each graph range) has one table per place, so
// every leaf has its own command id; such families are built by one loop
// each, counting through their ids in the command list. Every menu joins
// the list of all menus where it is defined.
#include <array>
#include <string>
#include <vector>

#include "ui/menu.h"

namespace zel {

struct CommandTree {
    CommandTree();
    CommandTree(const CommandTree&) = delete;
    CommandTree& operator=(const CommandTree&) = delete;

    // Every menu, in tree order; `main` is the one "/" opens, `quit` the
    // /Quit menu, `replace_confirmation` the Cancel/Replace menu that Save
    // and Xtract show, `print` the menu shown after the print destination.
    Menu main;
    Menu worksheet;
    Menu worksheet_global;
    Menu global_format;
    Menu global_format_date;
    Menu global_label_prefix;
    Menu global_recalculation;
    Menu global_protection;
    Menu global_default;
    Menu default_printer;
    Menu default_printer_interface;
    std::array<Menu, 2> baud_rate;   // after interface 2, after interface 4
    Menu default_printer_auto_lf;
    Menu default_printer_wait;
    Menu worksheet_insert;
    Menu worksheet_delete;
    Menu worksheet_column_width;
    Menu worksheet_erase;
    Menu worksheet_titles;
    Menu worksheet_window;
    Menu range;
    Menu range_format;
    Menu range_format_date;
    Menu range_label_prefix;
    Menu range_name;
    Menu range_name_labels;
    Menu file;
    Menu file_combine;
    Menu file_combine_copy;
    Menu file_combine_add;
    Menu file_combine_subtract;
    Menu file_xtract;
    Menu file_erase;
    Menu file_erase_confirmation;
    Menu file_list;
    Menu file_import;
    Menu print_destination;
    Menu print;
    Menu print_options;
    Menu print_options_margins;
    Menu print_options_borders;
    Menu print_options_other;
    Menu print_clear;
    Menu graph;
    Menu graph_type;
    Menu graph_reset;
    Menu graph_options;
    Menu graph_legend;
    Menu graph_format;
    Menu graph_format_graph;
    std::array<Menu, 6> graph_format_range;        // ranges A..F
    Menu graph_titles;
    Menu graph_grid;
    Menu graph_scale;
    Menu graph_y_scale;
    Menu graph_x_scale;
    Menu graph_data_labels;
    std::array<Menu, 6> graph_data_labels_range;   // ranges A..F
    Menu graph_name;
    Menu data;
    Menu data_table;
    Menu data_sort;
    Menu data_query;
    Menu data_query_delete;
    Menu quit;
    Menu replace_confirmation;

    // Every menu of the tree, in the order defined: each one joins the
    // list as the constructor defines it.
    const std::vector<const Menu*>& all() const { return all_; }

private:
    void define(Menu& menu, std::string title, int help_context, bool items_stay, std::vector<MenuItem> items);

    std::vector<const Menu*> all_;
};

// The one command tree of the program.
const CommandTree& command_tree();

}  // namespace zel
