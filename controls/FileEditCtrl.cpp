// The window side of CFileEditCtrl: options, the button in the frame, mouse and keys,
// browsing, dropped files and tooltips. The names (parsing, shortcuts) and the data
// exchange are in FileEditNames.cpp.
#include "controls/FileEditCtrl.h"

#include "controls/FECFileDialog.h"
#include "controls/FileEditText.h"
#include "controls/res/ControlsRes.h"

#include "core/DpiScaler.h"
#include "core/LocString.h"

#include "framework/gdi/Gdi.h"
#include "framework/win/WinApp.h"
#include "framework/win/WndMsgMap.h"

#include <shlobj.h>
#include <shlwapi.h>
#include <shellapi.h>

#include <algorithm>

IMPLEMENT_DYNAMIC(CFECFileDialog, CFileDialog)
IMPLEMENT_DYNAMIC(CFileEditCtrl, CEdit)

CFECFileDialog::CFECFileDialog(BOOL bOpenFileDialog, LPCTSTR lpszDefExt, LPCTSTR lpszFileName, DWORD dwFlags,
                               LPCTSTR lpszFilter, CWnd* pParentWnd)
    : CFileDialog(bOpenFileDialog, lpszDefExt, lpszFileName, dwFlags, lpszFilter, pParentWnd)
{
    // m_ofn points into this buffer, so code that resizes it again must also set lpstrFile and
    // nMaxFile again.
    m_fileBuffer.resize(kBufferChars, L'\0');
    m_ofn.lpstrFile = m_fileBuffer.data();
    m_ofn.nMaxFile = kBufferChars;
}

void CFECFileDialog::SetFileNameField(LPCWSTR lpszName)
{
    // The dialog reads its opening name from the same buffer that receives the result, so an empty
    // name also wipes an earlier choice. A name that is too long is cut and still terminated.
    lstrcpynW(m_fileBuffer.data(), lpszName ? lpszName : L"", static_cast<int>(m_fileBuffer.size()));
}

BEGIN_MESSAGE_MAP(CFileEditCtrl, CEdit)
    ON_WM_NCCALCSIZE()
    ON_WM_NCHITTEST()
    ON_WM_NCPAINT()
    ON_WM_NCLBUTTONDOWN()
    ON_WM_NCLBUTTONDBLCLK()
    ON_WM_MOUSEMOVE()
    ON_WM_LBUTTONUP()
    ON_WM_KEYDOWN()
    ON_WM_SETFOCUS()
    ON_WM_ENABLE()
    ON_WM_SIZE()
    ON_WM_DROPFILES()
END_MESSAGE_MAP()

namespace
{
// The two tool ids by which OnNotify tells which tip is being asked for.
constexpr UINT_PTR kButtonTool = 1;
constexpr UINT_PTR kClientTool = 2;

// The small icon number 1 of the Windows folder's explorer.exe; null when there is none.
HICON LoadButtonIcon()
{
    wchar_t folder[MAX_PATH] = {};
    const UINT length = ::GetWindowsDirectoryW(folder, MAX_PATH);
    // A result of MAX_PATH or more is the size needed, not a path that was written.
    if (length == 0 || length >= MAX_PATH)
        return nullptr;
    CString path(folder);
    // The folder ends in a backslash only when it is a drive's root, so one is added in the usual
    // case.
    if (path.Right(1) != L"\\")
        path += L"\\";
    path += L"explorer.exe";
    HICON small = nullptr;
    if (::ExtractIconExW(path, 1, nullptr, &small, 1) == 0)
        return nullptr;
    return small;
}
}

CFileEditCtrl::CFileEditCtrl(BOOL bAutoDelete) : m_bAutoDelete(bAutoDelete), m_buttonIcon(LoadButtonIcon())
{
}

CFileEditCtrl::~CFileEditCtrl()
{
    m_names.clear();
    m_pBrowseInfo.reset();
    m_pFileDialog.reset();
    if (m_toolTip.m_hWnd)
        m_toolTip.DestroyWindow();
}

