/*
 * Chooses the host that text views talk to and implements the larger parts of the stand-alone one.
 * Callers go through Current, which gives the installed host or, without one, a static object of
 * this file. A search runs from FindNext through FindInTextView, which moves the selection and
 * caret of the active view so that the next search continues from the match. The two histories
 * share one routine for order and length, and the IntelliSense settings are stored below the key
 * of the current document host.
 */
#include "editor/view/TextViewHost.h"

#include "core/LocString.h"
#include "core/RegKeyEx.h"
#include "editor/document/DocumentHost.h"
#include "editor/search/SearchFlag.h"
#include "editor/view/PageInfo.h"
#include "editor/view/TextEditView.h"
#include "res/resource.h"

#include <algorithm>

namespace
{
CTextViewHost g_standAloneViewHost;
CTextViewHost* g_installedViewHost = nullptr;

// How many entries a find history keeps.
constexpr size_t kMaxHistory = 10;

}

CTextViewHost::~CTextViewHost() = default;

CTextViewHost& CTextViewHost::Current()
{
    return g_installedViewHost ? *g_installedViewHost : g_standAloneViewHost;
}

void CTextViewHost::Install(CTextViewHost* host)
{
    // Only the pointer is kept, so a host must be uninstalled with nullptr before it is destroyed.
    g_installedViewHost = host;
}

void AddToHistoryList(std::vector<CString>& history, const CString& text)
{
    // Working on a copy lets text refer to an entry of history itself, which the erase below would
    // change.
    CString entry = text;
    entry.Trim();
    if (entry.IsEmpty())
        return;
    // Erasing before inserting moves a repeated text to the top. A new text in a full list makes
    // 11 entries, and the resize drops the oldest.
    history.erase(std::remove(history.begin(), history.end(), entry), history.end());
    history.insert(history.begin(), entry);
    if (history.size() > kMaxHistory)
        history.resize(kMaxHistory);
}

void CTextViewHost::AddFindHistory(const CString& text)
{
    AddToHistoryList(m_findHistory, text);
}

void CTextViewHost::AddFindBoxHistory(const CString& text)
{
    AddToHistoryList(m_findBoxHistory, text);
}

BOOL FindInTextView(CCrystalTextView& view, const CString& what, BOOL backward)
{
    if (what.IsEmpty() || !view.GetTextBuffer())
        return FALSE;
    CPoint selStart, selEnd;
    view.GetSelectionRange(selStart, selEnd, TRUE);
    // Without a selection both ends are the caret, so either direction starts there. With one,
    // searching from its far side passes over the match already selected.
    if (!view.IsSelection())
        selStart = selEnd = view.GetCaretTextPos(TRUE);
    CPoint found, foundEnd;
    const DWORD flags = backward ? static_cast<DWORD>(SearchBackward) : 0;
    if (!view.SearchText(what, backward ? selStart : selEnd, flags, TRUE, &found, &foundEnd))
        return FALSE;
    view.SetSelectionAnchor(found);
    view.SetSelectionRange(found, foundEnd);
    view.SetCaretTextPos(foundEnd);
    view.ScrollIntoView(foundEnd);
    view.UpdateCaret();
    return TRUE;
}

BOOL CTextViewHost::FindNext(FindDirection direction)
{
    CTextEditView* view = GetActiveTextView();
    if (!view)
        return FALSE;
    // An empty find text also gives FALSE here and so leads to the message; a missing view returns
    // above without one.
    if (FindInTextView(*view, GetFindText(), direction == FindDirection::Backward))
        return TRUE;
    LocMessageBox(IDS_CANNOT_FIND_STRING, MB_ICONINFORMATION);
    return FALSE;
}

void CTextViewHost::SetWindowTransparency(HWND hWnd, int nPercent)
{
    if (!hWnd)
        return;
    const LONG_PTR exStyle = ::GetWindowLongPtrW(hWnd, GWL_EXSTYLE);
    if (nPercent == 0)
    {
        ::SetWindowLongPtrW(hWnd, GWL_EXSTYLE, exStyle & ~WS_EX_LAYERED);
        return;
    }
    using SetLayeredFn = BOOL(WINAPI*)(HWND, COLORREF, BYTE, DWORD);
    // Looked up before the style is set, because a window made layered without its attributes
    // would not be shown.
    auto setLayered = reinterpret_cast<SetLayeredFn>(
        reinterpret_cast<void*>(::GetProcAddress(::GetModuleHandleW(L"USER32.DLL"), "SetLayeredWindowAttributes")));
    if (!setLayered)
        return;
    ::SetWindowLongPtrW(hWnd, GWL_EXSTYLE, exStyle | WS_EX_LAYERED);
    const int percent = std::min(std::max(nPercent, 0), 100);
    // The percentage is transparency, alpha is opacity: 30 gives 70 * 255 / 100 = 178, and 100
    // gives 0, fully invisible. Values above 100 count as 100.
    setLayered(hWnd, 0, static_cast<BYTE>((100 - percent) * 255 / 100), LWA_ALPHA);
}

int CTextViewHost::ReadIntelliSenseInt(const SSetting& setting)
{
    return ReadSetting(setting, CDocumentHost::Current().GetSettingsKey());
}

BOOL CTextViewHost::WriteIntelliSenseInt(const SSetting& setting, int nValue)
{
    return WriteSetting(setting, nValue, CDocumentHost::Current().GetSettingsKey());
}

std::unique_ptr<ICrystalPageInfo> CTextViewHost::CreatePageInfo(CTextEditView&)
{
    return nullptr;
}

std::unique_ptr<ICrystalPageInfo> CTextViewHost::CreateBinaryPageInfo(CView&)
{
    return nullptr;
}
