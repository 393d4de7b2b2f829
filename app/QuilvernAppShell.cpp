// The application's registration with the Windows shell: associations, the context-menu
// entry, the program's own file types and its "Open With" entries, all for the current user.
#include "app/QuilvernApp.h"

#include "core/FileUtil.h"
#include "core/LocString.h"
#include "core/RegKeyEx.h"
#include "core/ShellRegistrar.h"
#include "framework/base/Resources.h"
#include "options/AssociationSettings.h"
#include "options/OptionsHost.h"
#include "res/AssociationsRes.h"
#include "res/resource.h"

#include <shlobj.h>


namespace
{
const wchar_t kDocumentProgId[] = L"Quilvern.Document";

CShellRegistrar Registrar()
{
    return CShellRegistrar::ForCurrentUser(GetModulePath());
}

// The settings key even before start-up loaded it (the early options run first).
CString SettingsKeyOf(const CQuilvernApp& app)
{
    if (!app.m_strSettingsKey.IsEmpty())
        return app.m_strSettingsKey;
    CString key;
    AfxLoadString(IDS_APP_REG_KEY, key);
    return key;
}

SAssociationSettings StoredChoices(const CQuilvernApp& app)
{
    return ReadAssociationSettings(SettingsKeyOf(app), OptionsHost().GetLanguageId());
}
}

BOOL CQuilvernApp::RegisterExtension(LPCWSTR extension, LPCWSTR menuText, int iconIndex, LPCWSTR progId,
                                     UINT descriptionId)
{
    return Registrar().RegisterExtension(extension, menuText, iconIndex, progId, LoadStringById(descriptionId));
}

BOOL CQuilvernApp::UnregisterExtension(LPCWSTR extension, LPCWSTR menuText, LPCWSTR progId)
{
    return Registrar().UnregisterExtension(extension, menuText, progId);
}

BOOL CQuilvernApp::ApplyShellAssociations()
{
    const SAssociationSettings choices = StoredChoices(*this);
    BOOL done = TRUE;
    if (choices.bAssociate)
        for (const CString& extension : choices.associateExtensions)
            done &= RegisterExtension(extension, nullptr, choices.nAssociateIcon, kDocumentProgId, IDS_ASSOC_DOCUMENT_TYPE);
    if (choices.nAddToContextMenu == 1)
        done &= RegisterExtension(nullptr, choices.strMenuText, 0, kDocumentProgId, IDS_ASSOC_DOCUMENT_TYPE);
    else if (choices.nAddToContextMenu >= 2)
        for (const CString& extension : choices.contextMenuExtensions)
            done &= RegisterExtension(extension, choices.strMenuText, 0, kDocumentProgId, IDS_ASSOC_DOCUMENT_TYPE);
    NotifyAssociationsChanged();
    RegisterProjectAndResultTypes();
    return done;
}

BOOL CQuilvernApp::RemoveShellAssociations()
{
    // The choices are read before the machine-wide ones go: they may fill the user's gaps.
    const SAssociationSettings choices = StoredChoices(*this);
    if (IsElevated())
    {
        // The machine-wide choices go with the program; one user's choices stay his.
        const CString key = SettingsKeyOf(*this);
        const int slash = key.ReverseFind(L'\\');
        CRegKeyEx company;
        if (slash > 0 && company.Open(HKEY_LOCAL_MACHINE, key.Left(slash)) == ERROR_SUCCESS)
            company.RecurseDeleteKey(key.Mid(slash + 1));
    }
    return WithdrawShellAssociations(choices);
}

BOOL CQuilvernApp::WithdrawShellAssociations()
{
    return WithdrawShellAssociations(StoredChoices(*this));
}

BOOL CQuilvernApp::WithdrawShellAssociations(const SAssociationSettings& choices)
{
    BOOL done = TRUE;
    // Whatever was stored, every list is withdrawn: a switch turned off since leaves nothing.
    for (const CString& extension : choices.associateExtensions)
        done &= UnregisterExtension(extension, nullptr, kDocumentProgId);
    done &= UnregisterExtension(nullptr, choices.strMenuText, kDocumentProgId);
    for (const CString& extension : choices.contextMenuExtensions)
        done &= UnregisterExtension(extension, choices.strMenuText, kDocumentProgId);
    NotifyAssociationsChanged();
    RemoveProjectAndResultTypes();
    return done;
}

void CQuilvernApp::RegisterProjectAndResultTypes()
{
    const SAssociationSettings choices = StoredChoices(*this);
    CShellRegistrar registrar = Registrar();
    ApplyOwnTypes(registrar, choices.bAssociateWithProjects, choices.bAssociateWithSearchResult);
}

void CQuilvernApp::RemoveProjectAndResultTypes()
{
    CShellRegistrar registrar = Registrar();
    ApplyOwnTypes(registrar, FALSE, FALSE);
}

void CQuilvernApp::RegisterOpenWithEntries()
{
    Registrar().RegisterOpenWithEntries();
}

void CQuilvernApp::RemoveOpenWithEntries()
{
    Registrar().RemoveOpenWithEntries();
}

BOOL CQuilvernApp::IsElevated()
{
    return ::IsUserAnAdmin();
}
