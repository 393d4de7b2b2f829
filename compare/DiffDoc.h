// CDiffDoc: the document of a comparison window. For now it holds nothing: a new comparison
// is an empty window; the two sides and the comparison itself join it with the comparison
// windows. User-interface thread only.
#pragma once

#include "framework/docview/Document.h"

class CDiffDoc : public CDocument
{
    DECLARE_DYNCREATE(CDiffDoc)
public:
    CDiffDoc() = default;
};
