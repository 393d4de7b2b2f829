// The commands of the main menus and toolbars that no part of the program carries out: none
// today. The main frame shows a listed command disabled (one update handler over this list)
// so that nothing looks as if it worked; whoever adds a command to the menus before its
// handler lists it here, and takes it out again with the handler. Commands whose handler
// exists somewhere (in a view, a document, the frame or the application) are never listed;
// a test of the resources and one of the README hold both rules.
#pragma once

#include "framework/base/AfxBase.h"

#include <vector>

// TRUE while nothing carries the command out.
BOOL IsCommandNotBuilt(UINT nID);
// The listed commands in increasing order.
const std::vector<UINT>& NotBuiltCommands();
