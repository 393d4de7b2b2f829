/*
 * Turns file drags over the browser's tree and list into shell copies and moves. While the drag
 * moves, OnDragOver finds the target folder and lets FileDropEffect choose the effect; OnDrop
 * looks the target up again and passes the names to DropFilesInto. The tree takes the folder under
 * the pointer, the list the folder selected in the tree. OnDragScroll keeps its timing in members
 * between calls, and it ends and resumes the normal drag state through OnDragLeave and
 * OnDragEnter.
 */
#include "panes/ShellDropTargets.h"

#include "core/FileUtil.h"
#include "core/ShellFileOperation.h"
#include "panes/FileBrowserRules.h"
#include "panes/PanesHost.h"
#include "panes/ShellList.h"
#include "panes/ShellTree.h"

namespace
{
// Used while scrolling, when no folder is compared with the source: Ctrl alone decides between
// copy and move.
DROPEFFECT KeyEffect(DWORD keyState)
{
    return (keyState & MK_CONTROL) ? DROPEFFECT_COPY : DROPEFFECT_MOVE;
}

CString WithoutBackslash(CString path)
{
    // A drive root such as "C:\" has three characters and keeps its backslash, since "C:" would
    // mean the drive's current folder; "C:\Temp\" becomes "C:\Temp".
    if (path.GetLength() > 3)
        RemoveBackslash(path);
    return path;
}
}

CString DroppedSourceFolder(COleDataObject* pDataObject)
{
    std::vector<CString> names;
    if (!pDataObject || !pDataObject->GetFileNames(names) || names.front().IsEmpty())
        return CString();
    CString folder = GetPathFolder(names.front());
    RemoveBackslash(folder);
    // Callers read an empty result as "no files dragged", so a name without a folder part gives a
    // lone backslash instead.
    return folder.IsEmpty() ? CString(L"\\") : folder;
}

BOOL DropFilesInto(const std::vector<CString>& names, const CString& folder, DROPEFFECT effect)
{
    if (names.empty() || folder.IsEmpty())
        return FALSE;
    CShellFileOperation files;
    CWnd* owner = CPanesHost::Current().GetMainWindow();
    // Any effect other than a move is carried out as a copy, which leaves the sources in place.
    files.SetOperation(effect == DROPEFFECT_MOVE ? FO_MOVE : FO_COPY, owner ? owner->m_hWnd : nullptr, FOF_ALLOWUNDO);
    for (const CString& name : names)
        files.AddSource(name);
    files.AddDestination(folder);
    return files.Execute();
}

// --- the tree

DROPEFFECT CShellTreeDropTarget::OnDragEnter(CWnd* pWnd, COleDataObject* pDataObject, DWORD dwKeyState, CPoint point)
{
    // Kept because OnDragScroll is given no data object but needs one to call this method when
    // scrolling ends.
    m_pLastData = pDataObject;
    m_nLastKeys = dwKeyState;
    return DROPEFFECT_NONE;
}

DROPEFFECT CShellTreeDropTarget::OnDragOver(CWnd* pWnd, COleDataObject* pDataObject, DWORD dwKeyState, CPoint point)
{
    m_pLastData = pDataObject;
    const CString source = DroppedSourceFolder(pDataObject);
    if (source.IsEmpty())
        return DROPEFFECT_NONE;
    if (!m_pTree || !m_pTree->m_hWnd)
        return FileDropEffect(CString(), source, dwKeyState, DropTargetKind::NoFolder);
    HTREEITEM item = m_pTree->HitTest(point);
    if (!item)
        return DROPEFFECT_NONE;
    m_pTree->SelectDropTarget(item);
    CString target;
    if (!m_pTree->GetItemPath(item, target) || target.IsEmpty())
        return DROPEFFECT_NONE;
    return FileDropEffect(WithoutBackslash(target), source, dwKeyState, DropTargetKind::Tree);
}

