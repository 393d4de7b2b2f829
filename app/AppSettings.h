// The application shell's settings table: what the main frame, the application object
// and the tools read and write below the program's settings key (see
// core/SettingsCatalogue.h for how they are checked). What documents read is in
// editor/EditorSettings.h; the entries the options pages edit stand in
// options/OptionsSettings.h.
#pragma once

#include "console/ToolSettings.h"
#include "core/SettingsCatalogue.h"
#include "options/OptionsSettings.h"

namespace AppSettings
{
// --- start and language
inline constexpr SSetting MultipleInstances = OptionsSettings::MultipleInstances;
inline constexpr SSetting Lang = OptionsSettings::Lang;
// The update check: how often ("CheckUpdate"), when it last ran (seconds since 1970, 0
// never) and the last version the balloon announced.
inline constexpr SSetting CheckUpdate = OptionsSettings::CheckUpdate;
inline constexpr SSetting LastCheckedVersion = IntSetting(L"", L"LastCheckedVersion", 0);
inline constexpr SSetting CheckedVersion = StringSetting(L"", L"CheckedVersion", L"", 64);
// Set by an administrator under the same key of HKEY_LOCAL_MACHINE: the setup program's and
// the version file's addresses in place of the program's own.
inline constexpr SSetting UpdateUrl = StringSetting(L"", L"UpdateUrl", L"", 2048);
inline constexpr SSetting UpdateVersionUrl = StringSetting(L"", L"UpdateVersionUrl", L"", 2048);
inline constexpr SSetting AutoDetectUTF8 = OptionsSettings::AutoDetectUTF8;
inline constexpr SSetting OpenFilesOnInit = OptionsSettings::OpenFilesOnInit;
inline constexpr SSetting AutoShowQuickView = OptionsSettings::AutoShowQuickView;
inline constexpr SSetting SelectFolderOnOpen = OptionsSettings::SelectFolderOnOpen;
inline constexpr SSetting SelectFileOnOpen = OptionsSettings::SelectFileOnOpen;
// The file filters of the open and save dialogs, one value per language: "Filters<id>".
// The default is the string table's list, given at the call.
inline constexpr SSetting FiltersOfLanguage = OptionsSettings::FiltersOfLanguage;

// --- the main window
inline constexpr SSetting KeepWindowVisible = OptionsSettings::KeepWindowVisible;
inline constexpr SSetting ShowStatusBar = BoolSetting(L"", L"ShowStatusBar", true);
inline constexpr SSetting ShowTrayIcon = OptionsSettings::ShowTrayIcon;
inline constexpr SSetting TrayIcon = OptionsSettings::TrayIcon;
inline constexpr SSetting HideOnClose = OptionsSettings::HideOnClose;
inline constexpr SSetting CloseAllDocsOnHideWindow = OptionsSettings::CloseAllDocsOnHideWindow;
inline constexpr SSetting HideOnMinimize = OptionsSettings::HideOnMinimize;
inline constexpr SSetting DisableLunaColors = OptionsSettings::DisableLunaColors;
inline constexpr SSetting Theme = OptionsSettings::Theme;
inline constexpr SSetting TabTheme = OptionsSettings::TabTheme;
inline constexpr SSetting PaneTheme = OptionsSettings::PaneTheme;
// Whether a pane's own tool bar shows, one value per pane, named by the pane table.
inline constexpr SSetting PaneToolBarVisible = BoolSetting(L"CommandBars", L"", true);

// --- files
inline constexpr SSetting DetectChanges = OptionsSettings::DetectChanges;
inline constexpr SSetting AutoSaveFiles = OptionsSettings::AutoSaveFiles;
inline constexpr SSetting AutoSaveBinaryFiles = OptionsSettings::AutoSaveBinaryFiles;
// Below a group of "Favorites": the group's files open at start.
inline constexpr SSetting FavoritesStartFolder = BoolSetting(L"", L"StartFolder", false);
}

