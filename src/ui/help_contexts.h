#pragma once
// Every help context: the number of the help screen that the HELP key
// shows, named after the menu, prompt or mode it belongs to. A menu or a
// prompt sets its context before it waits for keys (Interaction::
// help_context); the help screens are looked up by these numbers, so a
// number never changes once given. "Menu" names a menu's screen; the
// other names are prompts and modes.
namespace zel {

// /Worksheet and its menus and prompts.
inline constexpr int kHelpWorksheetMenu = 0;
inline constexpr int kHelpGlobalMenu = 1;
inline constexpr int kHelpRecalculationMenu = 2;
inline constexpr int kHelpGlobalColumnWidth = 3;
inline constexpr int kHelpGlobalFormatMenu = 4;
inline constexpr int kHelpGlobalLabelPrefixMenu = 5;
inline constexpr int kHelpProtectionMenu = 6;
inline constexpr int kHelpIterationCount = 7;
inline constexpr int kHelpColumnWidthMenu = 8;
inline constexpr int kHelpColumnWidth = 9;
inline constexpr int kHelpWorksheetEraseMenu = 10;
inline constexpr int kHelpTitlesMenu = 11;
inline constexpr int kHelpWindowMenu = 12;
inline constexpr int kHelpInsertMenu = 13;
inline constexpr int kHelpInsertColumns = 14;
inline constexpr int kHelpInsertRows = 15;
inline constexpr int kHelpDeleteMenu = 16;
inline constexpr int kHelpDeleteColumns = 17;
inline constexpr int kHelpDeleteRows = 18;
inline constexpr int kHelpWorksheetStatus = 19;
inline constexpr int kHelpDefaultMenu = 20;
inline constexpr int kHelpDefaultPrinterMenu = 21;
inline constexpr int kHelpInterfaceMenu = 22;       // and both baud-rate menus
inline constexpr int kHelpAutoLineFeedMenu = 23;
inline constexpr int kHelpDefaultMargins = 24;
inline constexpr int kHelpDefaultPageLength = 25;
inline constexpr int kHelpWaitMenu = 26;
inline constexpr int kHelpDefaultSetup = 27;
inline constexpr int kHelpDefaultDirectory = 28;

// /Range and its menus and prompts.
inline constexpr int kHelpRangeMenu = 29;
inline constexpr int kHelpRangeFormatMenu = 30;
inline constexpr int kHelpDecimalPlaces = 31;
inline constexpr int kHelpDateFormatMenu = 32;      // under both Format menus
inline constexpr int kHelpFormatRange = 33;
inline constexpr int kHelpNameMenu = 34;
inline constexpr int kHelpNameCreate = 35;
inline constexpr int kHelpNameRange = 36;
inline constexpr int kHelpNameDelete = 37;
inline constexpr int kHelpNameLabelsMenu = 38;
inline constexpr int kHelpNameLabels = 39;
inline constexpr int kHelpRangeErase = 40;
inline constexpr int kHelpJustify = 41;
inline constexpr int kHelpProtect = 42;
inline constexpr int kHelpRangeLabelPrefixMenu = 43;
inline constexpr int kHelpUnprotect = 44;
inline constexpr int kHelpLabelRange = 45;
inline constexpr int kHelpRangeInput = 46;          // /Range Input's pointer

// /Copy and /Move.
inline constexpr int kHelpCopy = 47;
inline constexpr int kHelpMove = 48;

// /File and its menus and prompts.
inline constexpr int kHelpFileDirectory = 50;
inline constexpr int kHelpFileMenu = 51;
inline constexpr int kHelpFileCombineMenu = 52;
inline constexpr int kHelpFileCombineWhatMenu = 53;  // under Copy, Add and Subtract
inline constexpr int kHelpFileRetrieve = 54;
inline constexpr int kHelpFileSave = 55;
inline constexpr int kHelpFileEraseMenu = 56;
inline constexpr int kHelpFileErase = 57;
inline constexpr int kHelpFileEraseConfirmationMenu = 58;
inline constexpr int kHelpFileXtractMenu = 59;
inline constexpr int kHelpFileXtractName = 60;
inline constexpr int kHelpFileXtractRange = 61;
inline constexpr int kHelpFileCombineName = 62;
inline constexpr int kHelpFileImportMenu = 63;
inline constexpr int kHelpFileImport = 64;
inline constexpr int kHelpFileCombineRange = 65;
inline constexpr int kHelpFileListMenu = 66;

// /Print.
inline constexpr int kHelpPrintDestinationMenu = 67;
inline constexpr int kHelpPrintMenu = 68;
inline constexpr int kHelpPrintOptionsMenu = 69;
inline constexpr int kHelpPrintMarginsMenu = 73;
inline constexpr int kHelpPrintBordersMenu = 76;
inline constexpr int kHelpPrintClearMenu = 79;
// The /Print prompts, on numbers no menu uses.
inline constexpr int kHelpPrintRangePrompt = 70;
inline constexpr int kHelpPrintHeaderFooterPrompt = 71;
inline constexpr int kHelpPrintFileNamePrompt = 72;
inline constexpr int kHelpPrintMarginPrompt = 74;
inline constexpr int kHelpPrintSetupPrompt = 75;
inline constexpr int kHelpPrintBordersPrompt = 77;
inline constexpr int kHelpPrintPageLengthPrompt = 78;
inline constexpr int kHelpPrintOtherMenu = 80;

// /Graph.
inline constexpr int kHelpGraphMenu = 81;
inline constexpr int kHelpGraphSave = 82;                // the picture file name
inline constexpr int kHelpGraphNameMenu = 83;
inline constexpr int kHelpGraphNameCreate = 84;
inline constexpr int kHelpGraphNameUse = 85;
inline constexpr int kHelpGraphNameDelete = 86;
inline constexpr int kHelpGraphTypeMenu = 87;
inline constexpr int kHelpGraphXRange = 88;
inline constexpr int kHelpGraphDataRange = 89;           // A..F
inline constexpr int kHelpGraphResetMenu = 90;
inline constexpr int kHelpGraphOptionsMenu = 92;
inline constexpr int kHelpGraphGridMenu = 93;
inline constexpr int kHelpGraphTitlesMenu = 94;
inline constexpr int kHelpGraphTitle = 95;               // the four title prompts
inline constexpr int kHelpGraphLegendMenu = 96;
inline constexpr int kHelpGraphLegend = 97;              // the six legend prompts
inline constexpr int kHelpDataLabelsMenu = 98;
inline constexpr int kHelpDataLabelRange = 99;
inline constexpr int kHelpDataLabelAlignmentMenu = 100;  // all six ranges
inline constexpr int kHelpGraphScaleMenu = 101;
inline constexpr int kHelpAxisScaleMenu = 102;           // Y and X
inline constexpr int kHelpScaleLimit = 103;              // Lower and Upper
inline constexpr int kHelpGraphFormatMenu = 104;         // and the menus under it
inline constexpr int kHelpScaleFormatMenu = 134;         // the scale numbers' format

// /Data.
inline constexpr int kHelpDataMenu = 105;
inline constexpr int kHelpDataQueryMenu = 106;
inline constexpr int kHelpDataQueryDeleteMenu = 111;
inline constexpr int kHelpDataSortMenu = 112;
inline constexpr int kHelpDataTableMenu = 116;

// /Quit, the modes and the screens outside the menus.
inline constexpr int kHelpQuitMenu = 125;
inline constexpr int kHelpReady = 126;
inline constexpr int kHelpErrorScreen = 127;        // an error message waiting for a key
inline constexpr int kHelpMainMenu = 128;
inline constexpr int kHelpValue = 129;
inline constexpr int kHelpLabel = 130;
inline constexpr int kHelpEdit = 131;
inline constexpr int kHelpReplaceConfirmationMenu = 132;
inline constexpr int kHelpGoto = 133;

// No help screen (the /XM menus of a macro).
inline constexpr int kNoHelpContext = 0xFFFF;

}  // namespace zel
