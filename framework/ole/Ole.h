// OLE data transfer: drag and drop and the clipboard.
//   AfxOleInit        starts OLE on the calling (user-interface) thread; needed before drag and
//                     drop or the OLE clipboard. FALSE when OLE cannot start.
//   COleDataSource    data offered to others: formats cached as global memory (owned), handed
//                     out by DoDragDrop (a modal drag loop) or SetClipboard (the data is
//                     copied onto the clipboard at once, so it outlives the object and the
//                     program).
//   COleDataObject    data received from others (a drop or the clipboard); it holds a reference
//                     to the IDataObject while attached. GetGlobalData gives a copy the caller frees.
//   COleDropTarget    makes a window a drop target. The OnDrag*/OnDrop hooks default to the
//                     window's own hooks when it is a CView; OnDragScroll is asked before every
//                     drag-over and may end that notification by answering DROPEFFECT_SCROLL.
//                     Exceptions stop at the COM boundary (reported, and the drop refused).
//                     Revoke before the window dies (the destructor does it).
// The text blocks of both (framework/ole/Clipboard.h holds the plain clipboard).
// User-interface thread only.
#pragma once

#include "framework/base/String.h"
#include "framework/gdi/Types.h"
#include "framework/ole/ComPointer.h"

#include <ole2.h>
#include <shellapi.h>

#include <vector>

class CWnd;

typedef DWORD DROPEFFECT;

BOOL AfxOleInit();
void AfxOleTerm();

class COleDataSource
{
public:
    COleDataSource();
    virtual ~COleDataSource();
    COleDataSource(const COleDataSource&) = delete;
    COleDataSource& operator=(const COleDataSource&) = delete;

    // Takes ownership of hGlobal (freed with the source); replaces data of the same format.
    void CacheGlobalData(CLIPFORMAT cfFormat, HGLOBAL hGlobal);
    // The text as CF_UNICODETEXT and, for older programs, CF_TEXT.
    BOOL CacheText(const CString& text);
    void Empty();

    // Runs the drag loop; the effect the target chose, DROPEFFECT_NONE when cancelled.
    DROPEFFECT DoDragDrop(DWORD dwEffects = DROPEFFECT_COPY | DROPEFFECT_MOVE);
    BOOL SetClipboard();
    // The COM side of the source (no reference added).
    IDataObject* GetDataObject() const;

private:
    class DataObject;
    CComPointer<DataObject> m_object;
};

class COleDataObject
{
public:
    COleDataObject() = default;
    ~COleDataObject() { Release(); }
    COleDataObject(const COleDataObject&) = delete;
    COleDataObject& operator=(const COleDataObject&) = delete;

    void Attach(IDataObject* pDataObject, BOOL bAutoRelease = TRUE);
    IDataObject* Detach();
    void Release();
    BOOL AttachClipboard();
    BOOL IsAttached() const { return m_pDataObject != nullptr; }

    BOOL IsDataAvailable(CLIPFORMAT cfFormat) const;
    // A copy of the data in global memory (the caller frees it); nullptr when not available.
    HGLOBAL GetGlobalData(CLIPFORMAT cfFormat) const;
    // CF_UNICODETEXT, else CF_TEXT converted; FALSE when neither is there.
    BOOL GetText(CString& text) const;
    // The paths of a file drop (CF_HDROP); FALSE when there are none.
    BOOL GetFileNames(std::vector<CString>& names) const;

private:
    IDataObject* m_pDataObject = nullptr;
    BOOL m_bAutoRelease = TRUE;
};

class COleDropTarget
{
public:
    COleDropTarget();
    virtual ~COleDropTarget();
    COleDropTarget(const COleDropTarget&) = delete;
    COleDropTarget& operator=(const COleDropTarget&) = delete;

    BOOL Register(CWnd* pWnd);
    void Revoke();
    // The COM side of the target (no reference added); nullptr before Register.
    IDropTarget* GetDropTarget() const;
    // Start-up builds its windows before anything can be dropped on them: between these two
    // calls Register readies the target and answers TRUE, and the windows are handed to OLE
    // by RegisterDeferred (the first one costs OLE's own set-up). A window whose handing-over
    // fails takes no drops, as when Register fails. User-interface thread only.
    static void DeferRegistrations();
    static void RegisterDeferred();

    // point is in the window's client coordinates.
    virtual DROPEFFECT OnDragEnter(CWnd* pWnd, COleDataObject* pDataObject, DWORD dwKeyState, CPoint point);
    virtual DROPEFFECT OnDragOver(CWnd* pWnd, COleDataObject* pDataObject, DWORD dwKeyState, CPoint point);
    virtual void OnDragLeave(CWnd* pWnd);
    virtual BOOL OnDrop(CWnd* pWnd, COleDataObject* pDataObject, DROPEFFECT dropEffect, CPoint point);
    // Called before every OnDragOver: a target that scrolls its window while the mouse rests
    // near an edge does it here. An answer with DROPEFFECT_SCROLL is the answer of the whole
    // drag-over notification (OnDragOver is not called); otherwise OnDragOver decides. The
    // default scrolls nothing and answers DROPEFFECT_NONE.
    virtual DROPEFFECT OnDragScroll(CWnd* pWnd, DWORD dwKeyState, CPoint point);

private:
    class Target;
    CComPointer<Target> m_target;
    HWND m_hWnd = nullptr;
};

// The paths in a shell drop (CF_HDROP, WM_DROPFILES); the handle stays the caller's.
std::vector<CString> AfxGetDroppedFileNames(HDROP hDrop);
// The paths in a CF_HDROP block of size bytes (a DROPFILES header, then wide or narrow names,
// each ended by a null character, and an empty name). Nothing is read outside the block: a
// header that points outside it, or a list without its ending, gives no names.
std::vector<CString> AfxReadDropFiles(const void* block, SIZE_T size);

// Text in new movable global memory, NUL-terminated: CF_UNICODETEXT as UTF-16, CF_TEXT in the
// ANSI code page with "?" for every character the code page lacks (never a best-fit
// look-alike). The caller owns the block; nullptr for another format or when memory is short.
HGLOBAL AfxGlobalFromText(const CString& text, CLIPFORMAT format);
// The text of a CF_UNICODETEXT or CF_TEXT block (CF_TEXT from the ANSI code page), up to its
// terminator and never past the block's end; FALSE for another format or a block that cannot
// be locked.
BOOL AfxTextFromGlobal(HGLOBAL memory, CLIPFORMAT format, CString& text);

