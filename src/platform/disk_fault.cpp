/*
 * Maps a host errno to a kind of disk fault through one constant table. Each row gives two
 * answers, one for reads and one for writes, because a refusal such as EACCES means write
 * protection only when something was being written.
 */
#include "platform/disk_fault.h"

#include <cerrno>

namespace zel {

namespace {

struct FaultRule {
    int error_number;
    DiskFault reading;
    DiskFault writing;
};

constexpr DiskFault kNotADisk = DiskFault::NotADisk;
constexpr DiskFault kProtected = DiskFault::WriteProtected;
constexpr DiskFault kNotReady = DiskFault::NotReady;
constexpr DiskFault kFull = DiskFault::DiskFull;
constexpr DiskFault kError = DiskFault::DiskError;

// Anything not listed is a plain disk error.
constexpr FaultRule kFaultRules[] = {
    {ENOTDIR, kNotADisk, kNotADisk},
    {ENXIO, kNotADisk, kNotADisk},
    {ENODEV, kNotADisk, kNotADisk},
    {ENOTBLK, kNotADisk, kNotADisk},
    {ENOTTY, kNotADisk, kNotADisk},
    {ESPIPE, kNotADisk, kNotADisk},
    {EROFS, kProtected, kProtected},
    {EACCES, kError, kProtected},
    {EPERM, kError, kProtected},
    {ETXTBSY, kError, kProtected},
    {ENOMEDIUM, kNotReady, kNotReady},
    {ENOTCONN, kNotReady, kNotReady},
    {ETIMEDOUT, kNotReady, kNotReady},
    {EHOSTDOWN, kNotReady, kNotReady},
    {EHOSTUNREACH, kNotReady, kNotReady},
    {ENETDOWN, kNotReady, kNotReady},
    {ENETUNREACH, kNotReady, kNotReady},
    {ESTALE, kNotReady, kNotReady},
    {ENOLINK, kNotReady, kNotReady},
    {ENOSPC, kError, kFull},
    {EDQUOT, kError, kFull},
    {EFBIG, kError, kFull},
};

}  // namespace

// The first row with the number decides, so a second row for the same errno would never be
// reached. ENOSPC, for example, gives DiskFull when writing is true and DiskError when it is
// false.
DiskFault classify_host_failure(int error_number, bool writing) {
    for (const FaultRule& r : kFaultRules)
        if (r.error_number == error_number) return writing ? r.writing : r.reading;
    return DiskFault::DiskError;
}

}  // namespace zel
