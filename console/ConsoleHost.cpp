/*
 * Keeps an unowned pointer to the installed host; while it is null, Current answers the
 * stand-alone one.
 */
#include "console/ConsoleHost.h"

namespace
{
CConsoleHost g_standAloneHost;
CConsoleHost* g_installedHost = nullptr;
}

CConsoleHost& CConsoleHost::Current()
{
    return g_installedHost ? *g_installedHost : g_standAloneHost;
}

void CConsoleHost::Install(CConsoleHost* host)
{
    g_installedHost = host;
}
