/*
 * Wraps the system's file, font, colour and folder dialogs. Each dialog class prepares the
 * system's structure in its constructor, and DoModal adds the owner window and runs the dialog,
 * after which the answer is read from that same structure or the members it points to. Since the
 * structures point into their own object, it must stay in place while they are in use. The file
 * dialog also installs a hook that turns the system's notifications into virtual-style handler
 * calls, and its path getters parse the returned buffer afresh on each call.
 */
#include "framework/dialogs/CommonDialogs.h"

#include "framework/base/Handle.h"
#include "framework/base/Resources.h"
#include "framework/gdi/Gdi.h"
#include "framework/res/FrameworkRes.h"
#include "framework/win/WinApp.h"

#include <shlwapi.h>

IMPLEMENT_DYNAMIC(CCommonDialog, CDialog)
IMPLEMENT_DYNAMIC(CFileDialog, CCommonDialog)
IMPLEMENT_DYNAMIC(CFontDialog, CCommonDialog)
IMPLEMENT_DYNAMIC(CColorDialog, CCommonDialog)

namespace
{
// Frees an item list of the shell with the shell's allocator.
struct PidlOwner
{
    // A null list, as after a cancelled dialog, is accepted and frees nothing.
    explicit PidlOwner(PIDLIST_ABSOLUTE p) : pidl(p) {}
    ~PidlOwner()
    {
        if (pidl)
            ::CoTaskMemFree(pidl);
    }
    // A copy would free the same list twice.
    PidlOwner(const PidlOwner&) = delete;
    PidlOwner& operator=(const PidlOwner&) = delete;
    PIDLIST_ABSOLUTE pidl;
};
}

// The three DoModal methods fetch their owner here right before opening the system's dialog.
HWND CCommonDialog::OwnerWindow()
{
    return PreModal();
}

// --- file dialog

CFileDialog::CFileDialog(BOOL bOpenFileDialog, LPCTSTR lpszDefExt, LPCTSTR lpszFileName, DWORD dwFlags,
                         LPCTSTR lpszFilter, CWnd* pParentWnd, DWORD dwSize, BOOL)
    : CCommonDialog(pParentWnd), m_bOpenFileDialog(bOpenFileDialog)
{
    // The zero fill keeps the buffer terminated, and an empty first character tells the system
    // there is no initial name.
    m_fileBuffer.assign(MAX_PATH, L'\0');
    if (lpszFileName)
        lstrcpynW(m_fileBuffer.data(), lpszFileName, MAX_PATH);
    m_ofn.lStructSize = dwSize ? dwSize : sizeof(m_ofn);
    m_ofn.lpstrFile = m_fileBuffer.data();
    m_ofn.nMaxFile = static_cast<DWORD>(m_fileBuffer.size());
    m_ofn.lpstrFileTitle = m_szFileTitle;
    m_ofn.nMaxFileTitle = MAX_PATH;
    m_ofn.Flags = dwFlags | OFN_ENABLEHOOK | OFN_EXPLORER | OFN_ENABLESIZING;
    m_ofn.hInstance = AfxGetResourceHandle();
    m_ofn.lpfnHook = &CFileDialog::HookProc;
    // The hook is a static function; this pointer is how it finds the object again.
    m_ofn.lCustData = reinterpret_cast<LPARAM>(this);
    if (lpszDefExt)
    {
        // The structure keeps only a pointer, so the text is copied into a member that lives as
        // long as the object.
        m_strDefExt = lpszDefExt;
        m_ofn.lpstrDefExt = m_strDefExt;
    }
    if (lpszFilter)
    {
        // "a|b|c|d||" -> "a\0b\0c\0d\0\0"
        m_strFilter = lpszFilter;
        // Ensures the list ends in two separators whether or not the caller closed it: "a|b"
        // becomes "a|b|", then "a|b||", and finally "a\0b\0\0". The system needs the double null
        // to find the end.
        if (m_strFilter.Right(1) != L"|")
            m_strFilter += L"|";
        m_strFilter += L"|";
        m_strFilter.Replace(L'|', L'\0');
        m_ofn.lpstrFilter = m_strFilter;
    }
}

