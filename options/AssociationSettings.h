// The file-association choices as one record: which extensions open with the program, its
// Explorer context-menu entry and whether the program's project and find-results types are
// registered. The user's values are under the settings key of HKEY_CURRENT_USER; a value
// the user has not stored comes from the same key of HKEY_LOCAL_MACHINE (an administrator's
// choice for everybody), then from the settings table (OptionsSettings.h).
// No state; any thread. Reads never fail (defaults); a write reports the registry's code.
#pragma once

#include "framework/base/String.h"

#include <vector>

struct SAssociationSettings
{
    BOOL bAssociate = FALSE;
    std::vector<CString> associateExtensions;
    int nAssociateIcon = 1;
    int nAddToContextMenu = 0; // 0 none, 1 all files, 2 the listed extensions
    std::vector<CString> contextMenuExtensions;
    CString strMenuText; // as stored: may be empty
    BOOL bAssociateWithProjects = TRUE;
    BOOL bAssociateWithSearchResult = TRUE;
};

// The value name of the menu text in that language: "MenuText_<id>".
CString MenuTextValueName(int languageId);
// The user's choices below settingsKey (a path under HKEY_CURRENT_USER), machine-wide
// values and then the table's defaults filling the gaps; the menu text defaults to string
// 5156 (through the language pack).
SAssociationSettings ReadAssociationSettings(LPCWSTR settingsKey, int languageId);
// Writes every value below the user's settingsKey (created when missing); the first
// registry error, or 0.
LONG WriteAssociationSettings(const SAssociationSettings& settings, LPCWSTR settingsKey, int languageId);

class CShellRegistrar;

// Registers or withdraws the project (".qvp") and find-results (".qvr") types as the
// settings say; TRUE when what either extension names changed (the shell is then told).
BOOL ApplyOwnTypes(CShellRegistrar& registrar, BOOL bProjects, BOOL bResults);
// Tells the shell that associations changed.
void NotifyAssociationsChanged();