BOOL CFileEditCtrl::Create(DWORD dwOptions, DWORD dwExStyle, LPCTSTR lpszWindowName, DWORD dwStyle, const RECT& rect,
                           CWnd* pParentWnd, UINT nID)
{
    // PreSubclassWindow runs inside CreateEx and reads this flag; it must be down again
    // afterwards, so that a later subclassing sets up autocompletion itself.
    m_bCreating = TRUE;
    const BOOL created = CWnd::CreateEx(dwExStyle, L"EDIT", lpszWindowName, dwStyle, rect, pParentWnd, nID);
    m_bCreating = FALSE;
    if (!created)
        return FALSE;
    ::SHAutoComplete(m_hWnd, SHACF_FILESYSTEM);
    if (!SetOptions(dwOptions))
    {
        // With m_bAutoDelete, destroying the window ends in PostNcDestroy and deletes this object,
        // so no member may be touched from here on.
        DestroyWindow();
        return FALSE;
    }
    if (pParentWnd && pParentWnd->m_hWnd)
        SendMessage(WM_SETFONT, ::SendMessageW(pParentWnd->m_hWnd, WM_GETFONT, 0, 0), TRUE);
    return TRUE;
}

void CFileEditCtrl::PreSubclassWindow()
{
    CEdit::PreSubclassWindow();
    // A window being created gets its autocompletion in Create, once the edit box exists.
    if (!m_bCreating)
        ::SHAutoComplete(m_hWnd, SHACF_FILESYSTEM);
}

void CFileEditCtrl::PostNcDestroy()
{
    CEdit::PostNcDestroy();
    // Must stay the last step, as the object no longer exists after it.
    if (m_bAutoDelete)
        delete this;
}

// Needs exactly one of FEC_FOLDER and FEC_FILE; with both or neither it returns FALSE and keeps
// the former options and browser. Changing the mode destroys the other mode's browser together
// with whatever callers had set in it, while a call in the same mode keeps the existing one.
BOOL CFileEditCtrl::SetOptions(DWORD dwOptions)
{
    m_bTextChanged = TRUE;
    if (dwOptions & FEC_FOLDER)
    {
        if (dwOptions & FEC_FILE)
            return FALSE;
        if (!m_pBrowseInfo)
        {
            m_pFileDialog.reset();
            m_pBrowseInfo = std::make_unique<BROWSEINFOW>();
            *m_pBrowseInfo = BROWSEINFOW{};
            m_pBrowseInfo->hwndOwner = m_hWnd;
            m_pBrowseInfo->lpfn = &CFileEditCtrl::FolderBrowseCallback;
            m_pBrowseInfo->lParam = reinterpret_cast<LPARAM>(this);
            m_pBrowseInfo->ulFlags = BIF_RETURNONLYFSDIRS | BIF_NEWDIALOGSTYLE;
        }
        // Set again on each call, because m_hWnd may differ from what it was when the structure
        // was made.
        m_pBrowseInfo->hwndOwner = m_hWnd;
    }
    else if (dwOptions & FEC_FILE)
    {
        if (!m_pFileDialog)
        {
            // The kind of dialog and its filter are settled here, when the dialog is made. Later
            // calls in file mode change just the two flags below and the owner.
            const BOOL saveAs = (dwOptions & FEC_SAVEAS) != 0;
            DWORD flags = OFN_FILEMUSTEXIST | OFN_NOCHANGEDIR | OFN_HIDEREADONLY;
            if (saveAs)
                flags |= OFN_OVERWRITEPROMPT;
            const CString filter = m_strFilter.IsEmpty() ? CString(LoadStringById(IDS_FEC_DEFAULT_FILTER)) : m_strFilter;
            m_pFileDialog = std::make_unique<CFECFileDialog>(!saveAs, nullptr, nullptr, flags, filter, this);
            m_pBrowseInfo.reset();
        }
        OPENFILENAMEW& ofn = m_pFileDialog->m_ofn;
        if (dwOptions & FEC_MULTIPLE)
            ofn.Flags |= OFN_ALLOWMULTISELECT;
        else
            ofn.Flags &= ~static_cast<DWORD>(OFN_ALLOWMULTISELECT);
        if (dwOptions & FEC_NODEREFERENCELINKS)
            ofn.Flags |= OFN_NODEREFERENCELINKS;
        else
            ofn.Flags &= ~static_cast<DWORD>(OFN_NODEREFERENCELINKS);
        ofn.hwndOwner = m_hWnd;
    }
    else
    {
        return FALSE;
    }

    const int side = static_cast<int>(dwOptions & FEC_BUTTONLEFT);
    if (side != m_nButtonSide)
    {
        // Stored before RecomputeFrame, which sends WM_NCCALCSIZE at once and so makes
        // OnNcCalcSize read the new side.
        m_nButtonSide = side;
        RecomputeFrame();
    }
    m_dwOptions = dwOptions;
    return TRUE;
}

