// The names of CFileEditCtrl: parsing its text, wildcards, shortcuts, and the dialog data
// exchange and validation.
#include "controls/FileEditCtrl.h"

#include "controls/FileEditText.h"
#include "controls/res/ControlsRes.h"

#include "core/LocString.h"

#include "framework/base/FileFind.h"
#include "framework/dialogs/DataExchange.h"
#include "framework/ole/ComPointer.h"

#include <objbase.h>
#include <shlobj.h>

#include <cwctype>
#include <vector>

namespace FileEditText
{
wchar_t Separator()
{
    // Only the first character of the separator string splits names. An empty string falls back to
    // ";", because text[0] needs at least one character.
    const CString text = LoadStringById(IDS_FEC_SEPARATOR);
    return text.IsEmpty() ? L';' : text[0];
}

CString Joiner()
{
    return CString(LoadStringById(IDS_FEC_SEPARATOR)) + L" ";
}

namespace
{
// The length of drive and folder: up to the last backslash or slash, or past "X:".
int FolderLength(const CString& name)
{
    // Scanning from the end finds the last separator: "C:\dir\a.txt" gives 7, so the folder is
    // "C:\dir\". With no separator, "C:a.txt" gives 2 and "a.txt" gives 0. FolderPart and
    // FileNamePart cut at the same length, so joined they give the name back unchanged.
    for (int i = name.GetLength() - 1; i >= 0; --i)
    {
        if (name[i] == L'\\' || name[i] == L'/')
            return i + 1;
    }
    return name.GetLength() >= 2 && name[1] == L':' ? 2 : 0;
}
}

CString FolderPart(const CString& name)
{
    return name.Left(FolderLength(name));
}

CString FileNamePart(const CString& name)
{
    return name.Mid(FolderLength(name));
}

bool IsAbsoluteName(const CString& name)
{
    // "C:a.txt" counts too: it names its own drive, so no common folder may be put before it.
    // FullPath completes it from that drive's current folder.
    return (name.GetLength() >= 2 && name[1] == L':') || name.Left(2) == L"\\\\";
}

bool IsShortcutName(const CString& name)
{
    return name.GetLength() >= 4 && name.Right(4).CompareNoCase(L".lnk") == 0;
}

bool HasWildcards(const CString& name)
{
    return name.FindOneOf(L"*?") >= 0;
}

CString FullPath(const CString& name)
{
    if (name.IsEmpty())
        return name;
    // With no buffer the call returns the size needed, terminating zero included; on success the
    // second call returns the length without it. A relative name depends on the current folder,
    // which may change between the calls, so a length that no longer fits also returns the name as
    // given.
    const DWORD needed = ::GetFullPathNameW(name, 0, nullptr, nullptr);
    if (needed == 0 || needed > static_cast<DWORD>(kLongestPath))
        return name;
    std::vector<wchar_t> buffer(needed + 1, L'\0');
    const DWORD length = ::GetFullPathNameW(name, static_cast<DWORD>(buffer.size()), buffer.data(), nullptr);
    if (length == 0 || length >= buffer.size())
        return name;
    return CString(buffer.data(), static_cast<int>(length));
}
}

using namespace FileEditText;

