#include "panes/QuickViewDoc.h"

IMPLEMENT_DYNCREATE(CQuickViewDoc, CTextEditDoc)
