/*
 * Copies the worksheet's print settings into a PageFormat, limiting each number on the way.
 */
#include "print/page_format.h"

#include <algorithm>

#include "sheet/default_settings.h"

namespace zel {

PageFormat PageFormat::from(const PrintSettings& s) {
    PageFormat f;
    // The margin settings are unsigned, so only the upper limit needs enforcing; the page length
    // has a lower one too.
    f.left = std::min<int>(s.left_margin, kMarginMax);
    f.right = std::min<int>(s.right_margin, kMarginMax);
    f.top = std::min<int>(s.top_margin, kTopBottomMax);
    f.bottom = std::min<int>(s.bottom_margin, kTopBottomMax);
    f.length = std::clamp<int>(s.page_length, kPageLengthMin, kPageLengthMax);
    f.formatted = s.formatted;
    f.header = field_text(s.header);
    f.footer = field_text(s.footer);
    return f;
}

}  // namespace zel
