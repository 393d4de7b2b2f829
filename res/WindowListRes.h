// Resource ids of the window list (res/WindowList.rc); its controls keep the kit window
// list's ids (kit/res/DockingRes.h).
#pragma once

#define IDD_WINDOW_LIST 253
