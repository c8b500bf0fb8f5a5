/*
 * Turns an error number into its message text by indexing one constant table. The overload for
 * Error converts the enumerator to its number and goes through the same range check.
 */
#include "base/error_table.h"

namespace zel {

namespace {
// The position in the list is the error number, so the order must match enum Error: entry 7 is
// "Disk full", Error::DiskFull. A missing text would shift those after it and leave a null pointer
// at the end.
constexpr const char* kMessages[kErrorCount] = {
    "Memory full",
    "Formula too long",
    "Not a valid worksheet file",
    "Illegal cell or range address",
    "Formula too long",
    "Worksheet full",
    "Input line too long (240 characters max)",
    "Disk full",
    "Part of file is missing",
    "Cannot create file",
    "File does not exist",
    "File close error",
    "Cannot delete file",
    "Illegal disk name",
    "No files of specified type on disk",
    "Cannot read help file",
    "Number stack full",
    "Range name already exists",
    "Range name does not exist",
    "Illegal file format",
    "Printer error",
    "Illegal menu",
    "Illegal formula",
    "Key column outside of sort range",
    "Illegal number input",
    "Formula computation error",
    "Unrecognized key name {...}",
    "Too many fields (32 max)",
    "Too many records for output range",
    "Named range not found in worksheet file",
    "Protected cell",
    "System error",
    "Disk is write protected",
    "Disk drive not ready",
    "Disk error",
    "No unprotected cells in range",
    "Illegal \"\\nnn\" code in setup string",
    "Ctrl-Break",
    "Missing or illegal configuration file",
    "Justify range is full or line too long",
    "Illegal character in filename",
    "Illegal /X command in macro",
    "Too many nesting levels in macro calls",
    "Macro return without macro call",
    "Part of combine file lost",
    "Directory does not exist",
};
}  // namespace

const char* error_message(int number) {
    // Restart::kNoError (-1) also ends here and gives an empty text, never a null pointer.
    if (number < 0 || number >= kErrorCount) return "";
    return kMessages[number];
}

const char* error_message(Error e) { return error_message(static_cast<int>(e)); }

}  // namespace zel
