// CHexEditView: printing. The view hands its printing hooks and the printing commands to the
// print engine the shell's host makes for it, and gives the engine its rows as text.
#include "hexedit/HexEditView.h"

#include "editor/view/TextViewHost.h"
#include "framework/docview/PreviewView.h"
#include "framework/res/FrameworkRes.h"
#include "framework/win/CmdUI.h"
#include "hexedit/BinaryBuffer.h"

#include <algorithm>
#include <cctype>
#include <string>

namespace
{
constexpr wchar_t kHexDigits[] = L"0123456789ABCDEF";
}

// Builds the hex cells first and the characters after them. With 35 bytes at 16 per row, row 2
// starts at offset 32 and has 3 bytes; the other 13 cells become blanks, so its characters line up
// with those of full rows. Row 3 would start at 48, past the end: FALSE, with text left empty.
BOOL CHexEditView::GetRowText(UINT row, CString& text)
{
    text.Empty();
    const UINT perRow = static_cast<UINT>(std::max(1, m_layout.bytesPerRow));
    // Widened before multiplying: a 32-bit product could wrap for a large row number and pass the
    // end test below.
    const ULONGLONG start = static_cast<ULONGLONG>(row) * perRow;
    const UINT length = GetDataLength();
    if (!m_pBuffer || start >= length)
        return FALSE;
    UINT count = static_cast<UINT>(std::min<ULONGLONG>(perRow, length - start));
    const BYTE* data = m_pBuffer->GetData(static_cast<UINT>(start), count);
    // Without data the row still comes out, as blank cells, and the result is TRUE.
    if (!data)
        count = 0;
    std::wstring out;
    // Three characters per cell, one separator and up to one character per byte: 65 for 16 bytes.
    out.reserve(perRow * 4 + 1);
    for (UINT c = 0; c < perRow; ++c)
    {
        if (c < count)
        {
            out += kHexDigits[data[c] >> 4];
            out += kHexDigits[data[c] & 15];
            out += L' ';
        }
        else
            out += L"   ";
    }
    out += L' ';
    // A zero byte is not printable and becomes a dot, so the copy through c_str() below is not cut
    // short.
    for (UINT c = 0; c < count; ++c)
        out += std::isprint(data[c]) ? static_cast<wchar_t>(data[c]) : L'.';
    text = out.c_str();
    return !text.IsEmpty();
}

// May give null, so each hook tests the result or passes it on to the slot.
ICrystalPageInfo* CHexEditView::GetPageInfo()
{
    return m_pageInfo.Ensure([this] { return CTextViewHost::Current().CreateBinaryPageInfo(*this); });
}

// Without a print engine (a host that offers none) the view prints through the framework.

BOOL CHexEditView::OnPreparePrinting(CPrintInfo* pInfo)
{
    ICrystalPageInfo* engine = GetPageInfo();
    return engine ? engine->DoPreparePrinting(pInfo) : CView::OnPreparePrinting(pInfo);
}

void CHexEditView::OnBeginPrinting(CDC* pDC, CPrintInfo* pInfo)
{
    if (ICrystalPageInfo* engine = GetPageInfo())
        engine->OnBeginPrinting(pDC, pInfo);
}

void CHexEditView::OnPrepareDC(CDC* pDC, CPrintInfo* pInfo)
{
    // Screen drawing needs no print engine.
    ICrystalPageInfo* engine = pInfo ? GetPageInfo() : nullptr;
    if (engine)
        engine->OnPrepareDC(pDC, pInfo);
    else
        CView::OnPrepareDC(pDC, pInfo);
}

void CHexEditView::OnPrint(CDC* pDC, CPrintInfo* pInfo)
{
    if (ICrystalPageInfo* engine = GetPageInfo())
        engine->PrintPage(pDC, pInfo, *this);
    else
        CView::OnPrint(pDC, pInfo);
}

void CHexEditView::OnEndPrinting(CDC* pDC, CPrintInfo* pInfo)
{
    if (ICrystalPageInfo* engine = GetPageInfo())
        engine->OnEndPrinting(pDC, pInfo);
}

void CHexEditView::OnPageSetup()
{
    if (ICrystalPageInfo* engine = GetPageInfo())
    {
        // Lives to the end of the block, so the slot counts as in use for the whole of the
        // PageSetup call.
        CPageInfoSlot::CUse use(m_pageInfo);
        engine->PageSetup();
    }
}

void CHexEditView::OnPrintCommand(UINT id)
{
    const BOOL direct = id == ID_FILE_PRINT_DIRECT;
    // The slot gets the engine even when it is null; on a false result the framework prints
    // instead, with the same direct flag.
    if (m_pageInfo.Print(GetPageInfo(), *this, direct))
        return;
    CPrintInfo info;
    info.m_bDirect = direct;
    PrintDocument(info);
}

void CHexEditView::OnPrintPreview()
{
    if (!CTextViewHost::Current().CanPrintPreview())
        return;
    // The engine stays in use while the preview shows, past this call.
    CPreviewKeepAlive keepAlive(std::make_shared<CPageInfoSlot::CUse>(m_pageInfo));
    // keepAlive must exist before this call. It holds the use through a shared_ptr, so another
    // owner can keep that alive once this function has returned.
    m_pageInfo.Preview(GetPageInfo(), *this);
}

void CHexEditView::OnUpdatePrintPreview(CCmdUI* pCmdUI)
{
    pCmdUI->Enable(CTextViewHost::Current().CanPrintPreview());
}
