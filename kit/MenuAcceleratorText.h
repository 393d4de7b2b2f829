// Appends to every command of a menu (and of its submenus) the name of the first key that
// an accelerator table gives it, after a tab ("Copy Origin Line\tCtrl+C"), the way the
// menus of the command bars show their shortcuts. Items that already show a key, and
// commands the table does not name, are left alone. User-interface thread.
#pragma once

#include <windows.h>

void AddAcceleratorTextsToMenu(HMENU menu, HACCEL accel);