void CShellTreeDropTarget::OnDragLeave(CWnd* pWnd)
{
    if (m_pTree && m_pTree->m_hWnd)
        m_pTree->SelectDropTarget(nullptr);
    m_nLastScroll = 0xFFFF;
    COleDropTarget::OnDragLeave(pWnd);
}

BOOL CShellTreeDropTarget::OnDrop(CWnd* pWnd, COleDataObject* pDataObject, DROPEFFECT dropEffect, CPoint point)
{
    m_nLastScroll = 0xFFFF;
    if ((dropEffect != DROPEFFECT_COPY && dropEffect != DROPEFFECT_MOVE) || !m_pTree || !m_pTree->m_hWnd)
        return FALSE;
    std::vector<CString> names;
    if (!pDataObject || !pDataObject->GetFileNames(names))
        return FALSE;
    // The target comes from the drop point itself, not from the item last highlighted.
    HTREEITEM item = m_pTree->HitTest(point);
    CString target;
    if (!item || !m_pTree->GetItemPath(item, target) || target.IsEmpty())
    {
        m_pTree->SelectDropTarget(nullptr);
        return FALSE;
    }
    target = WithoutBackslash(target);
    // The highlight stays on the target folder until the shell operation has returned.
    const BOOL done = DropFilesInto(names, target, dropEffect);
    m_pTree->SelectDropTarget(nullptr);
    if (!done)
        return FALSE;
    m_pTree->RefreshNode(item);
    m_pTree->Expand(item, TVE_EXPAND);
    // One dropped folder: the tree selects it and the list shows its files.
    if (names.size() == 1)
    {
        const CString name = GetPathFileName(names.front());
        CString dropped = target;
        AddBackslash(dropped);
        dropped += name;
        // One folder "D:\Work" dropped on "C:\Data" is looked for as "C:\Data\Work"; a single
        // dropped file fails this test and leaves the selection alone.
        if (IsFolder(dropped))
        {
            // The search below walks the tree's items, so the children must have been filled in
            // first.
            m_pTree->FillOnce(item);
            for (HTREEITEM child = m_pTree->GetChildItem(item); child; child = m_pTree->GetNextSiblingItem(child))
            {
                if (m_pTree->GetItemText(child).CompareNoCase(name) == 0)
                {
                    m_pTree->SelectItem(child);
                    m_pTree->EnsureVisible(child);
                    // Posted, not sent, so the list is filled after this drop handler has
                    // returned.
                    if (CWnd* list = m_pTree->GetAssociatedList())
                        list->PostMessage(WM_SHELLLIST_SHOWFOLDER, SHELLLIST_SHOW,
                                          reinterpret_cast<LPARAM>(m_pTree->GetItemDataEx(child)));
                    break;
                }
            }
        }
    }
    return TRUE;
}

