// The settings the options pages show that no area below the options sheet reads: the main
// window's and the application's values (app/AppSettings.h names these entries, so each
// value has this one entry) and the values only the panes and the update check read.
// What the documents and views read is in editor/EditorSettings.h, the hexadecimal view's
// values in hexedit/HexViewSettings.h. See core/SettingsCatalogue.h for the checks.
#pragma once

#include "core/SettingsCatalogue.h"

namespace OptionsSettings
{
constexpr int kMaxAutoSaveMinutes = 60000;

// --- General
inline constexpr SSetting MultipleInstances = BoolSetting(L"", L"MultipleInstances", false);
inline constexpr SSetting OpenFilesOnInit = BoolSetting(L"", L"OpenFilesOnInit", false);
inline constexpr SSetting OpenProjectsOnInit = BoolSetting(L"", L"OpenProjectsOnInit", false);
// 0 no folder, 1 the folder the file browser last showed, 2 ShellTreeFolder as typed.
inline constexpr SSetting OpenFolder = IntSetting(L"", L"OpenFolder", 0, 0, 2);
inline constexpr SSetting ShellTreeFolder = StringSetting(L"", L"ShellTreeFolder", L"");
inline constexpr SSetting SelectFolderOnOpen = BoolSetting(L"", L"SelectFolderOnOpen", false);
inline constexpr SSetting SelectFileOnOpen = BoolSetting(L"", L"SelectFileOnOpen", false);
inline constexpr SSetting MaxRecentFiles = IntSetting(L"", L"MaxRecentFiles", 10, 0, 0xFFFF);
inline constexpr SSetting MaxClipboards = IntSetting(L"", L"MaxClipboards", 10, 0, 0xFFFF);
// The tab size as the user typed it: the views use 1 to 64 (EditorSettings::TabSize), the
// page shows and keeps a larger value.
inline constexpr SSetting TypedTabSize = IntSetting(L"", L"TabSize", 4, 1, INT_MAX);
// 0 never, 1 daily, 2 weekly, 3 monthly.
inline constexpr SSetting CheckUpdate = IntSetting(L"", L"CheckUpdate", 2, 0, 3);
inline constexpr SSetting AutoDetectUTF8 = BoolSetting(L"", L"AutoDetectUTF8", true);
inline constexpr SSetting DetectChanges = BoolSetting(L"", L"DetectChanges", true);

// --- Language
inline constexpr SSetting Lang = IntSetting(L"", L"Lang", 1033, 0, 0xFFFF); // a language id

// --- View
inline constexpr SSetting AutoShowQuickView = BoolSetting(L"", L"AutoShowQuickView", false);
inline constexpr SSetting KeepWindowVisible = BoolSetting(L"", L"KeepWindowVisible", false);
inline constexpr SSetting ShowTrayIcon = BoolSetting(L"", L"ShowTrayIcon", false);
// 0 the program's icon, n (1 to 14) icon 186 + n.
inline constexpr SSetting TrayIcon = IntSetting(L"", L"TrayIcon", 0, 0, 14);
inline constexpr SSetting HideOnMinimize = BoolSetting(L"", L"HideOnMinimize", false);
inline constexpr SSetting HideOnClose = BoolSetting(L"", L"HideOnClose", false);
inline constexpr SSetting CloseAllDocsOnHideWindow = BoolSetting(L"", L"CloseAllDocsOnHideWindow", false);

// --- Appearance: list indexes (the main frame maps them to the kits' themes, app/FrameThemes.h)
inline constexpr SSetting Theme = IntSetting(L"", L"Theme", 2, 0, 4);
inline constexpr SSetting TabTheme = IntSetting(L"", L"TabTheme", 2, 0, 5);
inline constexpr SSetting PaneTheme = IntSetting(L"", L"PaneTheme", 3, 0, 7);
inline constexpr SSetting DisableLunaColors = BoolSetting(L"", L"DisableLunaColors", true);

// --- File types: the filters of the open and save dialogs, one value per language:
// "Filters<id>". The default is the string table's list, given at the call.
inline constexpr SSetting FiltersOfLanguage = StringSetting(L"", L"Filters", L"");

// --- File associations. Kept per user; the same values under the settings key of
// HKEY_LOCAL_MACHINE, where an administrator may set them, serve as the user's defaults
// (options/AssociationSettings.h). Extension lists hold items each ended by '|'.
inline constexpr SSetting Associate = BoolSetting(L"", L"Associate", false);
inline constexpr SSetting AssociateExtensions = StringSetting(L"", L"AssociateExtensions", L"");
// The icon of the associated files: its index among the program file's icons (0 to 15).
inline constexpr SSetting AssociateIcon = IntSetting(L"", L"AssociateIcon", 1, 0, 15);
// 0 no context-menu entry, 1 one for all files, 2 one for each of ContextMenuExtensions.
inline constexpr SSetting AddToContextMenu = IntSetting(L"", L"AddToContextMenu", 0, 0, 2);
inline constexpr SSetting ContextMenuExtensions = StringSetting(L"", L"ContextMenuExtensions", L"");
// The context-menu text, one value per language: "MenuText_<id>"; the default is the
// string table's text, given at the call.
inline constexpr SSetting MenuTextOfLanguage = StringSetting(L"", L"MenuText_", L"", 1024);
inline constexpr SSetting AssociateWithProjects = BoolSetting(L"", L"AssociateWithProjects", true);
inline constexpr SSetting AssociateWithSearchResult = BoolSetting(L"", L"AssociateWithSearchResult", true);

// --- Save
// Closing a modified project: 0 ask, 1 save, 2 discard.
inline constexpr SSetting OnCloseProject = IntSetting(L"", L"OnCloseProject", 0, 0, 2);
// Minutes between auto-saves, 0 off.
inline constexpr SSetting AutoSaveFiles = IntSetting(L"", L"AutoSaveFiles", 0, 0, kMaxAutoSaveMinutes);
inline constexpr SSetting AutoSaveBinaryFiles = IntSetting(L"", L"AutoSaveBinaryFiles", 0, 0, kMaxAutoSaveMinutes);
}
