#pragma once
// The restart to READY. Every error and every "No" answer leaves whatever is
// running by throwing Restart; the main loop catches it at its top, shows the
// error (if any) in ERROR mode and begins its next turn. Nothing below the
// main loop catches Restart except to release a resource and rethrow (RAII
// does that); translators and tests catch it to read the error number.
#include "base/error_table.h"

namespace zel {

struct Restart {
    int error;  // error number 0..45, or kNoError for a plain restart_ready
    static constexpr int kNoError = -1;
    bool is_error() const { return error >= 0; }
};

// Abandons the current command and reports error `e` (does not return).
[[noreturn]] inline void raise_error(Error e) { throw Restart{static_cast<int>(e)}; }

// Abandons the current command without a message (does not return).
[[noreturn]] inline void restart_ready() { throw Restart{Restart::kNoError}; }

}  // namespace zel
