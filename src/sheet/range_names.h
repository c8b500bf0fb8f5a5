#pragma once
// What the formula compiler and decompiler need from the worksheet's range
// names. The range-name list implements it; a null pointer where one is
// taken means "no names".
#include <optional>
#include <string>
#include <string_view>

#include "sheet/cell_types.h"

namespace zel {

class RangeNames {
public:
    virtual ~RangeNames() = default;

    // The stored range (normalised, absolute) of the name, compared without
    // regard to case over at most 15 characters; nothing when there is no
    // such name. A name whose range was deleted has a first column of 65535.
    virtual std::optional<Range> find(std::string_view name) const = 0;

    // The first name, in list order, whose range equals `r` (normalised; a
    // cell is a range with equal corners); nothing when none does.
    virtual std::optional<std::string> name_for(const Range& r) const = 0;
};

}  // namespace zel
