// CAboutDlg: the About box (dialog 100): a white band with the program's icon, its name and
// version (from the version resource), the legal notice and the maker's lines. Until the
// HTML text control exists, the band's texts are plain statics drawn in bold on white.
// Modal, on the stack of the About command. User-interface thread only.
#pragma once

#include "core/LocDialogs.h"
#include "framework/base/Handle.h"
#include "framework/gdi/Gdi.h"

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
    CFont m_titleFont;
};
