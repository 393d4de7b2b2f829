#include "options/OptionsHost.h"

#include "options/AssociationSettings.h"

#include "core/FileUtil.h"
#include "core/LocString.h"
#include "core/LocWinApp.h"
#include "core/ShellRegistrar.h"
#include "framework/win/WinApp.h"

namespace
{
IOptionsHost* g_host = nullptr;
}

CString IOptionsHost::GetSettingsKey()
{
    CWinApp* app = AfxGetApp();
    return app ? app->GetSettingsKey() : CString();
}

int IOptionsHost::GetLanguageId()
{
    // A dynamic_cast of null gives null, so no application and one of another class both end at
    // the built-in language.
    auto* app = dynamic_cast<CLocWinApp*>(AfxGetApp());
    return app ? app->GetLanguageId() : CLocWinApp::kBuiltInLanguageId;
}

IOptionsHost& OptionsHost()
{
    static COptionsHostStandIn standIn;
    return g_host ? *g_host : standIn;
}

COptionsHostScope::COptionsHostScope(IOptionsHost* host) : m_previous(g_host)
{
    g_host = host;
}

COptionsHostScope::~COptionsHostScope()
{
    g_host = m_previous;
}

BOOL IOptionsHost::RegisterExtension(LPCWSTR extension, LPCWSTR menuText, int iconIndex, LPCWSTR progId,
                                     UINT descriptionId)
{
    return CShellRegistrar::ForCurrentUser(GetModulePath())
        .RegisterExtension(extension, menuText, iconIndex, progId, LoadStringById(descriptionId));
}

BOOL IOptionsHost::UnregisterExtension(LPCWSTR extension, LPCWSTR menuText, LPCWSTR progId)
{
    return CShellRegistrar::ForCurrentUser(GetModulePath()).UnregisterExtension(extension, menuText, progId);
}

void IOptionsHost::RegisterProjectAndResultTypes()
{
    const SAssociationSettings choices = ReadAssociationSettings(GetSettingsKey(), GetLanguageId());
    CShellRegistrar registrar = CShellRegistrar::ForCurrentUser(GetModulePath());
    ApplyOwnTypes(registrar, choices.bAssociateWithProjects, choices.bAssociateWithSearchResult);
}
