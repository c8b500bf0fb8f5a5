#pragma once
// What an action raised: the error number of the Restart it threw,
// Restart::kNoError for a plain restart, or kReturned when it returned.
#include <functional>

#include "base/restart.h"

namespace zel::testing {

inline constexpr int kReturned = -2;

inline int error_of(const std::function<void()>& action) {
    try {
        action();
    } catch (const Restart& r) {
        return r.error;
    }
    return kReturned;
}

inline int error_number(Error e) { return static_cast<int>(e); }

}  // namespace zel::testing
