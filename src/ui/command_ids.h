/*
 * Keeps the names of the commands in one list and makes everything else from it. The list is a
 * macro that applies another macro to each name: here that gives the enumerators of CommandId, and
 * in command_ids.cpp the strings of the name table. Both expansions keep the list's order and put
 * None in front, so the number of an id is also the index of its string. Count closes the enum,
 * kCommandCount takes its value, and command_name uses that as the bound of its lookup. A new
 * command therefore needs one new entry in the list and no other change in these two files.
 */
#pragma once
// The command ids of the menu tree. There is one per leaf item of the tree
// (the menu words joined: WorksheetGlobalFormatFixed is /Worksheet Global
// Format Fixed), and one for each item that runs a command before showing
// its next menu (Print, PrintFile, FileEraseWorksheet,
// GraphOptionsDataLabelsA, DataQuery, WorksheetGlobalDefaultPrinterInterface2).
#include <cstddef>
#include <cstdint>

namespace zel {

// X is the name of a macro with one argument, and the list puts no separator between its calls, so
// the macro has to bring its own comma. Every line but the last must end in a backslash with
// nothing behind it, and a // comment inside would swallow the rest of the list. A name has to be
// a valid identifier, may stand here only once, and can't be None or Count, which the enum adds
// itself. GraphX and GraphResetX are single tokens, so the parameter X does not touch them; an
// entry named just X would be replaced.
#define ZEL_COMMAND_LIST(X) \
    X(Copy) \
    X(Move) \
    X(Print) \
    X(WorksheetStatus) X(WorksheetGlobalColumnWidth) X(WorksheetGlobalFormatFixed) \
    X(WorksheetGlobalFormatScientific) X(WorksheetGlobalFormatCurrency) \
    X(WorksheetGlobalFormatComma) X(WorksheetGlobalFormatGeneral) \
    X(WorksheetGlobalFormatPlusMinus) X(WorksheetGlobalFormatPercent) \
    X(WorksheetGlobalFormatText) X(WorksheetGlobalFormatDate1) X(WorksheetGlobalFormatDate2) \
    X(WorksheetGlobalFormatDate3) X(WorksheetGlobalLabelPrefixLeft) \
    X(WorksheetGlobalLabelPrefixRight) X(WorksheetGlobalLabelPrefixCenter) \
    X(WorksheetGlobalRecalculationNatural) X(WorksheetGlobalRecalculationColumnwise) \
    X(WorksheetGlobalRecalculationRowwise) X(WorksheetGlobalRecalculationAutomatic) \
    X(WorksheetGlobalRecalculationManual) X(WorksheetGlobalRecalculationIteration) \
    X(WorksheetGlobalProtectionEnable) X(WorksheetGlobalProtectionDisable) \
    X(WorksheetGlobalDefaultDirectory) X(WorksheetGlobalDefaultStatus) \
    X(WorksheetGlobalDefaultUpdate) X(WorksheetGlobalDefaultQuit) \
    X(WorksheetGlobalDefaultPrinterLeft) X(WorksheetGlobalDefaultPrinterRight) \
    X(WorksheetGlobalDefaultPrinterTop) X(WorksheetGlobalDefaultPrinterBottom) \
    X(WorksheetGlobalDefaultPrinterPageLength) X(WorksheetGlobalDefaultPrinterSetup) \
    X(WorksheetGlobalDefaultPrinterQuit) X(WorksheetGlobalDefaultPrinterInterface1) \
    X(WorksheetGlobalDefaultPrinterInterface2) X(WorksheetGlobalDefaultPrinterInterface4) \
    X(WorksheetGlobalDefaultPrinterInterface3) X(WorksheetGlobalDefaultPrinterInterface2Baud110) \
    X(WorksheetGlobalDefaultPrinterInterface2Baud150) \
    X(WorksheetGlobalDefaultPrinterInterface2Baud300) \
    X(WorksheetGlobalDefaultPrinterInterface2Baud600) \
    X(WorksheetGlobalDefaultPrinterInterface2Baud1200) \
    X(WorksheetGlobalDefaultPrinterInterface2Baud2400) \
    X(WorksheetGlobalDefaultPrinterInterface2Baud4800) \
    X(WorksheetGlobalDefaultPrinterInterface2Baud9600) \
    X(WorksheetGlobalDefaultPrinterInterface2Baud19200) \
    X(WorksheetGlobalDefaultPrinterInterface4Baud110) \
    X(WorksheetGlobalDefaultPrinterInterface4Baud150) \
    X(WorksheetGlobalDefaultPrinterInterface4Baud300) \
    X(WorksheetGlobalDefaultPrinterInterface4Baud600) \
    X(WorksheetGlobalDefaultPrinterInterface4Baud1200) \
    X(WorksheetGlobalDefaultPrinterInterface4Baud2400) \
    X(WorksheetGlobalDefaultPrinterInterface4Baud4800) \
    X(WorksheetGlobalDefaultPrinterInterface4Baud9600) \
    X(WorksheetGlobalDefaultPrinterInterface4Baud19200) \
    X(WorksheetGlobalDefaultPrinterAutoLFYes) X(WorksheetGlobalDefaultPrinterAutoLFNo) \
    X(WorksheetGlobalDefaultPrinterWaitNo) X(WorksheetGlobalDefaultPrinterWaitYes) \
    X(WorksheetInsertColumn) X(WorksheetInsertRow) X(WorksheetDeleteColumn) \
    X(WorksheetDeleteRow) X(WorksheetColumnWidthSet) X(WorksheetColumnWidthReset) \
    X(WorksheetEraseNo) X(WorksheetEraseYes) X(WorksheetTitlesBoth) X(WorksheetTitlesHorizontal) \
    X(WorksheetTitlesVertical) X(WorksheetTitlesClear) X(WorksheetWindowHorizontal) \
    X(WorksheetWindowVertical) X(WorksheetWindowSync) X(WorksheetWindowUnsync) \
    X(WorksheetWindowClear) \
    X(RangeErase) X(RangeJustify) X(RangeProtect) X(RangeUnprotect) X(RangeInput) \
    X(RangeFormatFixed) X(RangeFormatScientific) X(RangeFormatCurrency) X(RangeFormatComma) \
    X(RangeFormatGeneral) X(RangeFormatPlusMinus) X(RangeFormatPercent) X(RangeFormatText) \
    X(RangeFormatReset) X(RangeFormatDate1) X(RangeFormatDate2) X(RangeFormatDate3) \
    X(RangeLabelPrefixLeft) X(RangeLabelPrefixRight) X(RangeLabelPrefixCenter) \
    X(RangeNameCreate) X(RangeNameDelete) X(RangeNameReset) X(RangeNameLabelsRight) \
    X(RangeNameLabelsDown) X(RangeNameLabelsLeft) X(RangeNameLabelsUp) \
    X(FileRetrieve) X(FileSave) X(FileDirectory) X(FileCombineCopyEntireFile) \
    X(FileCombineCopyNamedRange) X(FileCombineAddEntireFile) X(FileCombineAddNamedRange) \
    X(FileCombineSubtractEntireFile) X(FileCombineSubtractNamedRange) X(FileXtractFormulas) \
    X(FileXtractValues) X(FileEraseWorksheet) X(FileErasePrint) X(FileEraseGraph) X(FileEraseNo) \
    X(FileEraseYes) X(FileListWorksheet) X(FileListPrint) X(FileListGraph) X(FileImportText) \
    X(FileImportNumbers) \
    X(PrintPrinter) X(PrintFile) X(PrintRange) X(PrintLine) X(PrintPage) X(PrintAlign) \
    X(PrintGo) X(PrintQuit) X(PrintOptionsHeader) X(PrintOptionsFooter) X(PrintOptionsSetup) \
    X(PrintOptionsPageLength) X(PrintOptionsQuit) X(PrintOptionsMarginsLeft) \
    X(PrintOptionsMarginsRight) X(PrintOptionsMarginsTop) X(PrintOptionsMarginsBottom) \
    X(PrintOptionsBordersColumns) X(PrintOptionsBordersRows) X(PrintOptionsOtherAsDisplayed) \
    X(PrintOptionsOtherCellFormulas) X(PrintOptionsOtherFormatted) \
    X(PrintOptionsOtherUnformatted) X(PrintClearAll) X(PrintClearRange) X(PrintClearBorders) \
    X(PrintClearFormat) \
    X(GraphX) X(GraphA) X(GraphB) X(GraphC) X(GraphD) X(GraphE) X(GraphF) X(GraphView) \
    X(GraphSave) X(GraphQuit) X(GraphTypeLine) X(GraphTypeBar) X(GraphTypeXY) \
    X(GraphTypeStackedBar) X(GraphTypePie) X(GraphResetGraph) X(GraphResetX) X(GraphResetA) \
    X(GraphResetB) X(GraphResetC) X(GraphResetD) X(GraphResetE) X(GraphResetF) X(GraphResetQuit) \
    X(GraphOptionsColor) X(GraphOptionsBW) X(GraphOptionsQuit) X(GraphOptionsLegendA) \
    X(GraphOptionsLegendB) X(GraphOptionsLegendC) X(GraphOptionsLegendD) X(GraphOptionsLegendE) \
    X(GraphOptionsLegendF) X(GraphOptionsFormatQuit) X(GraphOptionsFormatGraphLines) \
    X(GraphOptionsFormatGraphSymbols) X(GraphOptionsFormatGraphBoth) \
    X(GraphOptionsFormatGraphNeither) X(GraphOptionsFormatALines) X(GraphOptionsFormatASymbols) \
    X(GraphOptionsFormatABoth) X(GraphOptionsFormatANeither) X(GraphOptionsFormatBLines) \
    X(GraphOptionsFormatBSymbols) X(GraphOptionsFormatBBoth) X(GraphOptionsFormatBNeither) \
    X(GraphOptionsFormatCLines) X(GraphOptionsFormatCSymbols) X(GraphOptionsFormatCBoth) \
    X(GraphOptionsFormatCNeither) X(GraphOptionsFormatDLines) X(GraphOptionsFormatDSymbols) \
    X(GraphOptionsFormatDBoth) X(GraphOptionsFormatDNeither) X(GraphOptionsFormatELines) \
    X(GraphOptionsFormatESymbols) X(GraphOptionsFormatEBoth) X(GraphOptionsFormatENeither) \
    X(GraphOptionsFormatFLines) X(GraphOptionsFormatFSymbols) X(GraphOptionsFormatFBoth) \
    X(GraphOptionsFormatFNeither) X(GraphOptionsTitlesFirst) X(GraphOptionsTitlesSecond) \
    X(GraphOptionsTitlesXAxis) X(GraphOptionsTitlesYAxis) X(GraphOptionsGridHorizontal) \
    X(GraphOptionsGridVertical) X(GraphOptionsGridBoth) X(GraphOptionsGridClear) \
    X(GraphOptionsScaleSkip) X(GraphOptionsScaleYScaleAutomatic) \
    X(GraphOptionsScaleYScaleManual) X(GraphOptionsScaleYScaleLower) \
    X(GraphOptionsScaleYScaleUpper) X(GraphOptionsScaleYScaleFormat) \
    X(GraphOptionsScaleYScaleQuit) X(GraphOptionsScaleXScaleAutomatic) \
    X(GraphOptionsScaleXScaleManual) X(GraphOptionsScaleXScaleLower) \
    X(GraphOptionsScaleXScaleUpper) X(GraphOptionsScaleXScaleFormat) \
    X(GraphOptionsScaleXScaleQuit) X(GraphOptionsDataLabelsA) X(GraphOptionsDataLabelsB) \
    X(GraphOptionsDataLabelsC) X(GraphOptionsDataLabelsD) X(GraphOptionsDataLabelsE) \
    X(GraphOptionsDataLabelsF) X(GraphOptionsDataLabelsQuit) X(GraphOptionsDataLabelsACenter) \
    X(GraphOptionsDataLabelsALeft) X(GraphOptionsDataLabelsAAbove) \
    X(GraphOptionsDataLabelsARight) X(GraphOptionsDataLabelsABelow) \
    X(GraphOptionsDataLabelsBCenter) X(GraphOptionsDataLabelsBLeft) \
    X(GraphOptionsDataLabelsBAbove) X(GraphOptionsDataLabelsBRight) \
    X(GraphOptionsDataLabelsBBelow) X(GraphOptionsDataLabelsCCenter) \
    X(GraphOptionsDataLabelsCLeft) X(GraphOptionsDataLabelsCAbove) \
    X(GraphOptionsDataLabelsCRight) X(GraphOptionsDataLabelsCBelow) \
    X(GraphOptionsDataLabelsDCenter) X(GraphOptionsDataLabelsDLeft) \
    X(GraphOptionsDataLabelsDAbove) X(GraphOptionsDataLabelsDRight) \
    X(GraphOptionsDataLabelsDBelow) X(GraphOptionsDataLabelsECenter) \
    X(GraphOptionsDataLabelsELeft) X(GraphOptionsDataLabelsEAbove) \
    X(GraphOptionsDataLabelsERight) X(GraphOptionsDataLabelsEBelow) \
    X(GraphOptionsDataLabelsFCenter) X(GraphOptionsDataLabelsFLeft) \
    X(GraphOptionsDataLabelsFAbove) X(GraphOptionsDataLabelsFRight) \
    X(GraphOptionsDataLabelsFBelow) X(GraphNameUse) X(GraphNameCreate) X(GraphNameDelete) \
    X(GraphNameReset) \
    X(DataFill) X(DataQuery) X(DataDistribution) X(DataTable1) X(DataTable2) X(DataTableReset) \
    X(DataSortDataRange) X(DataSortPrimaryKey) X(DataSortSecondaryKey) X(DataSortReset) \
    X(DataSortGo) X(DataSortQuit) X(DataQueryInput) X(DataQueryCriterion) X(DataQueryOutput) \
    X(DataQueryFind) X(DataQueryExtract) X(DataQueryUnique) X(DataQueryReset) X(DataQueryQuit) \
    X(DataQueryDeleteCancel) X(DataQueryDeleteDelete) \
    X(QuitNo) X(QuitYes) \
    X(ConfirmReplaceCancel) X(ConfirmReplaceReplace)

// The numbers follow from the position in the list: Copy is 1, Move 2, Print 3, WorksheetStatus 4.
// An entry put in the middle moves all later ids up by one, so a number kept outside the program
// would then mean another command. Nor does the order follow the names everywhere:
// WorksheetGlobalDefaultPrinterInterface4 comes before Interface3, and AutoLFYes before AutoLFNo
// while WaitNo comes before WaitYes. Compare ids by name and don't reckon one from another. With
// the fixed 16-bit type a cast can also yield a number that no enumerator has.
enum class CommandId : std::uint16_t {
    // Must stay first and so be 0: the name table has its handwritten "None" at index 0, and a
    // CommandId{} without a value comes out as None. Moving it would shift every name against its
    // id, and the length check in command_ids.cpp would not notice, since the count stays the
    // same.
    None,
// The comma belongs to the macro, so the last name of the list has one too and Count can follow
// directly. Macros know no namespaces; the name is therefore undefined again right after its use.
#define ZEL_COMMAND_ENUM(name) name,
    // Has to stand between None and Count: a name added by hand behind this line would get a
    // number but no string in the table.
    ZEL_COMMAND_LIST(ZEL_COMMAND_ENUM)
#undef ZEL_COMMAND_ENUM
    Count
};

// Counts None as well: a list of only Copy and Move would give None 0, Copy 1, Move 2 and Count 3,
// for a table of three strings. Valid ids are those below this number; Count itself is no command,
// and command_name answers "None" for it. The cast is needed because an enum class does not
// convert to an integer by itself.
inline constexpr std::size_t kCommandCount = static_cast<std::size_t>(CommandId::Count);

// "WorksheetGlobalFormatFixed" for CommandId::WorksheetGlobalFormatFixed;
// "None" for None and for anything outside the list.
const char* command_name(CommandId id);

}  // namespace zel
