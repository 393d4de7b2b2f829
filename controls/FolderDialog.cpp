/*
 * Shows the shell's folder browser and keeps the chosen folder as a path. The constructors only
 * store title, root and parent; DoModal turns the root into an item-id list, runs the browser and
 * converts the choice back to text. The browser hands the object to the callback, which selects
 * the initial folder, so that folder must be set before DoModal. Failures return IDCANCEL just as
 * a cancelled dialog does, and m_strFolderPath changes only on IDOK.
 */
#include "controls/FolderDialog.h"

#include "core/LocString.h"

#include "framework/ole/ComPointer.h"
#include "framework/win/Wnd.h"

#include <shlobj.h>

CFolderDialog::CFolderDialog(UINT nIDTitle, LPCTSTR lpszRootFolder, CWnd* pParent)
    : m_strRootFolder(lpszRootFolder ? lpszRootFolder : L""), m_pParent(pParent)
{
    CLocString title;
    title.LoadString(nIDTitle);
    m_strTitle = title;
}

CFolderDialog::CFolderDialog(LPCTSTR lpszTitle, LPCTSTR lpszRootFolder, CWnd* pParent)
    : m_strRootFolder(lpszRootFolder ? lpszRootFolder : L""), m_strTitle(lpszTitle ? lpszTitle : L""), m_pParent(pParent)
{
}

CFolderDialog::~CFolderDialog() = default;

namespace
{
// An item-id list freed through the shell's allocator.
class CShellItemList
{
public:
    // The allocator is borrowed, not referenced, so it must outlive the list. DoModal declares it
    // first, and it is therefore released last.
    explicit CShellItemList(IMalloc* pMalloc) : m_pMalloc(pMalloc) {}
    ~CShellItemList()
    {
        if (m_pidl)
            m_pMalloc->Free(m_pidl);
    }
    // A copy would free the same list twice.
    CShellItemList(const CShellItemList&) = delete;
    CShellItemList& operator=(const CShellItemList&) = delete;
    // Writes past the destructor's bookkeeping: a list already held would leak, so pass it only
    // while empty.
    LPITEMIDLIST* Out() { return &m_pidl; }
    LPITEMIDLIST Get() const { return m_pidl; }
    void Reset(LPITEMIDLIST pidl)
    {
        if (m_pidl)
            m_pMalloc->Free(m_pidl);
        m_pidl = pidl;
    }

private:
    IMalloc* m_pMalloc;
    LPITEMIDLIST m_pidl = nullptr;
};
}

INT_PTR CFolderDialog::DoModal()
{
    CComPointer<IMalloc> malloc;
    if (FAILED(::SHGetMalloc(malloc.Receive())) || !malloc)
        return IDCANCEL;

    BROWSEINFOW info{};
    CShellItemList root(malloc.Get());
    // With no root folder pidlRoot stays null, and the browser starts from the desktop.
    if (!m_strRootFolder.IsEmpty())
    {
        CComPointer<IShellFolder> desktop;
        if (FAILED(::SHGetDesktopFolder(desktop.Receive())) || !desktop)
            return IDCANCEL;
        wchar_t text[MAX_PATH] = {};
        lstrcpynW(text, m_strRootFolder, MAX_PATH);
        ULONG eaten = 0;
        if (FAILED(desktop->ParseDisplayName(nullptr, nullptr, text, &eaten, root.Out(), nullptr)) || !root.Get())
            return IDCANCEL;
        // Still owned by root, which lives until DoModal returns and so outlasts the browser.
        info.pidlRoot = root.Get();
    }
    info.hwndOwner = m_pParent ? m_pParent->GetSafeHwnd() : nullptr;
    wchar_t display[MAX_PATH] = {};
    info.pszDisplayName = display;
    info.lpszTitle = m_strTitle.IsEmpty() ? nullptr : m_strTitle.GetString();
    info.ulFlags = BIF_RETURNONLYFSDIRS | BIF_STATUSTEXT | BIF_RETURNFSANCESTORS | BIF_NEWDIALOGSTYLE;
    info.lpfn = &CFolderDialog::BrowseCallbackProc;
    info.lParam = reinterpret_cast<LPARAM>(this);

    CShellItemList chosen(malloc.Get());
    chosen.Reset(::SHBrowseForFolderW(&info));
    if (!chosen.Get())
        return IDCANCEL;
    wchar_t path[MAX_PATH] = {};
    if (!::SHGetPathFromIDListW(chosen.Get(), path))
        return IDCANCEL;
    m_strFolderPath = path;
    return IDOK;
}

int CALLBACK CFolderDialog::BrowseCallbackProc(HWND hWnd, UINT message, LPARAM, LPARAM lpData) noexcept
{
    auto* self = reinterpret_cast<CFolderDialog*>(lpData);
    // The selection can be set only once the dialog exists, hence on BFFM_INITIALIZED. TRUE says
    // that the last argument is a path string, not an item-id list.
    if (message == BFFM_INITIALIZED && self && !self->m_strInitialFolder.IsEmpty())
        ::SendMessageW(hWnd, BFFM_SETSELECTIONW, TRUE, reinterpret_cast<LPARAM>(self->m_strInitialFolder.GetString()));
    return 0;
}
