// The commands of the main menus and toolbars that no part of the program carries out yet.
// The main frame shows them disabled (one update handler over this list) so that nothing
// looks as if it worked; each part that brings a command takes its id out of the list.
// Commands whose handler exists somewhere (in a view, a document, the frame or the
// application) are never listed.
#pragma once

#include "framework/base/AfxBase.h"

#include <vector>

// TRUE while nothing carries the command out.
BOOL IsCommandNotBuilt(UINT nID);
// The listed commands in increasing order.
const std::vector<UINT>& NotBuiltCommands();