DWORD CFileEditCtrl::GetOptions() const
{
    // Callers can change the dialog's flags directly, so multiple selection and link handling are
    // read back from the dialog rather than from m_dwOptions.
    DWORD options = m_dwOptions;
    if (m_pFileDialog)
    {
        const DWORD flags = m_pFileDialog->m_ofn.Flags;
        options &= ~(FEC_MULTIPLE | FEC_NODEREFERENCELINKS);
        if (flags & OFN_ALLOWMULTISELECT)
            options |= FEC_MULTIPLE;
        if (flags & OFN_NODEREFERENCELINKS)
            options |= FEC_NODEREFERENCELINKS;
    }
    return options;
}

void CFileEditCtrl::RecomputeFrame()
{
    // SWP_FRAMECHANGED makes Windows send WM_NCCALCSIZE although position and size stay; that is
    // how m_rcButton is brought up to date.
    if (m_hWnd)
        ::SetWindowPos(m_hWnd, nullptr, 0, 0, 0, 0,
                       SWP_FRAMECHANGED | SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
}

// --- the button in the frame

void CFileEditCtrl::OnNcCalcSize(BOOL bCalcValidRects, NCCALCSIZE_PARAMS* lpncsp)
{
    // The new window rectangle, before the default processing turns it into the client's.
    const CRect window(lpncsp->rgrc[0]);
    CEdit::OnNcCalcSize(bCalcValidRects, lpncsp);
    RECT& client = lpncsp->rgrc[0];
    const int height = client.bottom - client.top;
    // The button's size follows the height of the client area. With a height of 20 and a right
    // edge at 200, size is 16: the client area then ends at 179 and the button runs from 180 to
    // 200. On the left it takes exactly 16 and touches the text area.
    const int size = height * 8 / 10;
    CRect button(client);
    if (m_nButtonSide == static_cast<int>(FEC_BUTTONLEFT))
    {
        client.left += size;
        button.right = client.left;
    }
    else
    {
        client.right -= size + 5;
        button.left = client.right + 1;
    }
    // Window coordinates: measured from the window's own top-left corner.
    button.OffsetRect(-window.left, -window.top);
    // PtInRect finds no point in a rectangle whose edges are swapped, so the edges are put in
    // order before IsOnButton uses them.
    button.NormalizeRect();
    m_rcButton = button;
}

LRESULT CFileEditCtrl::OnNcHitTest(CPoint point)
{
    LRESULT hit = CEdit::OnNcHitTest(point);
    // The strip cut out of the client area belongs to no part the default test knows. Calling it a
    // border makes clicks there arrive as the non-client button messages handled below.
    if (hit == HTNOWHERE && IsOnButton(point))
        hit = HTBORDER;
    return hit;
}

BOOL CFileEditCtrl::IsOnButton(CPoint screenPoint) const
{
    RECT window{};
    ::GetWindowRect(m_hWnd, &window);
    // m_rcButton is measured from the window's corner, hence the shift from screen coordinates;
    // mouse handlers that get client coordinates convert them to screen ones first.
    const POINT inWindow{screenPoint.x - window.left, screenPoint.y - window.top};
    return ::PtInRect(&m_rcButton, inWindow);
}

void CFileEditCtrl::OnNcPaint()
{
    CEdit::OnNcPaint();
    PaintButton(m_nButtonState);
}

void CFileEditCtrl::OnEnable(BOOL bEnable)
{
    CEdit::OnEnable(bEnable);
    // An enabled button starts raised; passing m_nButtonState instead would repeat the 2 left from
    // the disabled time.
    PaintButton(bEnable ? 0 : 2);
}

// Draws the button and remembers its state: 0 raised, 1 pressed, 2 disabled. A disabled window
// forces 2 whatever the caller asks for, and m_nButtonState records the state really drawn.
void CFileEditCtrl::PaintButton(int nState)
{
    if (!m_hWnd)
        return;
    if (GetStyle() & WS_DISABLED)
        nState = 2;
    // A window DC reaches the frame and has its origin at the window's corner, the same origin as
    // m_rcButton.
    CWindowDC dc(this);
    HDC hDC = dc.m_hDC;
    CGdiHandle brush(::CreateSolidBrush(::GetSysColor(COLOR_BTNFACE)));
    // Locals are destroyed in reverse order, so brushSel goes before the brush it selected; keep
    // the selection declared after its handle.
    CSelectObject brushSel(hDC, brush.Get());
    CRect rc(m_rcButton);
    if (nState == 1)
    {
        CGdiHandle pen(::CreatePen(PS_SOLID, 1, ::GetSysColor(COLOR_BTNSHADOW)));
        CSelectObject penSel(hDC, pen.Get());
        ::Rectangle(hDC, rc.left, rc.top, rc.right, rc.bottom);
        PaintButtonFace(hDC, ::GetSysColor(COLOR_BTNTEXT), 1);
    }
    else
    {
        {
            CGdiHandle pen(::CreatePen(PS_SOLID, 1, ::GetSysColor(COLOR_BTNFACE)));
            CSelectObject penSel(hDC, pen.Get());
            ::Rectangle(hDC, rc.left, rc.top, rc.right, rc.bottom);
        }
        ::DrawEdge(hDC, &rc, EDGE_RAISED, BF_RECT);
        if (nState == 2)
        {
            // A highlight one pixel down and right, then the grey face over it, gives the engraved
            // look of a disabled control. With an icon both calls draw the same picture, since
            // colour and shift are not used for it.
            PaintButtonFace(hDC, ::GetSysColor(COLOR_3DHILIGHT), 1);
            PaintButtonFace(hDC, ::GetSysColor(COLOR_GRAYTEXT), 0);
        }
        else
        {
            PaintButtonFace(hDC, ::GetSysColor(COLOR_BTNTEXT), 0);
        }
    }
    m_nButtonState = nState;
}

void CFileEditCtrl::PaintButtonFace(HDC hDC, COLORREF color, int nShift)
{
    const CRect& rc = m_rcButton;
    const int width = rc.Width();
    const int height = rc.Height();
    if (m_buttonIcon)
    {
        const CDpiScaler scaler(m_hWnd);
        // The icon is at most 16 units scaled for the window's DPI, and smaller where the button
        // leaves less room.
        const int most = scaler.Scale(16, FALSE);
        const int w = std::min(width - 3, most);
        const int h = std::min(height - 3, most);
        ::DrawIconEx(hDC, rc.left + width / 2 - w / 2, height / 2 - w / 2 + 2, m_buttonIcon.Get(), w, h, 0, nullptr,
                     DI_NORMAL);
        return;
    }
    // Three dots stand for the missing icon. For a width of 20, step is 5, adjust 1 and dot 2, so
    // they start 4, 9 and 14 pixels from the left edge and leave 4 free on both sides.
    const int step = width / 4;
    const int adjust = width % 4 == 0 ? 1 : 0;
    const int dot = width / 10;
    const int x = rc.left + width / 2 - step - adjust + nShift;
    const int y = height / 2 - dot / 2 + 1 + nShift;
    // Below a width of 20 a dot would be less than two pixels wide, too small for an ellipse, so
    // single pixels are set.
    if (dot < 2)
    {
        for (int i = 0; i < 3; ++i)
            ::SetPixel(hDC, x + i * step, y, color);
        return;
    }
    CGdiHandle pen(::CreatePen(PS_SOLID, 1, color));
    CGdiHandle brush(::CreateSolidBrush(color));
    CSelectObject penSel(hDC, pen.Get());
    CSelectObject brushSel(hDC, brush.Get());
    for (int i = 0; i < 3; ++i)
        ::Ellipse(hDC, x + i * step, y, x + i * step + dot, y + dot);
}

// --- mouse and keys

void CFileEditCtrl::PressButton()
{
    SetFocus();
    // The button lies outside the client area. With the capture, moves and the release still
    // arrive as client mouse messages, so OnMouseMove and OnLButtonUp can follow the press
    // wherever the pointer goes.
    SetCapture();
    m_bButtonCaptured = TRUE;
    PaintButton(1);
}

void CFileEditCtrl::OnNcLButtonDown(UINT nHitTest, CPoint point)
{
    CEdit::OnNcLButtonDown(nHitTest, point);
    if (IsOnButton(point))
        PressButton();
}

void CFileEditCtrl::OnNcLButtonDblClk(UINT nHitTest, CPoint point)
{
    // The second press of a fast pair arrives as a double click; treating it as a press keeps the
    // button responding to each click.
    if (IsOnButton(point))
        PressButton();
    else
        CEdit::OnNcLButtonDblClk(nHitTest, point);
}

void CFileEditCtrl::OnMouseMove(UINT nFlags, CPoint point)
{
    CEdit::OnMouseMove(nFlags, point);
    if (!m_bButtonCaptured)
        return;
    CPoint screen(point);
    ClientToScreen(&screen);
    // While the button is held, it rises when the pointer leaves it and sinks again when the
    // pointer comes back; repainting happens on a change alone.
    const int state = IsOnButton(screen) ? 1 : 0;
    if (m_nButtonState != state)
        PaintButton(state);
}

void CFileEditCtrl::OnLButtonUp(UINT nFlags, CPoint point)
{
    CEdit::OnLButtonUp(nFlags, point);
    if (!m_bButtonCaptured)
        return;
    ::ReleaseCapture();
    // Cleared before Browse, which may run a modal dialog; mouse messages arriving meanwhile must
    // not count as part of this press.
    m_bButtonCaptured = FALSE;
    if (m_nButtonState != 0)
        PaintButton(0);
    CPoint screen(point);
    ClientToScreen(&screen);
    // Letting go away from the button cancels the click.
    if (IsOnButton(screen))
        Browse();
}

void CFileEditCtrl::OnKeyDown(UINT nChar, UINT nRepCnt, UINT nFlags)
{
    // Ctrl with the period or the keypad's decimal key works as the button does, and the key is
    // not passed on to the edit box.
    if ((nChar == VK_OEM_PERIOD || nChar == VK_DECIMAL) && ::GetKeyState(VK_CONTROL) < 0)
    {
        Browse();
        return;
    }
    CEdit::OnKeyDown(nChar, nRepCnt, nFlags);
}

void CFileEditCtrl::OnSetFocus(CWnd* pOldWnd)
{
    CEdit::OnSetFocus(pOldWnd);
    SendMessage(EM_SETSEL, 0, -1);
    SendMessage(EM_SCROLLCARET);
}

LRESULT CFileEditCtrl::WindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    // Text set by program is caught here, typed text through EN_CHANGE in OnChildNotify. Both are
    // needed: a multiline edit sends no EN_CHANGE for WM_SETTEXT.
    if (message == WM_SETTEXT)
        m_bTextChanged = TRUE;
    return CEdit::WindowProc(message, wParam, lParam);
}

