// CXTSplitterWnd: the toolkit's name for the framework's static splitter (rows and columns
// that can be hidden, panes that can change places). The panes' split frames use it.
#pragma once

#include "framework/docview/Splitter.h"

using CXTSplitterWnd = CSplitterWnd;
