// What one request of the find pane asks for: the texts, the SearchFlag bits, the scope and
// the find-results list that receives its rows. The pane builds one from its controls at the
// start of every operation, so each operation sees the boxes as they are when it starts.
#pragma once

#include "framework/base/String.h"

#include <windows.h>

// The scope buttons of the find pane's scope dialog; the values are their control ids.
enum SearchScope : UINT
{
    ScopeActiveDocument = 1093,
    ScopeAllDocuments = 1095,
    ScopeSelection = 1097,
};

struct SFindRequest
{
    CString findText;
    CString replaceText;
    DWORD flags = 0; // SearchFlag bits, without SearchBackward
    SearchScope scope = ScopeActiveDocument;
    int resultList = 0; // 0 "Find Results 1", 1 "Find Results 2"
    BOOL markMatches = FALSE;
    BOOL markFullLine = FALSE;
};