BOOL CFileEditCtrl::OnChildNotify(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* pResult)
{
    if (message == WM_COMMAND && HIWORD(wParam) == EN_CHANGE)
        m_bTextChanged = TRUE; // the parent still receives the notification
    return CEdit::OnChildNotify(message, wParam, lParam, pResult);
}

void CFileEditCtrl::OnSize(UINT nType, int cx, int cy)
{
    CEdit::OnSize(nType, cx, cy);
    // Must come before the tool rectangles, which are worked out from the m_rcButton it renews.
    RecomputeFrame();
    if (m_toolTip.m_hWnd)
        UpdateToolRects();
}

// --- browsing

void CFileEditCtrl::SendNotify(UINT code, LRESULT* pResult)
{
    FileEditNotify notify{};
    notify.hdr.hwndFrom = m_hWnd;
    notify.hdr.idFrom = static_cast<UINT_PTR>(::GetDlgCtrlID(m_hWnd));
    notify.hdr.code = code;
    // The structure lives on the stack, which is enough because SendMessage returns after the
    // parent has handled it; the parent must not keep the pointer.
    notify.pFEC = this;
    const LRESULT result = ::SendMessageW(::GetParent(m_hWnd), WM_NOTIFY, notify.hdr.idFrom,
                                          reinterpret_cast<LPARAM>(&notify));
    if (pResult)
        *pResult = result;
}

