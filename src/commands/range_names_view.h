#pragma once
// The worksheet's range-name list as the formula compiler and decompiler
// see it.
#include "formula/range_names.h"
#include "sheet/name_list.h"

namespace zel {

class RangeNamesView final : public RangeNames {
public:
    explicit RangeNamesView(const RangeNameList& list) : list_(list) {}
    std::optional<Range> find(std::string_view name) const override { return list_.find_range(name); }
    std::optional<std::string> name_for(const Range& r) const override { return list_.name_for(r); }

private:
    const RangeNameList& list_;
};

}  // namespace zel
