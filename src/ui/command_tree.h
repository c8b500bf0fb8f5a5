#pragma once
// The whole command tree as data: one menu table per menu, in tree order,
// each with its help context. A menu that is reached from several places
// and whose items do different things there (the Date menu under both
// Format menus, the baud-rate menu under interfaces 2 and 4, the
// line-and-symbol menu under each graph range) has one table per place, so
// every leaf has its own command id.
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
    Menu baud_rate_2;
    Menu baud_rate_4;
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
    Menu graph_format_a;
    Menu graph_format_b;
    Menu graph_format_c;
    Menu graph_format_d;
    Menu graph_format_e;
    Menu graph_format_f;
    Menu graph_titles;
    Menu graph_grid;
    Menu graph_scale;
    Menu graph_y_scale;
    Menu graph_x_scale;
    Menu graph_data_labels;
    Menu graph_data_labels_a;
    Menu graph_data_labels_b;
    Menu graph_data_labels_c;
    Menu graph_data_labels_d;
    Menu graph_data_labels_e;
    Menu graph_data_labels_f;
    Menu graph_name;
    Menu data;
    Menu data_table;
    Menu data_sort;
    Menu data_query;
    Menu data_query_delete;
    Menu quit;
    Menu replace_confirmation;

    // Every table above, in the order declared.
    std::vector<const Menu*> all() const;
};

// The one command tree of the program.
const CommandTree& command_tree();

}  // namespace zel