// Asks the parent first, and a nonzero answer to FEC_NM_PREBROWSE stops everything. m_dwOptions is
// read after that, so the handler may still change the options. FEC_NM_POSTBROWSE follows when
// something was chosen, with the new text already in the box. Without a parent the browsing runs
// unannounced.
void CFileEditCtrl::Browse()
{
    const BOOL hasParent = ::IsWindow(::GetParent(m_hWnd));
    if (hasParent)
    {
        LRESULT veto = 0;
        SendNotify(FEC_NM_PREBROWSE, &veto);
        if (veto)
            return;
    }
    BOOL chosen = FALSE;
    if (m_dwOptions & FEC_FOLDER)
        chosen = ChooseFolder();
    else if (m_dwOptions & FEC_FILE)
        chosen = ChooseFiles();
    if (chosen && hasParent)
        SendNotify(FEC_NM_POSTBROWSE, nullptr);
}

int CALLBACK CFileEditCtrl::FolderBrowseCallback(HWND hWnd, UINT message, LPARAM, LPARAM lpData) noexcept
{
    try
    {
        // The selection can be set once the dialog is initialised; other messages need no answer.
        // lpData is the control that SetOptions stored in lParam.
        if (message != BFFM_INITIALIZED)
            return 0;
        auto* self = reinterpret_cast<CFileEditCtrl*>(lpData);
        POSITION pos = self->GetFirstNamePos();
        if (!pos)
            return 0;
        CString name = self->GetNextName(pos);
        if (name.Left(2) == L"\\\\")
            return 0; // network names are not looked up
        // "C:\Data\" becomes "C:\Data", but a root such as "C:\" with its three characters keeps
        // the backslash, without which it would not name the root.
        if (name.GetLength() != 3 && name.Right(1) == L"\\")
            name = name.Left(name.GetLength() - 1);
        ::SendMessageW(hWnd, BFFM_SETSELECTIONW, TRUE, reinterpret_cast<LPARAM>(static_cast<LPCWSTR>(name)));
    }
    catch (...)
    {
        AfxReportHandlerException();
    }
    return 0;
}

