// CFileEditCtrl: an edit box for file or folder names with a browse button painted into its
// own frame (at the right end, or at the left with FEC_BUTTONLEFT). The button, Ctrl+period
// and Ctrl+keypad-decimal open the system file dialog (file mode) or folder browser (folder
// mode); names may also be typed (with the shell's file-system autocompletion) or dropped
// when the window accepts files. GetFirstNamePos/GetNextName parse the text into absolute
// names: several names split at ";" (FEC_MULTIPLE), each made absolute against the folder
// of the first, shortcuts (".lnk") replaced by their target, wildcards expanded on request.
//
// Names are only text: the control never starts or opens anything a name names. The one
// file it reads is a shortcut, loaded read-only and asked for its stored path (no search,
// no window, no network). Names keep their whole length; a name the system cannot make
// absolute stays as typed, so validation reports it missing.
//
// Made on the stack or as a member of a dialog (DDX_FileEditCtrl attaches it), or, by the
// string form of DDX_FileEditCtrl, on the heap with auto-delete: it deletes itself after
// its window is destroyed. The parent receives WM_NOTIFY with a FileEditNotify (code
// FEC_NM_PREBROWSE before browsing, a nonzero answer cancels; FEC_NM_POSTBROWSE after a
// successful browse). User-interface thread only.
#pragma once

#include "core/LocControls.h"

#include "framework/base/Handle.h"
#include "framework/controls/Controls.h"

#include <memory>
#include <vector>

class CDataExchange;
class CFECFileDialog;
struct _browseinfoW;

// FileEditOption bits.
constexpr DWORD FEC_FILE = 0x001;           // the button opens the file dialog
constexpr DWORD FEC_MULTIPLE = 0x002;       // several names (file mode)
constexpr DWORD FEC_FOLDER = 0x004;         // the button opens the folder browser
constexpr DWORD FEC_TRAILINGSLASH = 0x008;  // folder names end with a backslash
constexpr DWORD FEC_BUTTONLEFT = 0x010;     // the button stands at the left end
constexpr DWORD FEC_BUTTONTIP = 0x020;      // tooltip "Browse" on the button
constexpr DWORD FEC_CLIENTTIP = 0x040;      // tooltip on the text area (the client tip text)
constexpr DWORD FEC_WILDCARDS = 0x080;      // "*" and "?" stand for the matching files
constexpr DWORD FEC_NODEREFERENCELINKS = 0x100; // shortcuts stay shortcuts
constexpr DWORD FEC_SAVEAS = 0x200;         // the file dialog is a Save As dialog

// Notification codes of FileEditNotify.
constexpr UINT FEC_NM_PREBROWSE = 1;
constexpr UINT FEC_NM_POSTBROWSE = 2;

class CFileEditCtrl;

struct FileEditNotify
{
    NMHDR hdr;
    CFileEditCtrl* pFEC;
};

class CFileEditCtrl : public CEdit
{
    DECLARE_DYNAMIC(CFileEditCtrl)
    DECLARE_MESSAGE_MAP()
public:
    explicit CFileEditCtrl(BOOL bAutoDelete = FALSE);
    ~CFileEditCtrl() override;

    virtual BOOL Create(DWORD dwOptions, DWORD dwExStyle, LPCTSTR lpszWindowName, DWORD dwStyle, const RECT& rect,
                        CWnd* pParentWnd, UINT nID);

    // FALSE for both or neither of FEC_FILE and FEC_FOLDER.
    [[nodiscard]] BOOL SetOptions(DWORD dwOptions);
    DWORD GetOptions() const;
    // The file dialog's filter ("Text (*.txt)|*.txt||"); used when the dialog is next made.
    void SetFilter(LPCTSTR lpszFilter) { m_strFilter = lpszFilter ? lpszFilter : L""; }
    void SetClientTipText(LPCTSTR lpszText) { m_strClientTip = lpszText ? lpszText : L""; }

    // Parses the text when it changed; 1 when there is a name, else 0.
    POSITION GetFirstNamePos();
    // The name at pos, absolute; pos moves on, 0 after the last. An index outside the names
    // throws CInvalidArgException.
    CString GetNextName(POSITION& pos) const;

