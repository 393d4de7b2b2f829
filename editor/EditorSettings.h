// The editor's settings table: what documents and text views read and write below the
// program's settings key (see core/SettingsCatalogue.h for how they are checked).
#pragma once

#include "core/SettingsCatalogue.h"

namespace EditorSettings
{
// --- documents
// 0 none, 1 name.bak, 2 name.bak.ext, 3 name.ext.bak, 4 into BackupFolder.
inline constexpr SSetting CreateBackup = IntSetting(L"", L"CreateBackup", 0, 0, 4);
inline constexpr SSetting BackupFolder = StringSetting(L"", L"BackupFolder", L"");
// Closing a modified document: 0 ask, 1 save, 2 discard.
inline constexpr SSetting OnClose = IntSetting(L"", L"OnClose", 0, 0, 2);
inline constexpr SSetting AutoSaveUntitledFiles = BoolSetting(L"", L"AutoSaveUntitledFiles", false);
// Default: the temporary folder, given at the call.
inline constexpr SSetting AutoSaveUntitledFilesFolder = StringSetting(L"", L"AutoSaveUntitledFilesFolder", L"");
// The encoding of a new document (TextEncoding, 0 the code page .. 4).
inline constexpr SSetting DefaultEncoding = IntSetting(L"", L"DefaultEncoding", 0, 0, 4);
inline constexpr SSetting SaveBookmarks = BoolSetting(L"", L"SaveBookmarks", false);
inline constexpr SSetting ShowFilePath = BoolSetting(L"", L"ShowFilePath", true);

// --- text views
inline constexpr SSetting TabSize = IntSetting(L"", L"TabSize", 4, 1, 64);
inline constexpr SSetting ReplaceTabsWithSpaces = BoolSetting(L"", L"ReplaceTabsWithSpaces", false);
inline constexpr SSetting ViewTabs = BoolSetting(L"", L"ViewTabs", false);
inline constexpr SSetting ViewSpaces = BoolSetting(L"", L"ViewSpaces", false);
inline constexpr SSetting ShowLinesInMargin = BoolSetting(L"", L"ShowLinesInMargin", false);
inline constexpr SSetting MarkCurrentLine = BoolSetting(L"", L"MarkCurrentLine", false);
inline constexpr SSetting AutoWrapWidth = IntSetting(L"", L"AutoWrapWidth", 0, -1); // -1 the view's width
inline constexpr SSetting EditMarks = IntSetting(L"", L"EditMarks", 1); // flag bits
inline constexpr SSetting WordWrap = BoolSetting(L"", L"WordWrap", false);
inline constexpr SSetting WordWrapMarksVisible = BoolSetting(L"", L"WordWrapMarksVisible", false);
inline constexpr SSetting WrapTextWidth = IntSetting(L"", L"WrapTextWidth", 80);
// The view's LOGFONTW, whole.
inline constexpr SSetting Font = BinarySetting(L"", L"Font", 92);
// The colour table (STextColors); a shorter value replaces only its first entries.
inline constexpr SSetting Colors = BinarySetting(L"", L"Colors", 92, true);

// --- page setup, in thousandths of an inch or hundredths of a millimetre as the dialog gives them
inline constexpr SSetting LeftMargin = IntSetting(L"PageSetup", L"LeftMargin", 1000);
inline constexpr SSetting RightMargin = IntSetting(L"PageSetup", L"RightMargin", 1000);
inline constexpr SSetting TopMargin = IntSetting(L"PageSetup", L"TopMargin", 1000);
inline constexpr SSetting BottomMargin = IntSetting(L"PageSetup", L"BottomMargin", 1000);

// --- IntelliSense
inline constexpr SSetting AutoCorrectKeywords = BoolSetting(L"IntelliSense", L"AutoCorrectKeywords", false);
inline constexpr SSetting FormatAfterPaste = BoolSetting(L"IntelliSense", L"FormatAfterPaste", false);
inline constexpr SSetting AutoCompleteTemplates = BoolSetting(L"IntelliSense", L"AutoCompleteTemplates", true);
inline constexpr SSetting SuggestionsForKeywords = BoolSetting(L"IntelliSense", L"SuggestionsForKeywords", true);
inline constexpr SSetting SuggestionsForTemplates = BoolSetting(L"IntelliSense", L"SuggestionsForTemplates", true);
inline constexpr SSetting NumberOfChars = IntSetting(L"IntelliSense", L"NumberOfChars", 1, 1, 32);
inline constexpr SSetting Transparency = IntSetting(L"IntelliSense", L"Transparency", 0, 0, 90);
}