UINT_PTR CALLBACK CFileDialog::HookProc(HWND hWnd, UINT message, WPARAM, LPARAM lParam) noexcept
{
    try
    {
        if (message == WM_INITDIALOG)
        {
            // Only this message carries the structure, so the object is stored in the window for
            // all later ones.
            auto* ofn = reinterpret_cast<OPENFILENAMEW*>(lParam);
            ::SetWindowLongPtrW(hWnd, GWLP_USERDATA, static_cast<LONG_PTR>(ofn->lCustData));
            return TRUE;
        }
        auto* self = reinterpret_cast<CFileDialog*>(::GetWindowLongPtrW(hWnd, GWLP_USERDATA));
        // Messages arriving before WM_INITDIALOG find no object and get the default handling.
        if (!self || message != WM_NOTIFY)
            return FALSE;
        auto* notify = reinterpret_cast<OFNOTIFYW*>(lParam);
        // The hook receives a child window of the dialog; the CDM_ messages of SetControlText and
        // HideControl must go to the parent.
        self->m_hWndExplorer = ::GetParent(hWnd);
        switch (notify->hdr.code)
        {
        case CDN_INITDONE: self->OnInitDone(); break;
        case CDN_SELCHANGE: self->OnFileNameChange(); break;
        case CDN_FOLDERCHANGE: self->OnFolderChange(); break;
        case CDN_TYPECHANGE: self->OnTypeChange(); break;
        case CDN_FILEOK:
        {
            // Nonzero keeps the dialog open. The system wants it both in DWLP_MSGRESULT and as the
            // return value.
            BOOL keepOpen = self->OnFileNameOK();
            ::SetWindowLongPtrW(hWnd, DWLP_MSGRESULT, keepOpen);
            return keepOpen;
        }
        default: break;
        }
    }
    catch (...)
    {
        // An exception must not pass through the system's calling code, so it is reported here and
        // shown by DoModal once the dialog has closed.
        AfxReportHandlerException();
    }
    return FALSE;
}

INT_PTR CFileDialog::DoModal()
{
    m_ofn.hwndOwner = OwnerWindow();
    if (m_ofn.Flags & OFN_ALLOWMULTISELECT)
        m_fileBuffer.resize(std::max<size_t>(m_fileBuffer.size(), m_ofn.nMaxFile));
    // The buffer may have been replaced by a derived class (a larger one for multi-select).
    BOOL ok = m_bOpenFileDialog ? ::GetOpenFileNameW(&m_ofn) : ::GetSaveFileNameW(&m_ofn);
    // The window is gone, so SetControlText and HideControl do nothing from here on.
    m_hWndExplorer = nullptr;
    AfxShowPendingReports(); // a failure in the hook, now that the system's dialog is gone
    // A cancelled dialog and a failed call both give IDCANCEL.
    return ok ? IDOK : IDCANCEL;
}

CString CFileDialog::GetPathName() const
{
    if (!(m_ofn.Flags & OFN_ALLOWMULTISELECT))
        return m_ofn.lpstrFile;
    // Explorer-style multiple selection: "folder\0name1\0name2\0\0" or one full path.
    const wchar_t* first = m_ofn.lpstrFile;
    const wchar_t* second = first + wcslen(first) + 1;
    // An empty second string means one file was picked and the first string is its full path.
    if (!*second)
        return first;
    CString path(first);
    if (path.Right(1) != L"\\")
        path += L"\\";
    // With several files only the first is returned: "C:\dir\0a.txt\0b.txt\0\0" gives
    // "C:\dir\a.txt". GetPathNames gives them all.
    return path + second;
}

CString CFileDialog::GetFileName() const
{
    CString path = GetPathName();
    int slash = path.ReverseFind(L'\\');
    return slash >= 0 ? path.Mid(slash + 1) : path;
}

CString CFileDialog::GetFileExt() const
{
    CString name = GetFileName();
    int dot = name.ReverseFind(L'.');
    // The extension comes without its dot and from the last one only: "a.tar.gz" gives "gz", and
    // GetFileTitle gives "a.tar".
    return dot >= 0 ? name.Mid(dot + 1) : CString();
}

CString CFileDialog::GetFileTitle() const
{
    CString name = GetFileName();
    int dot = name.ReverseFind(L'.');
    return dot >= 0 ? name.Left(dot) : name;
}