    // Runs the browse of the mode (notifications included).
    void Browse();
    // The file dialog (file mode only; null otherwise), for callers that set more of it.
    CFECFileDialog* GetFileDialog() const { return m_pFileDialog.get(); }

    // The button in window coordinates, and the state last painted (0 up, 1 pressed,
    // 2 disabled).
    CRect GetButtonRect() const { return m_rcButton; }
    int GetButtonState() const { return m_nButtonState; }
    BOOL IsOnButton(CPoint screenPoint) const;
    // The tooltip's window once made (the first relayed message makes it), else null.
    HWND GetToolTipWindow() const { return m_toolTip.m_hWnd; }

    // A shortcut's stored target (no search); FALSE leaves path as it was.
    static BOOL ResolveShortcut(CString& path);
    // The longest leading folder of path that exists, with a trailing backslash; empty when none.
    static CString FindExistingFolder(const CString& path);

    BOOL PreTranslateMessage(MSG* pMsg) override;

protected:
    void PreSubclassWindow() override;
    void PostNcDestroy() override;
    BOOL OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* pResult) override;
    BOOL OnChildNotify(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* pResult) override;
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

    void OnNcCalcSize(BOOL bCalcValidRects, NCCALCSIZE_PARAMS* lpncsp) override;
    LRESULT OnNcHitTest(CPoint point) override;
    void OnNcPaint() override;
    void OnNcLButtonDown(UINT nHitTest, CPoint point) override;
    void OnNcLButtonDblClk(UINT nHitTest, CPoint point) override;
    void OnMouseMove(UINT nFlags, CPoint point) override;
    void OnLButtonUp(UINT nFlags, CPoint point) override;
    void OnKeyDown(UINT nChar, UINT nRepCnt, UINT nFlags) override;
    void OnSetFocus(CWnd* pOldWnd) override;
    void OnEnable(BOOL bEnable) override;
    void OnSize(UINT nType, int cx, int cy) override;
    void OnDropFiles(HDROP hDropInfo) override;

    virtual BOOL ChooseFolder();
    virtual BOOL ChooseFiles();
    void PaintButton(int nState);
    void PaintButtonFace(HDC hDC, COLORREF color, int nShift);

private:
    void ParseText();
    void AddNamePattern(const CString& pattern);
    void AddName(CString name);
    void PressButton();
    void RecomputeFrame();
    void UpdateToolRects();
    void EnsureToolTip();
    void SendNotify(UINT code, LRESULT* pResult);
    static int CALLBACK FolderBrowseCallback(HWND hWnd, UINT message, LPARAM lParam, LPARAM lpData) noexcept;

    BOOL m_bAutoDelete;
    BOOL m_bCreating = FALSE;
    int m_nButtonSide = -1;
    BOOL m_bButtonCaptured = FALSE;
    BOOL m_bTextChanged = TRUE;
    DWORD m_dwOptions = 0;
    std::vector<CString> m_names;
    int m_nButtonState = 0;
    std::unique_ptr<_browseinfoW> m_pBrowseInfo;
    std::unique_ptr<CFECFileDialog> m_pFileDialog;
    CRect m_rcButton;
    CString m_strClientTip;
    CString m_strCommonFolder;
    CLocToolTipCtrl m_toolTip;
    CIconHandle m_buttonIcon;
    CString m_strFilter;
};

// Attaches control to the dialog item nIDC (first time), applies options and filter; when
// saving, parses the names. A failure throws CNotSupportedException.
void DDX_FileEditCtrl(CDataExchange* pDX, int nIDC, CFileEditCtrl& rControl, DWORD dwOptions,
                      LPCTSTR lpszFilter = nullptr);
// Exchanges the first name with a string; loading makes the item an auto-deleting
// CFileEditCtrl (single name) unless it already is one.
void DDX_FileEditCtrl(CDataExchange* pDX, int nIDC, CString& rValue, DWORD dwOptions, LPCTSTR lpszFilter = nullptr);
// When saving: the names must exist and be files (file mode) or folders (folder mode); the
// first one that is not is reported and the exchange fails with the control's text selected.
void DDV_FileEditCtrl(CDataExchange* pDX, int nIDC);
