// CMyTrayIcon: the program's tray icons (its own and the one that announces a new version):
// the toolkit's tray icon under the program's class name.
#pragma once

#include "kit/TrayIcon.h"

class CMyTrayIcon : public CXTTrayIcon
{
    DECLARE_DYNAMIC(CMyTrayIcon)
};