CString CFileDialog::GetFolderPath() const
{
    CString path = GetPathName();
    int slash = path.ReverseFind(L'\\');
    return slash >= 0 ? path.Left(slash) : CString();
}

std::vector<CString> CFileDialog::GetPathNames() const
{
    std::vector<CString> paths;
    const wchar_t* first = m_ofn.lpstrFile;
    if (!first || !*first)
        return paths;
    const wchar_t* next = first + wcslen(first) + 1;
    if (!(m_ofn.Flags & OFN_ALLOWMULTISELECT) || !*next)
    {
        paths.push_back(first);
        return paths;
    }
    CString folder(first);
    if (folder.Right(1) != L"\\")
        folder += L"\\";
    // Each step skips a name and its terminator; the empty string after the last name ends the
    // loop.
    for (; *next; next += wcslen(next) + 1)
        paths.push_back(folder + next);
    return paths;
}

POSITION CFileDialog::GetStartPosition() const
{
    // Positions count the selected paths from 1 (nullptr ends the walk).
    return GetPathNames().empty() ? nullptr : reinterpret_cast<POSITION>(static_cast<UINT_PTR>(1));
}

CString CFileDialog::GetNextPathName(POSITION& pos) const
{
    std::vector<CString> paths = GetPathNames();
    size_t index = static_cast<size_t>(reinterpret_cast<UINT_PTR>(pos));
    // A null or outdated position yields an empty text and ends the walk.
    if (index == 0 || index > paths.size())
    {
        pos = nullptr;
        return CString();
    }
    // With two paths, position 1 returns the first and becomes 2; position 2 returns the second
    // and becomes null.
    pos = index < paths.size() ? reinterpret_cast<POSITION>(static_cast<UINT_PTR>(index + 1)) : nullptr;
    return paths[index - 1];
}

void CFileDialog::SetControlText(int nID, LPCTSTR lpsz)
{
    if (m_hWndExplorer)
        ::SendMessageW(m_hWndExplorer, CDM_SETCONTROLTEXT, nID, reinterpret_cast<LPARAM>(lpsz));
}

void CFileDialog::HideControl(int nID)
{
    if (m_hWndExplorer)
        ::SendMessageW(m_hWndExplorer, CDM_HIDECONTROL, nID, 0);
}

// --- font dialog

namespace
{
int CALLBACK NoteFace(const LOGFONTW*, const TEXTMETRICW*, DWORD, LPARAM lParam)
{
    *reinterpret_cast<bool*>(lParam) = true;
    // Being called at all proves the face exists, so 0 stops the enumeration.
    return 0;
}
}

// Replaces the face name by the one the system really draws with, if the named face is not
// installed. The other fields stay, and on any failure the font is left unchanged.
void UseInstalledFace(LOGFONTW& font)
{
    if (!font.lfFaceName[0])
        return;
    CClientDCHandle screen(nullptr);
    if (!screen.Get())
        return;
    LOGFONTW query{};
    // Looks for the face in every character set, so a font is not missed for lacking a particular
    // one.
    query.lfCharSet = DEFAULT_CHARSET;
    lstrcpynW(query.lfFaceName, font.lfFaceName, LF_FACESIZE);
    bool installed = false;
    ::EnumFontFamiliesExW(screen.Get(), &query, NoteFace, reinterpret_cast<LPARAM>(&installed), 0);
    if (installed)
        return;
    // The system draws another face for it: that one is what the user sees.
    CGdiHandle made(::CreateFontIndirectW(&font));
    if (!made)
        return;
    // GetTextFaceW reports on the font selected into the device context. Declared after the font,
    // this object is destroyed first, as a font must not be deleted while selected.
    CSelectObject select(screen.Get(), made.Get());
    WCHAR face[LF_FACESIZE] = L"";
    if (::GetTextFaceW(screen.Get(), LF_FACESIZE, face) > 0 && face[0])
        lstrcpynW(font.lfFaceName, face, LF_FACESIZE);
}

