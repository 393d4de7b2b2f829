// ICrystalPageInfo: the print settings and print engine of one view, as the view hands its
// printing over to them (the framework's printing hooks and the print commands). The engine
// reads the view it is given through its own source of the view's lines, so a text view and
// a hexadecimal view print through the same interface. One object per view, owned by it,
// made by the text-view host on first use. User-interface thread only. Printing failures end
// the job as the engine reports them.
#pragma once

#include "framework/base/AfxBase.h"

class CDC;
class CPrintInfo;
class CView;

class ICrystalPageInfo
{
public:
    virtual ~ICrystalPageInfo() = default;
    // The print dialog with the page range computed in advance; FALSE when cancelled.
    virtual BOOL DoPreparePrinting(CPrintInfo* pInfo) = 0;
    virtual void OnBeginPrinting(CDC* pDC, CPrintInfo* pInfo) = 0;
    virtual void OnPrepareDC(CDC* pDC, CPrintInfo* pInfo) = 0;
    virtual void OnEndPrinting(CDC* pDC, CPrintInfo* pInfo) = 0;
    // Prints the view (direct: without the print dialog).
    virtual void OnFilePrint(CView& view, BOOL direct) = 0;
    virtual void OnFilePrintPreview(CView& view) = 0;
    // The page-setup sheet on a copy of the settings, stored on OK.
    virtual void PageSetup() = 0;
    virtual void PrintPage(CDC* pDC, CPrintInfo* pInfo, CView& view) = 0;
};
