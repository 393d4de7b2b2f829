// CTextEditView: how the document is stored (encoding, line ends), its statistics, and
// printing through the view's print object.
#include "editor/view/TextEditView.h"

#include "core/TextEncoding.h"
#include "editor/buffer/CrystalTextBuffer.h"
#include "editor/dialogs/StatisticsDlg.h"
#include "editor/view/TextViewHost.h"
#include "framework/docview/PreviewView.h"
#include "framework/res/FrameworkRes.h"
#include "framework/win/CmdUI.h"
#include "res/resource.h"

namespace
{
// The encoding commands in TextEncoding order.
const UINT kEncodingCommands[] = {ID_ENCODING_ANSI, ID_ENCODING_UNICODE, ID_ENCODING_UNICODE_BE, ID_ENCODING_UTF8,
                                  ID_ENCODING_UTF8_NO_BOM};
const UINT kLineEndCommands[] = {ID_LINE_ENDS_DOS, ID_LINE_ENDS_UNIX, ID_LINE_ENDS_MAC};

template <size_t N>
int IndexOf(const UINT (&ids)[N], UINT id)
{
    for (size_t i = 0; i < N; ++i)
        if (ids[i] == id)
            return static_cast<int>(i);
    return -1;
}
}

UINT EncodingCommand(int encoding)
{
    return encoding >= 0 && encoding < 5 ? kEncodingCommands[encoding] : 0;
}

int EncodingOfCommand(UINT id)
{
    return IndexOf(kEncodingCommands, id);
}

UINT LineEndCommand(int lineEndMode)
{
    return lineEndMode >= 0 && lineEndMode < 3 ? kLineEndCommands[lineEndMode] : 0;
}

int LineEndOfCommand(UINT id)
{
    return IndexOf(kLineEndCommands, id);
}

void CTextEditView::OnEncoding(UINT id)
{
    CCrystalTextBuffer* buffer = GetTextBuffer();
    const int encoding = EncodingOfCommand(id);
    if (!buffer || encoding < 0 || buffer->GetEncoding() == encoding)
        return;
    // The text stays as it is; the document must be saved for the file to change.
    buffer->SetEncoding(static_cast<TextEncoding>(encoding));
    buffer->SetModified(TRUE);
}

void CTextEditView::OnUpdateEncoding(CCmdUI* pCmdUI)
{
    CCrystalTextBuffer* buffer = GetTextBuffer();
    // Another encoding is a change of the document, to be saved: not of a read-only one.
    pCmdUI->Enable(CanEdit());
    pCmdUI->SetRadio(buffer && EncodingOfCommand(pCmdUI->m_nID) == buffer->GetEncoding());
}

void CTextEditView::OnLineEnds(UINT id)
{
    CCrystalTextBuffer* buffer = GetTextBuffer();
    const int mode = LineEndOfCommand(id);
    if (!buffer || mode < 0)
        return;
    // A text that a save writes with at least one line end changes on disk only through a
    // save: it counts as modified, as an encoding change does, so that Save is offered.
    const BOOL changesFile =
        buffer->GetLineEndMode() != mode && (buffer->GetLineCount() > 1 || buffer->HasFinalLineEnd());
    buffer->SetLineEndMode(mode);
    if (changesFile)
        buffer->SetModified(TRUE);
}

void CTextEditView::OnUpdateLineEnds(CCmdUI* pCmdUI)
{
    CCrystalTextBuffer* buffer = GetTextBuffer();
    pCmdUI->Enable(buffer && !buffer->IsReadOnly());
    pCmdUI->SetRadio(buffer && LineEndOfCommand(pCmdUI->m_nID) == buffer->GetLineEndMode());
}

void CTextEditView::RunStatistics(int nSelection)
{
    CStatisticsDlg dialog(this, nSelection, nullptr);
    dialog.DoModal();
}

void CTextEditView::OnStatistics(UINT id)
{
    RunStatistics(id == ID_EDIT_STATISTICS_SELECTION ? 1 : 0);
}

void CTextEditView::OnUpdateStatisticsSelection(CCmdUI* pCmdUI)
{
    pCmdUI->Enable(IsSelection());
}

// --- printing ----------------------------------------------------------------------------

ICrystalPageInfo* CTextEditView::EnsurePageInfo()
{
    return m_pageInfo.Ensure([this] { return CTextViewHost::Current().CreatePageInfo(*this); });
}

// Without a print engine (a host that offers none) the view prints through its own printing.

void CTextEditView::OnPrepareDC(CDC* pDC, CPrintInfo* pInfo)
{
    // Screen drawing needs no print object.
    ICrystalPageInfo* engine = pInfo ? EnsurePageInfo() : nullptr;
    if (engine)
        engine->OnPrepareDC(pDC, pInfo);
    else
        CCrystalEditView::OnPrepareDC(pDC, pInfo);
}

BOOL CTextEditView::OnPreparePrinting(CPrintInfo* pInfo)
{
    ICrystalPageInfo* engine = EnsurePageInfo();
    return engine ? engine->DoPreparePrinting(pInfo) : CCrystalEditView::OnPreparePrinting(pInfo);
}

void CTextEditView::OnBeginPrinting(CDC* pDC, CPrintInfo* pInfo)
{
    if (ICrystalPageInfo* engine = EnsurePageInfo())
        engine->OnBeginPrinting(pDC, pInfo);
    else
        CCrystalEditView::OnBeginPrinting(pDC, pInfo);
}

void CTextEditView::OnPrint(CDC* pDC, CPrintInfo* pInfo)
{
    if (ICrystalPageInfo* engine = EnsurePageInfo())
        engine->PrintPage(pDC, pInfo, *this);
    else
        CCrystalEditView::OnPrint(pDC, pInfo);
}

void CTextEditView::OnEndPrinting(CDC* pDC, CPrintInfo* pInfo)
{
    if (ICrystalPageInfo* engine = EnsurePageInfo())
        engine->OnEndPrinting(pDC, pInfo);
    else
        CCrystalEditView::OnEndPrinting(pDC, pInfo);
}

void CTextEditView::OnPageSetup()
{
    if (ICrystalPageInfo* engine = EnsurePageInfo())
    {
        CPageInfoSlot::CUse use(m_pageInfo);
        engine->PageSetup();
    }
    else
        CCrystalEditView::OnFilePageSetup();
}

void CTextEditView::OnPrintCommand(UINT id)
{
    const BOOL direct = id == ID_FILE_PRINT_DIRECT;
    if (m_pageInfo.Print(EnsurePageInfo(), *this, direct))
        return;
    CPrintInfo info;
    info.m_bDirect = direct;
    PrintDocument(info);
}

void CTextEditView::OnPrintPreview()
{
    if (!CTextViewHost::Current().CanPrintPreview())
        return;
    // The engine stays in use while the preview shows, past this call.
    CPreviewKeepAlive keepAlive(std::make_shared<CPageInfoSlot::CUse>(m_pageInfo));
    m_pageInfo.Preview(EnsurePageInfo(), *this);
}

void CTextEditView::OnUpdatePrintPreview(CCmdUI* pCmdUI)
{
    pCmdUI->Enable(CTextViewHost::Current().CanPrintPreview());
}