namespace
{
POSITION ToPosition(size_t value)
{
    // A position is the index plus one, so that the first name (index 0) differs from null, which
    // means the end.
    return reinterpret_cast<POSITION>(static_cast<INT_PTR>(value));
}

// Skips separators and white space from i.
int SkipToName(const CString& text, int i, wchar_t separator)
{
    // Runs of separators count as one, so empty names vanish: in "a; ;b" the skip after "a" lands
    // on "b".
    while (i < text.GetLength() && (text[i] == separator || std::iswspace(text[i])))
        ++i;
    return i;
}

// The name from i to the next separator, white space at its end removed; i moves past it.
CString TakeName(const CString& text, int& i, wchar_t separator)
{
    const int start = i;
    // Stops on the separator itself, which the next SkipToName steps over. White space inside a
    // name survives: "a b.txt ;c" gives "a b.txt".
    while (i < text.GetLength() && text[i] != separator)
        ++i;
    CString name = text.Mid(start, i - start);
    name.TrimRight();
    return name;
}

// Folder names as the options ask: a trailing backslash, or none except on a drive root.
CString ShapeFolderName(CString name, DWORD options)
{
    if (options & FEC_TRAILINGSLASH)
    {
        if (name.Right(1) != L"\\")
            name += L"\\";
    }
    else if (name.GetLength() != 3 && name.Right(1) == L"\\")
    {
        name = name.Left(name.GetLength() - 1);
    }
    return name;
}
}

POSITION CFileEditCtrl::GetFirstNamePos()
{
    // The parsed names are kept until the text changes. Without a window there is no text to read,
    // so the flag stays set and the parse waits. A parse rebuilds m_names, so positions taken
    // before it must not be used afterwards.
    if (m_bTextChanged && m_hWnd)
    {
        ParseText();
        m_bTextChanged = FALSE;
    }
    return m_names.empty() ? nullptr : ToPosition(1);
}

void CFileEditCtrl::ParseText()
{
    const wchar_t separator = Separator();
    // Both are cleared before the early return, so that blank text leaves no names from the
    // previous parse.
    m_strCommonFolder.Empty();
    m_names.clear();
    const CString text = GetWindowText();
    int i = SkipToName(text, 0, separator);
    if (i >= text.GetLength())
        return;
    const CString first = TakeName(text, i, separator);
    if (m_dwOptions & FEC_FOLDER)
    {
        // Folder mode takes the first name only and leaves the common folder empty, so AddName has
        // nothing to cut off and stores the name whole.
        AddName(ShapeFolderName(FullPath(first), m_dwOptions));
        return;
    }
    // Must be set before the first AddNamePattern, since that method and AddName both read it.
    // "C:\dir\a.txt; b.txt" gives the common folder "C:\dir\" and the names "a.txt" and "b.txt";
    // GetNextName later returns the second as "C:\dir\b.txt".
    m_strCommonFolder = FolderPart(first);
    AddNamePattern(FileNamePart(first));
    if (!(m_dwOptions & FEC_MULTIPLE))
        return;
    for (;;)
    {
        i = SkipToName(text, i, separator);
        if (i >= text.GetLength())
            break;
        const CString name = TakeName(text, i, separator);
        if (!name.IsEmpty())
            AddNamePattern(name);
    }
}

void CFileEditCtrl::AddNamePattern(const CString& pattern)
{
    // Without FEC_WILDCARDS a pattern is stored as typed, like a plain name. With it, a pattern
    // that matches no file adds nothing, so the list may end up empty though there is text.
    if (!(m_dwOptions & FEC_WILDCARDS) || !HasWildcards(pattern))
    {
        AddName(pattern);
        return;
    }
    // Only the files of the one folder the pattern names; never its subfolders.
    const CString search = FullPath(IsAbsoluteName(pattern) ? pattern : m_strCommonFolder + pattern);
    CFileFind finder;
    BOOL more = finder.FindFile(search);
    while (more)
    {
        // FindNextFile makes the next match current and tells whether another follows. The match
        // must therefore be handled even when more has just become false, or the last file would
        // be lost.
        more = finder.FindNextFile();
        const DWORD attributes = finder.GetAttributes();
        if (attributes == INVALID_FILE_ATTRIBUTES || (attributes & FILE_ATTRIBUTE_DIRECTORY))
            continue;
        AddName(finder.GetFilePath());
        // A single-name control takes the first matching file; folders skipped above do not count.
        if (!(m_dwOptions & FEC_MULTIPLE))
            break;
    }
}