CFontDialog::CFontDialog(LPLOGFONTW lplfInitial, DWORD dwFlags, CDC* pdcPrinter, CWnd* pParentWnd)
    : CCommonDialog(pParentWnd)
{
    m_cf.lStructSize = sizeof(m_cf);
    // The dialog reads its initial font from m_lf and writes the user's choice back there.
    m_cf.lpLogFont = &m_lf;
    m_cf.Flags = dwFlags;
    if (lplfInitial)
    {
        m_lf = *lplfInitial;
        // Without this flag the system ignores the initial font, and DoModal skips the face check.
        m_cf.Flags |= CF_INITTOLOGFONTSTRUCT;
    }
    if (pdcPrinter)
    {
        m_cf.hDC = pdcPrinter->m_hDC;
        m_cf.Flags |= CF_PRINTERFONTS;
    }
}

INT_PTR CFontDialog::DoModal()
{
    // The dialog finds its initial face by name among the installed ones; a face that is
    // not installed would make it open on the first face of its list and its first size.
    if (m_cf.Flags & CF_INITTOLOGFONTSTRUCT)
        UseInstalledFace(m_lf);
    m_cf.hwndOwner = OwnerWindow();
    return ::ChooseFontW(&m_cf) ? IDOK : IDCANCEL;
}

// --- colour dialog

COLORREF* CColorDialog::GetSavedCustomColors()
{
    // One array shared by all colour dialogs: the system writes the user's custom colours back
    // into it, so they last until the process ends.
    static COLORREF colors[16] = {
        RGB(255, 255, 255), RGB(255, 255, 255), RGB(255, 255, 255), RGB(255, 255, 255),
        RGB(255, 255, 255), RGB(255, 255, 255), RGB(255, 255, 255), RGB(255, 255, 255),
        RGB(255, 255, 255), RGB(255, 255, 255), RGB(255, 255, 255), RGB(255, 255, 255),
        RGB(255, 255, 255), RGB(255, 255, 255), RGB(255, 255, 255), RGB(255, 255, 255)};
    return colors;
}

CColorDialog::CColorDialog(COLORREF clrInit, DWORD dwFlags, CWnd* pParentWnd) : CCommonDialog(pParentWnd)
{
    m_cc.lStructSize = sizeof(m_cc);
    m_cc.lpCustColors = GetSavedCustomColors();
    // CC_RGBINIT makes the dialog start on rgbResult, the same field that receives the chosen
    // colour.
    m_cc.Flags = dwFlags | CC_RGBINIT;
    m_cc.rgbResult = clrInit;
}

INT_PTR CColorDialog::DoModal()
{
    m_cc.hwndOwner = OwnerWindow();
    return ::ChooseColorW(&m_cc) ? IDOK : IDCANCEL;
}

// --- folders

namespace
{
int CALLBACK BrowseCallback(HWND hWnd, UINT message, LPARAM, LPARAM lpData) noexcept
{
    // The selection can be set only once the dialog exists. TRUE says that lpData is a path, not
    // an item list.
    if (message == BFFM_INITIALIZED && lpData)
        ::SendMessageW(hWnd, BFFM_SETSELECTIONW, TRUE, lpData);
    return 0;
}
}

BOOL AfxBrowseForFolder(HWND hWndOwner, LPCTSTR lpszTitle, CString& rPath, LPCTSTR lpszInitialFolder, UINT ulFlags)
{
    BROWSEINFOW bi{};
    wchar_t display[MAX_PATH] = {};
    bi.hwndOwner = hWndOwner;
    bi.pszDisplayName = display;
    bi.lpszTitle = lpszTitle && *lpszTitle ? lpszTitle : nullptr;
    bi.ulFlags = ulFlags;
    // A missing or nonexistent start folder just leaves the dialog at its default place.
    if (lpszInitialFolder && *lpszInitialFolder && ::PathIsDirectoryW(lpszInitialFolder))
    {
        bi.lpfn = &BrowseCallback;
        bi.lParam = reinterpret_cast<LPARAM>(lpszInitialFolder);
    }
    PidlOwner chosen(::SHBrowseForFolderW(&bi));
    if (!chosen.pidl)
        return FALSE;
    wchar_t path[MAX_PATH] = {};
    // Fails for items that are no file system folder; the caller sees FALSE as with a cancel, and
    // rPath is unchanged in both cases.
    if (!::SHGetPathFromIDListW(chosen.pidl, path))
        return FALSE;
    rPath = path;
    return TRUE;
}
