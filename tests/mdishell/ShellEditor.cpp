#include "ShellEditor.h"

#include "ShellRes.h"
#include "editor/document/TextEditDoc.h"
#include "framework/docview/MDIFrame.h"
#include "framework/win/WndMsgMap.h"

IMPLEMENT_DYNCREATE(CShellEditView, CCrystalTextView)

BEGIN_MESSAGE_MAP(CShellEditView, CCrystalTextView)
    ON_WM_CREATE()
END_MESSAGE_MAP()

LOGFONTW CShellEditView::ShellFont()
{
    LOGFONTW lf{};
    lf.lfHeight = -13;
    lf.lfWeight = FW_NORMAL;
    lf.lfCharSet = DEFAULT_CHARSET;
    lf.lfPitchAndFamily = FIXED_PITCH | FF_MODERN;
    wcscpy_s(lf.lfFaceName, L"Courier New");
    return lf;
}

int CShellEditView::OnCreate(LPCREATESTRUCT lpcs)
{
    if (CCrystalTextView::OnCreate(lpcs) == -1)
        return -1;
    // Until settings are loaded from the registry: the default colours and font.
    m_colors = STextColors();
    SetFont(ShellFont());
    return 0;
}

CMultiDocTemplate* ShellAddEditorTemplate(CWinApp& app)
{
    auto* docTemplate = new CMultiDocTemplate(IDR_SHELL_EDIT, RUNTIME_CLASS(CTextEditDoc),
                                              RUNTIME_CLASS(CMDIChildWnd), RUNTIME_CLASS(CShellEditView));
    app.AddDocTemplate(docTemplate);
    return docTemplate;
}
