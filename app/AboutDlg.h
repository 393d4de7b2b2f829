// CAboutDlg: the About box (dialog 100): a white HTML band with the program's icon and, in
// large bold type, its name and version (from the version resource), the legal notice, the
// maker's line and a link to the home page. Modal, on the stack of the About command.
// User-interface thread only.
#pragma once

#include "core/LocDialogs.h"
#include "framework/base/Handle.h"
#include "htmltext/XHTMLStatic.h"

class CAboutDlg : public CLocDialog
{
    DECLARE_MESSAGE_MAP()
public:
    explicit CAboutDlg(CWnd* parent = nullptr);

protected:
    BOOL OnInitDialog() override;
    HBRUSH OnCtlColor(CDC* pDC, CWnd* pWnd, UINT nCtlColor) override;

private:
    CGdiHandle m_whiteBrush;
    CXHTMLStatic m_title;
    CXHTMLStatic m_band;
    CXHTMLStatic m_link;
};
