// The file browser's drop targets: files dropped onto a folder of the tree, or into the list
// (the folder the tree has selected), are copied or moved there by the shell's own file
// operation, with its progress, questions and undo. Within one drive a drop moves (Ctrl:
// copies), across drives it copies (Shift: moves); the list refuses files of its own folder.
// The dropped names are read only through COleDataObject::GetFileNames, which stays within
// the dropped block. Each control owns its target and registers it when its window is made.
// User-interface thread (inside the drag loop); nothing throws out of a callback.
#pragma once

#include "framework/ole/Ole.h"

#include <vector>

class CShellTreeCtrl;
class CShellListCtrl;

// The first dropped name's folder without trailing backslash; empty when the data offers no
// dropped-file list or its first name is empty.
CString DroppedSourceFolder(COleDataObject* pDataObject);
// Copies (or, for DROPEFFECT_MOVE, moves) the names into the folder with the shell's
// operation owned by the main window; FALSE when it did not run or reported a failure.
BOOL DropFilesInto(const std::vector<CString>& names, const CString& folder, DROPEFFECT effect);

class CShellTreeDropTarget : public COleDropTarget
{
public:
    CShellTreeCtrl* m_pTree = nullptr;

    DROPEFFECT OnDragEnter(CWnd* pWnd, COleDataObject* pDataObject, DWORD dwKeyState, CPoint point) override;
    DROPEFFECT OnDragOver(CWnd* pWnd, COleDataObject* pDataObject, DWORD dwKeyState, CPoint point) override;
    BOOL OnDrop(CWnd* pWnd, COleDataObject* pDataObject, DROPEFFECT dropEffect, CPoint point) override;
    void OnDragLeave(CWnd* pWnd) override;
    DROPEFFECT OnDragScroll(CWnd* pWnd, DWORD dwKeyState, CPoint point) override;

    // The automatic scrolling's timing (ms) and band (pixels) from the system's settings.
    UINT m_nScrollDelay = 50;
    UINT m_nScrollInterval = 50;
    int m_nScrollInset = 11;

private:
    // The scroll code of the last call (0xFFFF: not scrolling) and when it started or last
    // scrolled.
    UINT m_nLastScroll = 0xFFFF;
    ULONGLONG m_nScrollTime = 0;
    BOOL m_bScrolledOnce = FALSE;
    COleDataObject* m_pLastData = nullptr;
    DWORD m_nLastKeys = 0;
};

class CShellListDropTarget : public COleDropTarget
{
public:
    CShellListCtrl* m_pList = nullptr;

    DROPEFFECT OnDragOver(CWnd* pWnd, COleDataObject* pDataObject, DWORD dwKeyState, CPoint point) override;
    BOOL OnDrop(CWnd* pWnd, COleDataObject* pDataObject, DROPEFFECT dropEffect, CPoint point) override;
};