BOOL CFileEditCtrl::ChooseFolder()
{
    BOOL chosen = FALSE;
    m_pBrowseInfo->hwndOwner = m_hWnd;
    if (PIDLIST_ABSOLUTE item = ::SHBrowseForFolderW(m_pBrowseInfo.get()))
    {
        // A long buffer: a chosen folder is never cut to another path.
        std::vector<wchar_t> path(FileEditText::kLongestPath, L'\0');
        // An item without a place in the file system gives no path, and the box then keeps its
        // text.
        if (::SHGetPathFromIDListEx(item, path.data(), static_cast<DWORD>(path.size()), GPFIDL_DEFAULT) && path[0])
        {
            CString text(path.data());
            if ((m_dwOptions & FEC_TRAILINGSLASH) && text.Right(1) != L"\\")
                text += L"\\";
            SetWindowText(text);
            chosen = TRUE;
        }
        ::CoTaskMemFree(item);
    }
    SetFocus();
    return chosen;
}

BOOL CFileEditCtrl::ChooseFiles()
{
    CFECFileDialog& dialog = *m_pFileDialog;
    CString initialFolder;
    // A start folder set by the caller is respected, and then the name field is left alone too.
    const BOOL ownInitialFolder = dialog.m_ofn.lpstrInitialDir == nullptr;
    if (ownInitialFolder)
    {
        POSITION pos = GetFirstNamePos();
        const CString first = pos ? GetNextName(pos) : CString();
        const DWORD attributes = first.IsEmpty() ? INVALID_FILE_ATTRIBUTES : ::GetFileAttributesW(first);
        // An existing file is proposed by its name. Otherwise the field is emptied, because the
        // buffer may still hold the previous result.
        if (attributes != INVALID_FILE_ATTRIBUTES && !(attributes & FILE_ATTRIBUTE_DIRECTORY))
            dialog.SetFileNameField(FileEditText::FileNamePart(first));
        else
            dialog.SetFileNameField(L"");
        initialFolder = FindExistingFolder(first);
        // Lends the dialog a pointer into the local string, which must live until DoModal returns.
        // It is taken back afterwards, so that no dangling pointer stays and the next call does
        // not mistake it for the caller's own folder.
        dialog.m_ofn.lpstrInitialDir = initialFolder;
    }
    const INT_PTR result = dialog.DoModal();
    if (ownInitialFolder)
        dialog.m_ofn.lpstrInitialDir = nullptr;
    BOOL chosen = FALSE;
    if (result == IDOK)
    {
        const std::vector<CString> paths = dialog.GetPathNames();
        if (!paths.empty())
        {
            CString text = paths.front();
            const CString joiner = FileEditText::Joiner();
            for (size_t i = 1; i < paths.size(); ++i)
                text += joiner + FileEditText::FileNamePart(paths[i]);
            SetWindowText(text);
            chosen = TRUE;
        }
    }
    SetFocus();
    return chosen;
}

