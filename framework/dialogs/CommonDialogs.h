// The system's common dialogs: file open/save (the classic explorer-style dialog with a hook,
// so derived classes can react to its notifications), font, colour, and folder picking.
// Each is created on the stack, shown by DoModal (IDOK or IDCANCEL) and read afterwards.
// The filter of the file dialog is given as "Text (*.txt)|*.txt|All (*.*)|*.*||".
// A buffer too small for a multiple selection ends the dialog with IDCANCEL and
// CommDlgExtendedError() == FNERR_BUFFERTOOSMALL. User-interface thread only.
#pragma once

#include "framework/dialogs/Dialog.h"

#include <commdlg.h>
#include <shlobj.h>
#include <vector>

class CCommonDialog : public CDialog
{
    DECLARE_DYNAMIC(CCommonDialog)
public:
    explicit CCommonDialog(CWnd* pParentWnd) : CDialog(0u, pParentWnd) {}

protected:
    // The owner of the dialog, as for modal dialogs.
    HWND OwnerWindow();
};

class CFileDialog : public CCommonDialog
{
    DECLARE_DYNAMIC(CFileDialog)
public:
    CFileDialog(BOOL bOpenFileDialog, LPCTSTR lpszDefExt = nullptr, LPCTSTR lpszFileName = nullptr,
                DWORD dwFlags = OFN_HIDEREADONLY | OFN_OVERWRITEPROMPT, LPCTSTR lpszFilter = nullptr,
                CWnd* pParentWnd = nullptr, DWORD dwSize = 0, BOOL bVistaStyle = TRUE);

    OPENFILENAMEW m_ofn{};
    INT_PTR DoModal() override;

    CString GetPathName() const;
    CString GetFileName() const;
    CString GetFileExt() const;
    CString GetFileTitle() const;
    CString GetFolderPath() const;
    BOOL GetReadOnlyPref() const { return (m_ofn.Flags & OFN_READONLY) != 0; }
    // Multiple selection: the chosen paths, one after the other.
    POSITION GetStartPosition() const;
    CString GetNextPathName(POSITION& pos) const;
    std::vector<CString> GetPathNames() const;
    // The control of the explorer dialog, while it is shown.
    void SetControlText(int nID, LPCTSTR lpsz);
    void HideControl(int nID);

protected:
    // Hook notifications of the explorer dialog.
    virtual void OnInitDone() {}
    virtual void OnFileNameChange() {}
    virtual void OnFolderChange() {}
    virtual void OnTypeChange() {}
    // FALSE accepts the name; TRUE keeps the dialog open.
    virtual BOOL OnFileNameOK() { return FALSE; }

    BOOL m_bOpenFileDialog;
    CString m_strFilter;      // '|' replaced by NUL
    CString m_strDefExt;
    std::vector<wchar_t> m_fileBuffer;
    wchar_t m_szFileTitle[MAX_PATH] = {};
    HWND m_hWndExplorer = nullptr; // the dialog's own window while it is open

private:
    static UINT_PTR CALLBACK HookProc(HWND hWnd, UINT message, WPARAM wParam, LPARAM lParam) noexcept;
};

// A font whose face is not installed gets the face the system draws in its place (a
// substitute, say), as the font dialog can show only installed faces.
void UseInstalledFace(LOGFONTW& font);

// The system's font dialog. With CF_INITTOLOGFONTSTRUCT it opens on the given font, a face
// that is not installed replaced by the one drawn for it (UseInstalledFace).
class CFontDialog : public CCommonDialog
{
    DECLARE_DYNAMIC(CFontDialog)
public:
    explicit CFontDialog(LPLOGFONTW lplfInitial = nullptr, DWORD dwFlags = CF_EFFECTS | CF_SCREENFONTS,
                         CDC* pdcPrinter = nullptr, CWnd* pParentWnd = nullptr);
    CHOOSEFONTW m_cf{};
    LOGFONTW m_lf{};
    INT_PTR DoModal() override;
    void GetCurrentFont(LPLOGFONTW lplf) const { *lplf = m_lf; }
    CString GetFaceName() const { return m_lf.lfFaceName; }
    int GetSize() const { return m_cf.iPointSize; } // tenths of a point
    COLORREF GetColor() const { return m_cf.rgbColors; }
    int GetWeight() const { return m_lf.lfWeight; }
    BOOL IsItalic() const { return m_lf.lfItalic; }
    BOOL IsBold() const { return m_lf.lfWeight >= FW_SEMIBOLD; }
};

class CColorDialog : public CCommonDialog
{
    DECLARE_DYNAMIC(CColorDialog)
public:
    explicit CColorDialog(COLORREF clrInit = 0, DWORD dwFlags = 0, CWnd* pParentWnd = nullptr);
    CHOOSECOLORW m_cc{};
    INT_PTR DoModal() override;
    COLORREF GetColor() const { return m_cc.rgbResult; }
    void SetCurrentColor(COLORREF clr) { m_cc.rgbResult = clr; }
    // The sixteen custom colours shared by every colour dialog of the program.
    static COLORREF* GetSavedCustomColors();
};

// The shell's folder browser: TRUE with the chosen file-system folder. An initial folder that
// does not exist is ignored. ulFlags are BIF_ flags (file-system folders only by default).
BOOL AfxBrowseForFolder(HWND hWndOwner, LPCTSTR lpszTitle, CString& rPath, LPCTSTR lpszInitialFolder = nullptr,
                        UINT ulFlags = BIF_RETURNONLYFSDIRS | BIF_NEWDIALOGSTYLE);
