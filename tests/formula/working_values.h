#pragma once
// Short forms for the function tests: working values from doubles and back,
// ERR and NA, and a distance in units in the last place.
#include <cstdint>
#include <cstring>

#include "sheet/number.h"

namespace zel::testing {

inline WorkingValue W(double d) { return WorkingValue::from_double(d); }
inline double D(const WorkingValue& v) { return v.to_double(); }
inline constexpr WorkingValue kErr = WorkingValue::err();
inline constexpr WorkingValue kNa = WorkingValue::na();

// Whether two doubles of the same sign lie at most n units in the last place apart.
inline bool within_ulps(double a, double b, std::int64_t n) {
    std::int64_t interaction, ib;
    std::memcpy(&interaction, &a, sizeof a);
    std::memcpy(&ib, &b, sizeof b);
    return (interaction < 0) == (ib < 0) && (interaction > ib ? interaction - ib : ib - interaction) <= n;
}

}  // namespace zel::testing