// Cuts the path at its last backslash until an existing folder remains, and returns that with a
// closing backslash. For D:\a\b\x.txt with only D:\a present it tries the file, D:\a\b and D:\a,
// and returns D:\a\. Each cut shortens the string, so the loop ends; with nothing left to cut the
// result is empty.
CString CFileEditCtrl::FindExistingFolder(const CString& path)
{
    CString folder(path);
    for (;;)
    {
        const DWORD attributes = folder.IsEmpty() ? INVALID_FILE_ATTRIBUTES : ::GetFileAttributesW(folder);
        if (attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY))
        {
            if (folder.Right(1) != L"\\")
                folder += L"\\";
            return folder;
        }
        const int slash = folder.ReverseFind(L'\\');
        if (slash <= 0)
            return CString();
        folder = folder.Left(slash);
    }
}

// --- dropped files

void CFileEditCtrl::OnDropFiles(HDROP hDropInfo)
{
    const UINT count = ::DragQueryFileW(hDropInfo, 0xFFFFFFFF, nullptr, 0);
    const BOOL fileMode = (m_dwOptions & FEC_FILE) != 0;
    // Folder mode and single-file mode take the first dropped name and ignore the rest.
    const UINT taken = (!fileMode || !(m_dwOptions & FEC_MULTIPLE)) ? std::min<UINT>(count, 1) : count;
    CString text;
    int folderLength = 0;
    const CString joiner = FileEditText::Joiner();
    for (UINT i = 0; i < taken; ++i)
    {
        // Asked for its length first: a long name is read whole.
        const UINT length = ::DragQueryFileW(hDropInfo, i, nullptr, 0);
        // The length asked for leaves out the terminating NUL, hence one character more.
        std::vector<wchar_t> buffer(length + 1, L'\0');
        ::DragQueryFileW(hDropInfo, i, buffer.data(), length + 1);
        CString path(buffer.data());
        if (fileMode && !(m_dwOptions & FEC_NODEREFERENCELINKS) && FileEditText::IsShortcutName(path))
            ResolveShortcut(path);
        if (i == 0)
        {
            // Measured after a shortcut has been resolved. text begins with this first path, so
            // its first folderLength characters serve below as the folder to compare with; later
            // names under it lose that part, names from elsewhere stay whole.
            folderLength = FileEditText::FolderPart(path).GetLength();
        }
        else
        {
            if (folderLength > 0 && path.Left(folderLength) == text.Left(folderLength))
                path = path.Mid(folderLength);
            text += joiner;
        }
        text += path;
    }
    ::DragFinish(hDropInfo);
    SetWindowText(text);
    SetFocus();
}

