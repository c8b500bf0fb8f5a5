#pragma once
// The one list of error messages. Every failure in the spreadsheet is
// reported by its number in this table.
#include <cstdint>

namespace zel {

enum class Error : std::uint8_t {
    MemoryFull = 0,
    FormulaTooLong = 1,            // formula code longer than 2048 bytes
    NotValidWorksheet = 2,
    IllegalAddress = 3,
    ParseStackFull = 4,            // same text as 1
    WorksheetFull = 5,
    InputLineTooLong = 6,
    DiskFull = 7,
    PartOfFileMissing = 8,
    CannotCreateFile = 9,
    FileDoesNotExist = 10,
    FileCloseError = 11,
    CannotDeleteFile = 12,
    IllegalDiskName = 13,
    NoFilesOfType = 14,
    CannotReadHelpFile = 15,
    NumberStackFull = 16,
    RangeNameExists = 17,
    RangeNameDoesNotExist = 18,
    IllegalFileFormat = 19,
    PrinterError = 20,
    IllegalMenu = 21,
    IllegalFormula = 22,
    KeyColumnOutsideSort = 23,
    IllegalNumberInput = 24,
    FormulaComputation = 25,
    UnrecognizedKeyName = 26,
    TooManyFields = 27,
    TooManyRecords = 28,
    NamedRangeNotInFile = 29,
    ProtectedCell = 30,
    SystemError = 31,
    WriteProtected = 32,
    DriveNotReady = 33,
    DiskError = 34,
    NoUnprotectedCells = 35,
    IllegalSetupCode = 36,
    CtrlBreak = 37,
    BadConfiguration = 38,
    JustifyFull = 39,
    IllegalFilenameChar = 40,
    IllegalMacroCommand = 41,
    MacroNestingTooDeep = 42,
    MacroReturnWithoutCall = 43,
    CombineCellsLost = 44,
    DirectoryDoesNotExist = 45,
};

inline constexpr int kErrorCount = 46;

// The message text of an error number (0..45); "" for a number outside the table.
const char* error_message(Error e);
const char* error_message(int number);

}  // namespace zel
