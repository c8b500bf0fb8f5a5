/*
 * Walks the cell pointer over the records that match a criterion, one key press at a time.
 * query_find checks the ranges and looks for a first match, and only then opens a FindScope and
 * hands the row to FindWalk, whose loop shows a row, reads a key and picks the next row or column.
 * The walk writes to the window's real cursor and scroll fields, so the scope has to be built
 * before it and closed after it.
 */
#include "data/query_find.h"

#include <algorithm>
#include <optional>

#include "data/settings_range.h"
#include "formula/criteria_match.h"
#include "sheet/window_view.h"
#include "ui/keys.h"

namespace zel {

namespace {

// The pointer and the scroll position before Find, put back however Find
// ends.
class FindScope {
public:
    explicit FindScope(SheetContext& context)
        : context_(context), place_(PointerPlace::of(context.settings())), mode_(context.screen().mode()) {}
    FindScope(const FindScope&) = delete;
    FindScope& operator=(const FindScope&) = delete;
    // Runs on an exception as well as on a return. It only marks the screen; query_find does the
    // drawing after a normal end.
    ~FindScope() {
        place_.restore(context_.settings());
        context_.view.set_point_range(std::nullopt);
        context_.screen().mark_for_redraw();
        context_.screen().set_mode(mode_);
    }

private:
    SheetContext& context_;
    PointerPlace place_;
    Mode mode_;
};

// The pointer stays on the sheet whatever corners the range has.
Range within_sheet(Range r) {
    // Upper limits are enough because the fields are unsigned; a row equal to kRows becomes kRows
    // - 1.
    r.c1 = std::min<std::uint16_t>(r.c1, kColumns - 1);
    r.c2 = std::min<std::uint16_t>(r.c2, kColumns - 1);
    r.r1 = std::min<std::uint16_t>(r.r1, kRows - 1);
    r.r2 = std::min<std::uint16_t>(r.r2, kRows - 1);
    return r;
}

class FindWalk {
public:
    FindWalk(SheetContext& context, const CriteriaMatch& match)
        : context_(context), screen_(context.screen()), match_(match), input_(within_sheet(match.input())),
          column_(input_.c1) {}

    void run(int first) {
        int row = first;
        for (;;) {
            show(row);
            screen_.set_mode(Mode::Find);
            const std::uint8_t k = context_.interaction.keys.get_key();
            switch (k) {
            case key::Down:
            case key::Up: {
                const std::optional<std::uint16_t> next =
                    k == key::Down ? match_.next_match(row) : match_.previous_match(row);
                // A match below the clamped last row counts as none, so the pointer stays and the
                // key beeps.
                if (next && *next <= input_.r2)
                    row = *next;
                else
                    screen_.beep();
                break;
            }
            case key::Home: row = match_.first_record(); break;
            case key::End: row = input_.r2; break;
            case key::Left:
            case key::Right: {
                // Worked out as int, so Left from column 0 gives -1 and fails the test below
                // instead of wrapping to 65535.
                const int to = column_ + (k == key::Right ? 1 : -1);
                if (to < input_.c1 || to > input_.c2)
                    screen_.beep();
                else
                    column_ = static_cast<std::uint16_t>(to);
                break;
            }
            case key::Enter:
            case key::Esc: return;
            default: screen_.beep(); break;
            }
        }
    }

private:
    void show(int row) {
        WindowBlock& w = context_.window();
        w.cursor_column = column_;
        w.cursor_row = static_cast<std::uint16_t>(row);
        if (!row_in_scrolling_part(w, row)) {
            // With 20 scrolling rows, row 100 gets top row 90, while row 4 would give -6 and is
            // held at 0.
            const int above = std::max(1, scrolling_rows(w) / 2);
            w.top_row = static_cast<std::uint16_t>(std::max(0, row - above));
            screen_.mark_for_redraw();
        }
        context_.view.set_point_range(Range{input_.c1, static_cast<std::uint16_t>(row), input_.c2,
                                            static_cast<std::uint16_t>(row)});
        context_.view.redisplay();
    }

    SheetContext& context_;
    ScreenWriter& screen_;
    const CriteriaMatch& match_;
    Range input_;
    std::uint16_t column_;
};

}  // namespace

bool query_find(SheetContext& context) {
    const QuerySettings& q = context.settings().query;
    if (!range_usable(q.input) || !range_usable(q.criterion)) return false;
    StandaloneCriterionFormulas formulas(context.stack, context.cells());
    const std::optional<CriteriaMatch> match = query_prepare(context.cells(), q.input, q.criterion, formulas);
    if (!match) return false;

    ScreenWriter& screen = context.screen();
    screen.set_attribute(kAttrNormal);
    screen.clear_lines(1, 2);
    screen.show_wait();
    // The search starts after the row it is given, here the field names, so the first record can
    // be the result.
    const std::optional<std::uint16_t> first = match->next_match(match->input().r1);
    if (!first || *first >= kRows) return false;
    {
        // The inner block ends the scope before the redisplay below; without it the last walked
        // row would be drawn again.
        FindScope scope(context);
        screen.set_mode(Mode::Find);
        FindWalk(context, *match).run(*first);
    }
    context.view.redisplay();
    return true;
}

}  // namespace zel