// --- tooltips

BOOL CFileEditCtrl::PreTranslateMessage(MSG* pMsg)
{
    if (m_dwOptions & (FEC_BUTTONTIP | FEC_CLIENTTIP))
    {
        // The tooltip window is made when the first message passes with a tip option set; if that
        // fails, the next message tries again.
        EnsureToolTip();
        if (m_toolTip.m_hWnd)
            m_toolTip.RelayEvent(pMsg);
    }
    return CEdit::PreTranslateMessage(pMsg);
}

void CFileEditCtrl::EnsureToolTip()
{
    if (m_toolTip.m_hWnd || !m_hWnd)
        return;
    if (!m_toolTip.Create(this, 0))
        return;
    m_toolTip.Activate(TRUE);
    m_toolTip.SendMessage(WM_SETFONT, SendMessage(WM_GETFONT), FALSE);
    CRect client;
    GetClientRect(&client);
    // The texts are asked for through OnNotify when a tip is about to show, so a changed
    // m_strClientTip needs no update here. The client rectangle is provisional for the button
    // until UpdateToolRects sets the real one.
    m_toolTip.AddToolString(this, LPSTR_TEXTCALLBACKW, &client, kButtonTool);
    m_toolTip.AddToolString(this, LPSTR_TEXTCALLBACKW, &client, kClientTool);
    UpdateToolRects();
}

void CFileEditCtrl::UpdateToolRects()
{
    RECT window{};
    ::GetWindowRect(m_hWnd, &window);
    POINT origin{0, 0};
    ::ClientToScreen(m_hWnd, &origin);
    CRect button(m_rcButton);
    // Tools are placed in client coordinates, m_rcButton in window ones. With the window at 100
    // and its client area starting at 102 on the screen, the shift is -2, and a button edge at 180
    // becomes 178.
    button.OffsetRect(window.left - origin.x, window.top - origin.y);
    m_toolTip.SetToolRect(this, kButtonTool, &button);
    CRect client;
    GetClientRect(&client);
    m_toolTip.SetToolRect(this, kClientTool, &client);
}

BOOL CFileEditCtrl::OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* pResult)
{
    auto* header = reinterpret_cast<NMHDR*>(lParam);
    // Requests from other tooltips go on to the base class. One from the control's own is answered
    // here even when its option is off; it then gets no text.
    if (m_toolTip.m_hWnd && header->hwndFrom == m_toolTip.m_hWnd && header->code == TTN_NEEDTEXTW)
    {
        auto* info = reinterpret_cast<NMTTDISPINFOW*>(lParam);
        if (header->idFrom == kButtonTool && (m_dwOptions & FEC_BUTTONTIP))
        {
            // The resource id itself: the tip is read from the program's own strings.
            info->lpszText = MAKEINTRESOURCEW(IDS_FEC_BROWSE);
            info->hinst = AfxGetResourceHandle();
        }
        else if (header->idFrom == kClientTool && (m_dwOptions & FEC_CLIENTTIP))
        {
            // The tooltip is handed the member's own characters, not a copy, so the string has to
            // outlast this call.
            info->lpszText = const_cast<LPWSTR>(static_cast<LPCWSTR>(m_strClientTip));
            info->hinst = nullptr;
        }
        if (pResult)
            *pResult = 0;
        return TRUE;
    }
    return CEdit::OnNotify(wParam, lParam, pResult);
}
