/*
 * Connects the edit view to a syntax definition and to the shell's command-line switches. A new
 * view takes default colours and font in OnCreate, then picks its definition by file extension in
 * OnInitialUpdate; from there each colouring call hands that definition and the view's text source
 * to the shared line parser. The views keep plain pointers into one process-wide syntax list,
 * which therefore has to outlive them.
 */
#include "ShellEditor.h"

#include "ShellRes.h"
#include "editor/buffer/CrystalTextBuffer.h"
#include "editor/document/TextEditDoc.h"
#include "editor/syntax/SyntaxList.h"
#include "framework/docview/MDIFrame.h"
#include "framework/win/WndMsgMap.h"

#include <algorithm>
#include <cwchar>

IMPLEMENT_DYNCREATE(CShellEditView, CCrystalEditView)

BEGIN_MESSAGE_MAP(CShellEditView, CCrystalEditView)
    ON_WM_CREATE()
END_MESSAGE_MAP()

CShellEditView::CShellEditView() : m_syntaxSource(*this) {}

LOGFONTW CShellEditView::ShellFont()
{
    LOGFONTW lf{};
    // A negative height asks for the character height without internal leading: 13 pixels are
    // about 10 points at 96 dpi (13 * 72 / 96 = 9.75).
    lf.lfHeight = -13;
    lf.lfWeight = FW_NORMAL;
    lf.lfCharSet = DEFAULT_CHARSET;
    lf.lfPitchAndFamily = FIXED_PITCH | FF_MODERN;
    wcscpy_s(lf.lfFaceName, L"Courier New");
    return lf;
}

int CShellEditView::OnCreate(LPCREATESTRUCT lpcs)
{
    if (CCrystalEditView::OnCreate(lpcs) == -1)
        return -1;
    // Until settings are loaded from the registry: the default colours and font.
    m_colors = STextColors();
    SetFont(ShellFont());
    SetShowLineNumbers(TRUE);
    return 0;
}

void CShellEditView::OnInitialUpdate()
{
    CCrystalEditView::OnInitialUpdate();
    CDocument* doc = GetDocument();
    // The document is attached by now, so its path can choose the definition; without a document
    // the text stays plain.
    SetSyntax(doc ? ShellSyntaxList().FindByExtension(doc->GetPathName()) : nullptr);
}

void CShellEditView::SetSyntax(CSyntaxColoring* syntax)
{
    if (syntax == m_pSyntax)
        return;
    m_pSyntax = syntax;
    // Parse states rest on the definition: every line is parsed again.
    m_nParseStatesValid = 0;
    // The definition may be set before the window exists, when there is nothing to repaint.
    if (HasWindow())
        Invalidate(FALSE);
}

LineParseState CShellEditView::ColourRow(LineParseState state, int line, int row, SColourRun* runs, int* count)
{
    return CSyntaxColoring::ParseLine(m_pSyntax, state, line, row, runs, count, &m_syntaxSource);
}

LineParseState CShellEditView::ColourLine(LineParseState state, int line, SColourRun* runs, int* count)
{
    // The row of -1 stands for the line as a whole, where ColourRow passes one row's number.
    return CSyntaxColoring::ParseLine(m_pSyntax, state, line, -1, runs, count, &m_syntaxSource);
}

bool ShellApplyEditorSwitch(CShellEditView& view, const wchar_t* arg)
{
    CCrystalTextBuffer* buffer = view.GetTextBuffer();
    // Without a buffer the count is 0, so every range check below fails and the null pointer is
    // never used.
    const int lines = buffer ? buffer->GetLineCount() : 0;
    int line = 0;
    int digit = 0;
    if (swscanf_s(arg, L"/bookmark=%d", &line) == 1)
    {
        if (line >= 1 && line <= lines)
            buffer->ChangeLineFlags(line - 1, LineFlagBookmark, TRUE);
        // True means the switch was recognised, even when its line was out of range and nothing
        // changed.
        return true;
    }
    if (swscanf_s(arg, L"/numbered=%d:%d", &digit, &line) == 2)
    {
        if (digit >= 0 && digit <= 9 && line >= 1 && line <= lines)
            buffer->ChangeLineFlags(line - 1, LineFlagNumberedBookmark(digit), TRUE);
        return true;
    }
    int fromColumn = 0;
    int toLine = 0;
    int toColumn = 0;
    if (swscanf_s(arg, L"/select=%d:%d-%d:%d", &line, &fromColumn, &toLine, &toColumn) == 4)
    {
        if (line < 1 || line > lines || toLine < 1 || toLine > lines)
            return true;
        // Positions count from 0 with the column as x: "/select=2:5-3:1" gives from (4, 1) and to
        // (0, 2). A column of 0 or less becomes the first one.
        const CPoint from(std::max(0, fromColumn - 1), line - 1);
        const CPoint to(std::max(0, toColumn - 1), toLine - 1);
        view.SetSelectionAnchor(from);
        view.SetSelectionRange(from, to);
        view.SetCaretTextPos(to);
        view.ScrollIntoView(to);
        return true;
    }
    return false;
}

CSyntaxList& ShellSyntaxList()
{
    // Built on the first call and then shared by every view until the process ends.
    static CSyntaxList list;
    return list;
}

CMultiDocTemplate* ShellAddEditorTemplate(CWinApp& app)
{
    auto* docTemplate = new CMultiDocTemplate(IDR_SHELL_EDIT, RUNTIME_CLASS(CTextEditDoc),
                                              RUNTIME_CLASS(CMDIChildWnd), RUNTIME_CLASS(CShellEditView));
    app.AddDocTemplate(docTemplate);
    return docTemplate;
}
