// Resource ids of the program (dialogs, menus, strings, icons). The framework's own ids are
// in framework/res/FrameworkRes.h.
#pragma once

#include "framework/res/FrameworkRes.h"

#define IDR_MAINFRAME 128
#define IDS_APP_REG_KEY 5172
