// ICrystalPageInfo: the print settings and print engine of one text view, as the view hands
// its printing over to them (the framework's printing hooks and the print commands).
// CViewPageInfo is the stand-in until the print engine exists: it runs the view's own
// printing (page layout with header, footer and the page-setup margins, the framework's
// print command and the system's Page Setup dialog) and offers no print preview.
// One object per view, owned by it, made by the text-view host on first use.
// User-interface thread only. Printing failures end the job as the framework reports them.
#pragma once

#include "framework/base/AfxBase.h"

class CDC;
class CPrintInfo;
class CTextEditView;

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
    virtual void OnFilePrint(CTextEditView& view, BOOL direct) = 0;
    virtual void OnFilePrintPreview(CTextEditView& view) = 0;
    // The page-setup sheet on a copy of the settings, stored on OK.
    virtual void PageSetup() = 0;
    virtual void PrintPage(CDC* pDC, CPrintInfo* pInfo, CTextEditView& view) = 0;
};

class CViewPageInfo : public ICrystalPageInfo
{
public:
    explicit CViewPageInfo(CTextEditView& view) : m_view(view) {}

    BOOL DoPreparePrinting(CPrintInfo* pInfo) override;
    void OnBeginPrinting(CDC* pDC, CPrintInfo* pInfo) override;
    void OnPrepareDC(CDC* pDC, CPrintInfo* pInfo) override;
    void OnEndPrinting(CDC* pDC, CPrintInfo* pInfo) override;
    void OnFilePrint(CTextEditView& view, BOOL direct) override;
    void OnFilePrintPreview(CTextEditView& view) override {}
    void PageSetup() override;
    void PrintPage(CDC* pDC, CPrintInfo* pInfo, CTextEditView& view) override;

private:
    CTextEditView& m_view;
};