void CFileEditCtrl::AddName(CString name)
{
    if (!(m_dwOptions & FEC_NODEREFERENCELINKS) && IsShortcutName(name))
    {
        // The shortcut is read where it lies: in the folder of the first name.
        CString path = FullPath(IsAbsoluteName(name) ? name : m_strCommonFolder + name);
        if (ResolveShortcut(path))
            name = path;
    }
    // Names in the common folder are stored without it, and GetNextName puts it back. The
    // comparison is case-sensitive; an absolute name that differs only in case simply stays whole,
    // which GetNextName accepts as well. A shortcut target in another folder stays whole too.
    if (!m_strCommonFolder.IsEmpty() && name.Left(m_strCommonFolder.GetLength()) == m_strCommonFolder)
        name = name.Mid(m_strCommonFolder.GetLength());
    m_names.push_back(name);
}

CString CFileEditCtrl::GetNextName(POSITION& pos) const
{
    const INT_PTR index = reinterpret_cast<INT_PTR>(pos) - 1;
    if (index < 0 || static_cast<size_t>(index) >= m_names.size())
        AfxThrowInvalidArgException();
    CString name = m_names[static_cast<size_t>(index)];
    if (!IsAbsoluteName(name))
        name = m_strCommonFolder + name;
    name = FullPath(name);
    // A name can still be a shortcut here, for example when the target stored by AddName is itself
    // one. The result can be ignored, because a failure leaves name unchanged.
    if ((m_dwOptions & FEC_FILE) && !(m_dwOptions & FEC_NODEREFERENCELINKS) && IsShortcutName(name))
        ResolveShortcut(name);
    // With two names, position 1 returns index 0 and becomes 2; position 2 returns index 1 and
    // becomes null. It moves last, so an exception above leaves it where it was.
    pos = static_cast<size_t>(index) + 1 < m_names.size() ? ToPosition(static_cast<size_t>(index) + 2) : nullptr;
    return name;
}

BOOL CFileEditCtrl::ResolveShortcut(CString& path)
{
    // S_FALSE, for a thread that already has COM, is also a success and must be balanced below. A
    // failure, such as a thread in another apartment mode, must not be.
    const HRESULT init = ::CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED);
    BOOL resolved = FALSE;
    {
        // The inner block releases both interfaces before CoUninitialize runs.
        CComPointer<IShellLinkW> link;
        CComPointer<IPersistFile> file;
        if (SUCCEEDED(::CoCreateInstance(CLSID_ShellLink, nullptr, CLSCTX_INPROC_SERVER, IID_IShellLinkW,
                                         reinterpret_cast<void**>(link.Receive())))
            && SUCCEEDED(link->QueryInterface(IID_IPersistFile, reinterpret_cast<void**>(file.Receive())))
            && SUCCEEDED(file->Load(path, STGM_READ)))
        {
            // The stored path only: no Resolve, so nothing is searched, shown or asked of
            // the network. A target without a file-system path leaves the name as it was.
            std::vector<wchar_t> target(kLongestPath, L'\0');
            if (SUCCEEDED(link->GetPath(target.data(), kLongestPath, nullptr, 0)) && target[0])
            {
                path = target.data();
                resolved = TRUE;
            }
        }
    }
    if (SUCCEEDED(init))
        ::CoUninitialize();
    return resolved;
}

// --- dialog data exchange

namespace
{
CFileEditCtrl* FileEditOf(CDataExchange* pDX, int nIDC)
{
    HWND item = ::GetDlgItem(pDX->m_pDlgWnd->m_hWnd, nIDC);
    if (!item)
        AfxThrowInvalidArgException();
    // Null means the item exists but is not yet a CFileEditCtrl; the callers decide whether to
    // make one or to fail. A missing item throws.
    return DYNAMIC_DOWNCAST(CFileEditCtrl, CWnd::FromHandlePermanent(item));
}
}

