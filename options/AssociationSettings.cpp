/*
 * Moves the file-association choices between the registry and one SAssociationSettings record, and
 * registers the program's own two file types. Reading works in layers: what the machine's key
 * yields becomes the default for reading the user's key. Writing goes to the user's key alone and
 * carries on past a failed value, keeping the first error. Registration is separate: ApplyOwnTypes
 * takes its two choices as arguments, not from the registry.
 */
#include "options/AssociationSettings.h"

#include "options/OptionsSettings.h"

#include "core/LocString.h"
#include "core/RegKeyEx.h"
#include "core/SettingsCatalogue.h"
#include "core/ShellRegistrar.h"
#include "res/AssociationsRes.h"

#include <shlobj.h>

namespace
{
// The user's value, else the machine's, else the table's default.
int ReadInt(const SSetting& setting, const CRegKeyEx& user, const CRegKeyEx& machine)
{
    // Works on a copy because the table entry is shared. With a table default of 0 and a machine
    // value of 2, the result is 2 if the user has stored nothing, and 1 if the user has stored 1.
    SSetting withMachineDefault = setting;
    withMachineDefault.nDefault = ReadSetting(setting, machine);
    return ReadSetting(withMachineDefault, user);
}

CString ReadText(const SSetting& setting, const CRegKeyEx& user, const CRegKeyEx& machine, LPCWSTR strDefault)
{
    // The inner read runs first, and its result is the outer read's default; as a temporary it
    // lives until the whole expression is done.
    return ReadSettingText(setting, user, ReadSettingText(setting, machine, strDefault));
}

LONG FirstError(LONG first, LONG next)
{
    // The write passed as next has already run when this is called, so an earlier error never
    // stops a later write. Error 5 followed by a success stays 5.
    return first != ERROR_SUCCESS ? first : next;
}
}

CString MenuTextValueName(int languageId)
{
    CString name;
    name.Format(L"%s%d", OptionsSettings::MenuTextOfLanguage.name, languageId);
    return name;
}

SAssociationSettings ReadAssociationSettings(LPCWSTR settingsKey, int languageId)
{
    CRegKeyEx user;
    CRegKeyEx machine;
    // Neither result is checked: a key that does not open simply supplies no values, and the next
    // level fills in.
    user.Open(HKEY_CURRENT_USER, settingsKey, KEY_READ);
    machine.Open(HKEY_LOCAL_MACHINE, settingsKey, KEY_READ);

    SAssociationSettings settings;
    settings.bAssociate = ReadInt(OptionsSettings::Associate, user, machine);
    settings.associateExtensions =
        CShellRegistrar::SplitExtensionList(ReadText(OptionsSettings::AssociateExtensions, user, machine, nullptr));
    settings.nAssociateIcon = ReadInt(OptionsSettings::AssociateIcon, user, machine);
    settings.nAddToContextMenu = ReadInt(OptionsSettings::AddToContextMenu, user, machine);
    settings.contextMenuExtensions =
        CShellRegistrar::SplitExtensionList(ReadText(OptionsSettings::ContextMenuExtensions, user, machine, nullptr));
    // menuName stays a named local so that its text lasts as long as menuText, which takes it as
    // its name.
    const CString menuName = MenuTextValueName(languageId);
    SSetting menuText = OptionsSettings::MenuTextOfLanguage;
    menuText.name = menuName;
    settings.strMenuText = ReadText(menuText, user, machine, LoadStringById(IDS_ASSOC_MENU_TEXT));
    settings.bAssociateWithProjects = ReadInt(OptionsSettings::AssociateWithProjects, user, machine);
    settings.bAssociateWithSearchResult = ReadInt(OptionsSettings::AssociateWithSearchResult, user, machine);
    return settings;
}

LONG WriteAssociationSettings(const SAssociationSettings& settings, LPCWSTR settingsKey, int languageId)
{
    CRegKeyEx key;
    LONG rc = key.Create(HKEY_CURRENT_USER, settingsKey);
    // Without the key nothing can be written, so this is the one error that ends the function
    // early.
    if (rc != ERROR_SUCCESS)
        return rc;
    const CString menuName = MenuTextValueName(languageId);
    SSetting menuText = OptionsSettings::MenuTextOfLanguage;
    menuText.name = menuName;
    // Values already written stay written when a later one fails; an error therefore means the key
    // may hold a mixture of new and old values.
    rc = FirstError(rc, WriteSetting(OptionsSettings::AddToContextMenu, settings.nAddToContextMenu, key));
    rc = FirstError(rc, WriteSetting(OptionsSettings::Associate, settings.bAssociate ? 1 : 0, key));
    rc = FirstError(rc, WriteSettingText(menuText, settings.strMenuText, key));
    rc = FirstError(rc, WriteSettingText(OptionsSettings::AssociateExtensions,
                                         CShellRegistrar::JoinExtensionList(settings.associateExtensions), key));
    rc = FirstError(rc, WriteSettingText(OptionsSettings::ContextMenuExtensions,
                                         CShellRegistrar::JoinExtensionList(settings.contextMenuExtensions), key));
    rc = FirstError(rc, WriteSetting(OptionsSettings::AssociateIcon, settings.nAssociateIcon, key));
    rc = FirstError(rc, WriteSetting(OptionsSettings::AssociateWithProjects, settings.bAssociateWithProjects ? 1 : 0, key));
    rc = FirstError(rc, WriteSetting(OptionsSettings::AssociateWithSearchResult,
                                     settings.bAssociateWithSearchResult ? 1 : 0, key));
    return rc;
}

BOOL ApplyOwnTypes(CShellRegistrar& registrar, BOOL bProjects, BOOL bResults)
{
    // The icon numbers are negative because the shell reads a negative icon index as a resource
    // id, not as a position in the file.
    BOOL changed = registrar.SetOwnType(L".qvp", bProjects, -IDI_ASSOC_PROJECT, L"Quilvern.Project",
                                        LoadStringById(IDS_ASSOC_PROJECT_TYPE));
    // The |= operator does not short-circuit, so the second type is handled even when the first
    // has already changed. One notification then covers both.
    changed |= registrar.SetOwnType(L".qvr", bResults, -IDI_ASSOC_RESULTS, L"Quilvern.SearchResult",
                                    LoadStringById(IDS_ASSOC_RESULTS_TYPE));
    if (changed)
        NotifyAssociationsChanged();
    return changed;
}

// The event concerns no single item, so both item pointers are null; the shell defines it together
// with SHCNF_IDLIST.
void NotifyAssociationsChanged()
{
    ::SHChangeNotify(SHCNE_ASSOCCHANGED, SHCNF_IDLIST, nullptr, nullptr);
}
