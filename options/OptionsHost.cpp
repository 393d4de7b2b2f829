#include "options/OptionsHost.h"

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

IOptionsHost& OptionsHost()
{
    static IOptionsHost noHost;
    return g_host ? *g_host : noHost;
}

COptionsHostScope::COptionsHostScope(IOptionsHost* host) : m_previous(g_host)
{
    g_host = host;
}

COptionsHostScope::~COptionsHostScope()
{
    g_host = m_previous;
}