void DDX_FileEditCtrl(CDataExchange* pDX, int nIDC, CFileEditCtrl& rControl, DWORD dwOptions, LPCTSTR lpszFilter)
{
    // The first call attaches the control whether loading or saving. Options and filter are
    // applied only then; later calls ignore both arguments.
    if (!rControl.m_hWnd)
    {
        HWND item = pDX->PrepareCtrl(nIDC);
        if (!rControl.SubclassWindow(item))
            AfxThrowNotSupportedException();
        if (lpszFilter)
            rControl.SetFilter(lpszFilter);
        if (!rControl.SetOptions(dwOptions))
            AfxThrowNotSupportedException();
    }
    else if (pDX->m_bSaveAndValidate)
    {
        rControl.GetFirstNamePos();
    }
}

void DDX_FileEditCtrl(CDataExchange* pDX, int nIDC, CString& rValue, DWORD dwOptions, LPCTSTR lpszFilter)
{
    CFileEditCtrl* control = FileEditOf(pDX, nIDC);
    if (pDX->m_bSaveAndValidate)
    {
        if (!control)
            AfxThrowNotSupportedException();
        // Emptied first, so that a control without a name yields an empty string and not the old
        // value.
        rValue.Empty();
        POSITION pos = control->GetFirstNamePos();
        if (pos)
            rValue = control->GetNextName(pos);
        return;
    }
    if (!control)
    {
        // Owned by its window from here: it deletes itself when the dialog goes.
        auto* made = new CFileEditCtrl(TRUE);
        if (!made->SubclassWindow(pDX->PrepareCtrl(nIDC)))
        {
            // No window was attached, so no window destruction will ever delete the object; it
            // must be freed here. After a successful SubclassWindow it must not be.
            delete made;
            AfxThrowNotSupportedException();
        }
        control = made;
        if (lpszFilter)
            control->SetFilter(lpszFilter);
        // One string holds one name, so FEC_MULTIPLE is dropped and the parse stops after the
        // first name.
        if (!control->SetOptions(dwOptions & ~FEC_MULTIPLE))
            AfxThrowNotSupportedException();
    }
    control->SetWindowText(rValue);
}

void DDV_FileEditCtrl(CDataExchange* pDX, int nIDC)
{
    CFileEditCtrl* control = FileEditOf(pDX, nIDC);
    if (!control)
        AfxThrowNotSupportedException();
    if (!pDX->m_bSaveAndValidate)
        return;
    pDX->PrepareCtrl(nIDC);
    const BOOL folderMode = (control->GetOptions() & FEC_FOLDER) != 0;
    POSITION pos = control->GetFirstNamePos();
    if (!pos)
    {
        LocMessageBox(folderMode ? IDS_FEC_NO_FOLDER : IDS_FEC_NO_FILE, MB_OK);
        pDX->Fail();
    }
    while (pos)
    {
        const CString name = control->GetNextName(pos);
        const DWORD attributes = ::GetFileAttributesW(name);
        UINT problem = 0;
        // Must be tested first: INVALID_FILE_ATTRIBUTES has all bits set, so the directory bit
        // would make a missing name look like a folder.
        if (attributes == INVALID_FILE_ATTRIBUTES)
            problem = IDS_FEC_MISSING;
        else if (folderMode && !(attributes & FILE_ATTRIBUTE_DIRECTORY))
            problem = IDS_FEC_NOT_FOLDER;
        else if (!folderMode && (attributes & FILE_ATTRIBUTE_DIRECTORY))
            problem = IDS_FEC_NOT_FILE;
        if (!problem)
            continue;
        CLocString message;
        message.Format(problem, static_cast<LPCWSTR>(name));
        LocMessageBoxString(message, MB_OK);
        // Done after the message box has closed, so that focus stays in the control, and before
        // Fail, which ends the exchange. 0 to -1 selects the whole text.
        control->SetFocus();
        control->SendMessage(EM_SETSEL, 0, -1);
        control->SendMessage(EM_SCROLLCARET);
        pDX->Fail();
    }
}
