/*
 * Supplies a small document, view and main frame, with helpers that set them up and tear them
 * down. Loading turns UTF-8 bytes into the document's vector of lines, drawing and saving walk
 * that vector, and a drop appends to it and then notifies all views. The tear-down helper undoes
 * the frame helper in a fixed order, so that another main frame can be made on the same thread.
 */
#include "ShellParts.h"

#include "ShellRes.h"
#include "framework/base/File.h"
#include "framework/res/FrameworkRes.h"

#include <string>

IMPLEMENT_DYNCREATE(CShellTextDoc, CDocument)
IMPLEMENT_DYNCREATE(CShellTextView, CView)
IMPLEMENT_DYNCREATE(CShellMainFrame, CMDIFrameWnd)

BEGIN_MESSAGE_MAP(CShellMainFrame, CMDIFrameWnd)
    ON_COMMAND(ID_APP_EXIT, OnAppExit)
END_MESSAGE_MAP()

void CShellTextDoc::LoadContents(CFile& file)
{
    ULONGLONG length = file.GetLength();
    std::string bytes(static_cast<size_t>(length), '\0');
    if (length)
        file.Read(bytes.data(), static_cast<UINT>(length));
    // The first call only measures. The byte count is passed explicitly, so no terminator is
    // counted; an empty file gives 0 and ends up with no lines.
    int wide = ::MultiByteToWideChar(CP_UTF8, 0, bytes.data(), static_cast<int>(bytes.size()), nullptr, 0);
    std::wstring text(static_cast<size_t>(wide), L'\0');
    ::MultiByteToWideChar(CP_UTF8, 0, bytes.data(), static_cast<int>(bytes.size()), text.data(), wide);
    size_t start = 0;
    // The start may equal the size after a final line break, and substr still accepts that.
    // "a\r\n\r\nb\n" gives "a", "" and "b": blank lines inside the text are kept, but the empty
    // piece after the last break is not.
    while (start <= text.size())
    {
        size_t end = text.find(L'\n', start);
        std::wstring line = text.substr(start, end == std::wstring::npos ? std::wstring::npos : end - start);
        if (!line.empty() && line.back() == L'\r')
            line.pop_back();
        if (end == std::wstring::npos)
        {
            if (!line.empty())
                m_lines.push_back(line.c_str());
            break;
        }
        m_lines.push_back(line.c_str());
        start = end + 1;
    }
}

void CShellTextDoc::SaveContents(CFile& file)
{
    for (const CString& line : m_lines)
    {
        int n = ::WideCharToMultiByte(CP_UTF8, 0, line, line.GetLength(), nullptr, 0, nullptr, nullptr);
        std::string bytes(static_cast<size_t>(n), '\0');
        ::WideCharToMultiByte(CP_UTF8, 0, line, line.GetLength(), bytes.data(), n, nullptr, nullptr);
        // Every line gets CR LF, the last one too, whatever ending it was loaded with. Loading
        // drops the empty piece after that final break, so saving and loading again adds no line.
        bytes += "\r\n";
        file.Write(bytes.data(), static_cast<UINT>(bytes.size()));
    }
}

void CShellTextView::OnDraw(CDC* pDC)
{
    CShellTextDoc* doc = GetDocument();
    if (!doc)
        return;
    TEXTMETRICW tm{};
    pDC->GetTextMetrics(&tm);
    int y = 2;
    for (const CString& line : doc->m_lines)
    {
        pDC->TextOut(4, y, line);
        y += tm.tmHeight;
    }
}

void CShellTextView::OnUpdate(CView* pSender, LPARAM lHint, CObject* pHint)
{
    ++m_nUpdates;
    m_lastHint = lHint;
    CView::OnUpdate(pSender, lHint, pHint);
}

DWORD CShellTextView::OnDragEnter(COleDataObject* pDataObject, DWORD dwKeyState, CPoint point)
{
    return OnDragOver(pDataObject, dwKeyState, point);
}

DWORD CShellTextView::OnDragOver(COleDataObject* pDataObject, DWORD, CPoint)
{
    // Only the presence of text counts; the keys are ignored, so the offer is a copy and never a
    // move.
    return pDataObject->IsDataAvailable(CF_UNICODETEXT) || pDataObject->IsDataAvailable(CF_TEXT) ? DROPEFFECT_COPY
                                                                                                : DROPEFFECT_NONE;
}

BOOL CShellTextView::OnDrop(COleDataObject* pDataObject, DWORD, CPoint)
{
    CString text;
    CShellTextDoc* doc = GetDocument();
    if (!doc || !pDataObject->GetText(text))
        return FALSE;
    doc->m_lines.push_back(text);
    doc->SetModifiedFlag();
    // With no sender to leave out, this view is updated along with the others.
    doc->UpdateAllViews(nullptr);
    return TRUE;
}

CMultiDocTemplate* ShellAddTextTemplate(CWinApp& app, const CRuntimeClass* frameClass)
{
    auto* docTemplate = new CMultiDocTemplate(IDR_SHELL_TEXT, RUNTIME_CLASS(CShellTextDoc),
                                              frameClass ? frameClass : RUNTIME_CLASS(CMDIChildWnd),
                                              RUNTIME_CLASS(CShellTextView));
    // From here on the application owns the template; the returned pointer is only for use.
    app.AddDocTemplate(docTemplate);
    return docTemplate;
}

CShellMainFrame* ShellCreateMainFrame(CWinApp& app)
{
    auto* frame = new CShellMainFrame;
    if (!frame->LoadFrame(IDR_SHELL_MAIN))
        return nullptr; // the frame deleted itself
    // Set only after loading succeeded, so a failed frame never stays behind as the main window.
    app.m_pMainWnd = frame;
    return frame;
}

void ShellDestroyMainFrame(CWinApp& app, CFrameWnd* frame)
{
    // Cleared before the frame is destroyed, because destroying the application's main window
    // posts WM_QUIT.
    if (app.m_pMainWnd == frame)
        app.m_pMainWnd = nullptr;
    // GetNextDocTemplate and GetNextDoc advance the positions themselves. Clearing the modified
    // flags keeps closing from asking whether to save.
    for (POSITION t = app.GetFirstDocTemplatePosition(); t;)
    {
        CDocTemplate* docTemplate = app.GetNextDocTemplate(t);
        for (POSITION d = docTemplate->GetFirstDocPosition(); d;)
            docTemplate->GetNextDoc(d)->SetModifiedFlag(FALSE);
    }
    app.CloseAllDocuments(TRUE);
    if (frame && ::IsWindow(frame->m_hWnd))
        frame->DestroyWindow();
    MSG msg;
    // Handles what the closing windows left in the queue and drops any WM_QUIT, which would
    // otherwise end the next message loop on this thread at once.
    while (::PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE))
    {
        if (msg.message == WM_QUIT)
            continue;
        ::TranslateMessage(&msg);
        ::DispatchMessageW(&msg);
    }
}