DROPEFFECT CShellTreeDropTarget::OnDragScroll(CWnd* pWnd, DWORD dwKeyState, CPoint point)
{
    if (!m_pTree || !m_pTree->m_hWnd)
        return DROPEFFECT_NONE;
    CRect client;
    m_pTree->GetClientRect(&client);
    CRect inner = client;
    // A negative inflation shrinks the rectangle: a client area of 200 by 300 with an inset of 11
    // leaves 11 to 189 across and 11 to 289 down. The band around it is where scrolling happens.
    inner.InflateRect(-m_nScrollInset, -m_nScrollInset);
    UINT code = 0xFFFF;
    if (client.PtInRect(point) && !inner.PtInRect(point))
    {
        // 0xFF means no scrolling in that direction. At the left edge alone the code is
        // MAKEWORD(0, 0xFF) = 0xFF00; both halves at 0xFF would be the "not scrolling" value,
        // which a point in the band cannot give.
        UINT horizontal = 0xFF, vertical = 0xFF;
        if (point.x < inner.left)
            horizontal = SB_LINEUP;
        else if (point.x >= inner.right)
            horizontal = SB_LINEDOWN;
        if (point.y < inner.top)
            vertical = SB_LINEUP;
        else if (point.y >= inner.bottom)
            vertical = SB_LINEDOWN;
        code = MAKEWORD(horizontal, vertical);
        // With FALSE the tree only tells whether it could scroll that way; an edge already reached
        // counts as not scrolling.
        if (!m_pTree->OnScroll(code, 0, FALSE))
            code = 0xFFFF;
    }
    if (code == 0xFFFF)
    {
        // Undoes the OnDragLeave made when scrolling started, so the drag goes on as if it had
        // just entered.
        if (m_nLastScroll != 0xFFFF && m_pLastData)
            OnDragEnter(pWnd, m_pLastData, dwKeyState, point);
        m_nLastScroll = 0xFFFF;
        return DROPEFFECT_NONE;
    }
    const ULONGLONG now = ::GetTickCount64();
    if (m_nLastScroll == 0xFFFF)
    {
        // Scrolling starts: the drop highlight goes.
        OnDragLeave(pWnd);
        m_nScrollTime = now;
        m_bScrolledOnce = FALSE;
    }
    else if (code != m_nLastScroll)
    {
        // Another edge or corner starts over with the initial delay.
        m_nScrollTime = now;
        m_bScrolledOnce = FALSE;
    }
    // Set after OnDragLeave, which resets this member to 0xFFFF.
    m_nLastScroll = code;
    const ULONGLONG wait = m_bScrolledOnce ? m_nScrollInterval : m_nScrollDelay;
    // With both times at 50 ms, scrolling that starts at 1000 makes its first step in the first
    // call at or after 1050, and the next one 50 ms after that call.
    if (now - m_nScrollTime >= wait)
    {
        m_pTree->OnScroll(code, 0, TRUE);
        m_nScrollTime = now;
        m_bScrolledOnce = TRUE;
    }
    DROPEFFECT effect = DROPEFFECT_SCROLL;
    if ((dwKeyState & MK_CONTROL) && (dwKeyState & MK_SHIFT))
        effect |= DROPEFFECT_LINK;
    else
        effect |= KeyEffect(dwKeyState);
    return effect;
}

// --- the list

DROPEFFECT CShellListDropTarget::OnDragOver(CWnd* pWnd, COleDataObject* pDataObject, DWORD dwKeyState, CPoint point)
{
    const CString source = DroppedSourceFolder(pDataObject);
    if (source.IsEmpty())
        return DROPEFFECT_NONE;
    CShellTreeCtrl* tree = m_pList ? m_pList->GetTree() : nullptr;
    if (!tree)
        return FileDropEffect(CString(), source, dwKeyState, DropTargetKind::NoFolder);
    CString target;
    tree->GetSelectedFolderPath(target);
    if (target.IsEmpty())
        return DROPEFFECT_NONE;
    return FileDropEffect(WithoutBackslash(target), source, dwKeyState, DropTargetKind::List);
}

BOOL CShellListDropTarget::OnDrop(CWnd* pWnd, COleDataObject* pDataObject, DROPEFFECT dropEffect, CPoint point)
{
    if (dropEffect != DROPEFFECT_COPY && dropEffect != DROPEFFECT_MOVE)
        return FALSE;
    std::vector<CString> names;
    if (!pDataObject || !pDataObject->GetFileNames(names))
        return FALSE;
    CShellTreeCtrl* tree = m_pList ? m_pList->GetTree() : nullptr;
    CString target;
    if (tree)
    {
        tree->SelectDropTarget(nullptr);
        tree->GetSelectedFolderPath(target);
    }
    if (target.IsEmpty())
        return FALSE;
    // A target that is not empty came from the tree, and the tree from m_pList, so m_pList is not
    // null here.
    if (DropFilesInto(names, WithoutBackslash(target), dropEffect))
        m_pList->RefreshList();
    return TRUE;
}
