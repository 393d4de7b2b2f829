// CXTResizeDialog: the kit's resizable dialog, and the base of every resizable dialog of the
// program: the framework's resizable layout (anchors, size grip, the template's size as the
// smallest) in a dialog that follows the interface language like CLocDialog does: it is
// localised from its template's section of the current language pack when it initialises
// and again whenever it is sent WM_LOCALIZE_SELF (answered with 1).
//
// On request (AutoLoadPlacement) a top-level dialog also comes back where and as large as
// it was last closed: the placement is kept in a profile section of the application as the
// binary value "WindowPlacement" (a WINDOWPLACEMENT); a stored value of another size is
// ignored. Modal or modeless like any CDialog; user-interface thread only; nothing throws.
#pragma once

#include "framework/dialogs/ResizableLayout.h"

class CXTResizeDialog : public CResizableDialog
{
    DECLARE_DYNAMIC(CXTResizeDialog)
    DECLARE_MESSAGE_MAP()
public:
    CXTResizeDialog() = default;
    explicit CXTResizeDialog(UINT nIDTemplate, CWnd* pParentWnd = nullptr) : CResizableDialog(nIDTemplate, pParentWnd) {}

    // The framework's initialisation (data into the controls), then Localize.
    BOOL OnInitDialog() override;
    // Applies the template's section of the current pack; FALSE without a window or a pack.
    virtual BOOL Localize();

    // Restores the placement stored in the section now (call from OnInitDialog, after the
    // anchors) and stores it there when the dialog is destroyed.
    void AutoLoadPlacement(LPCTSTR lpszSection);

    static const wchar_t kPlacementEntry[]; // "WindowPlacement"

protected:
    LRESULT OnLocalizeSelf(WPARAM, LPARAM);
    void OnDestroy() override;

    BOOL LoadPlacement();
    BOOL SavePlacement();

private:
    CString m_strPlacementSection;
};
