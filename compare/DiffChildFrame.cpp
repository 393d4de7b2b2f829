#include "compare/DiffChildFrame.h"

IMPLEMENT_DYNCREATE(CDiffChildFrame, CChildFrame)
