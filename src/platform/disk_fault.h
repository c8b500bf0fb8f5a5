#pragma once
// How a failed host file-system call is reported: the kinds of disk failure
// the spreadsheet tells apart, and the table from errno to those kinds.
#include <cstdint>

namespace zel {

enum class DiskFault : std::uint8_t {
    NotADisk,        // a device or something else that is no disk: "System error"
    WriteProtected,  // "Disk is write protected"
    NotReady,        // "Disk drive not ready" (silent while start-up probes)
    DiskFull,        // "Disk full", only for writes
    DiskError,       // any other failure: "Disk error"
};

// The fault a failed call reports; `writing` tells a write (or create,
// delete, rename) from a read, since some errno values mean different
// things for the two.
DiskFault classify_host_failure(int error_number, bool writing);

}  // namespace zel
