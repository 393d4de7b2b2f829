/*
 * Moves data between programs through OLE data objects, drag and drop, and global memory blocks.
 * On the giving side COleDataSource fills a DataObject with one block per format and hands it to
 * the drag loop or the clipboard; on the receiving side COleDataObject asks an IDataObject for
 * blocks that the caller then frees. COleDropTarget ties a window to a Target, which turns the
 * system's drag calls into handlers that by default pass on to a CView. Registrations can be held
 * back in a shared list until RegisterDeferred. AfxOleInit must have succeeded on a thread before
 * it drags, registers targets or uses the OLE clipboard.
 */
#include "framework/ole/Ole.h"

#include "framework/base/Handle.h"
#include "framework/docview/View.h"
#include "framework/win/Wnd.h"

#include <shlobj.h>
#include <shellapi.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

namespace
{
// Kept per thread because OLE is started per thread: each one needs its own AfxOleInit and a
// matching AfxOleTerm.
thread_local bool t_oleStarted = false;
// The drop targets readied while registrations are deferred, in the order they came.
bool g_deferDropTargets = false;
std::vector<COleDropTarget*> g_deferredDropTargets;

// Returns a new block that the caller owns, or null with nothing left allocated. The source stays
// as it was.
HGLOBAL CopyGlobal(HGLOBAL source)
{
    SIZE_T size = ::GlobalSize(source);
    HGLOBAL copy = ::GlobalAlloc(GMEM_MOVEABLE, size);
    if (!copy)
        return nullptr;
    void* from = ::GlobalLock(source);
    void* to = ::GlobalLock(copy);
    if (from && to)
        std::memcpy(to, from, size);
    // Only a block that was locked is unlocked, and the copy is unlocked before it may be freed.
    if (from)
        ::GlobalUnlock(source);
    if (to)
        ::GlobalUnlock(copy);
    if (!from || !to)
    {
        ::GlobalFree(copy);
        return nullptr;
    }
    return copy;
}

HGLOBAL GlobalFromBytes(const void* bytes, size_t size)
{
    HGLOBAL memory = ::GlobalAlloc(GMEM_MOVEABLE, size);
    if (!memory)
        return nullptr;
    if (void* to = ::GlobalLock(memory))
    {
        std::memcpy(to, bytes, size);
        ::GlobalUnlock(memory);
        return memory;
    }
    ::GlobalFree(memory);
    return nullptr;
}

// Text in global memory, read up to its terminator or the end of the block.
template <typename C>
CString TextFromGlobal(HGLOBAL memory)
{
    CString result;
    const auto* text = static_cast<const C*>(::GlobalLock(memory));
    if (!text)
        return result;
    // The size bounds the search, so a text without a terminator ends with the block. The division
    // drops a partial character: 7 bytes hold 3 wide ones.
    size_t count = ::GlobalSize(memory) / sizeof(C);
    size_t length = 0;
    while (length < count && text[length])
        ++length;
    if constexpr (sizeof(C) == sizeof(wchar_t))
        result = CString(reinterpret_cast<const wchar_t*>(text), static_cast<int>(length));
    else
    {
        int wide = ::MultiByteToWideChar(CP_ACP, 0, text, static_cast<int>(length), nullptr, 0);
        // The extra element keeps the buffer from being empty when the text is: wide is then 0,
        // and the result is an empty string.
        std::vector<wchar_t> buffer(static_cast<size_t>(wide) + 1);
        ::MultiByteToWideChar(CP_ACP, 0, text, static_cast<int>(length), buffer.data(), wide);
        result = CString(buffer.data(), wide);
    }
    ::GlobalUnlock(memory);
    return result;
}
}

// The IUnknown part of the COM objects below: one interface, a reference count, deleted
// at the last Release. Named, not file-local: the classes nested in this file's public
// classes derive from it.
namespace OleImpl
{
template <typename I>
class ComObject : public I
{
public:
    explicit ComObject(REFIID iid) : m_iid(iid) {}
    virtual ~ComObject() = default;
    STDMETHODIMP QueryInterface(REFIID riid, void** ppv) noexcept override
    {
        if (!ppv)
            return E_POINTER;
        if (riid == IID_IUnknown || riid == m_iid)
        {
            *ppv = static_cast<I*>(this);
            this->AddRef();
            return S_OK;
        }
        *ppv = nullptr;
        return E_NOINTERFACE;
    }
    STDMETHODIMP_(ULONG) AddRef() noexcept override { return ::InterlockedIncrement(&m_refs); }
    STDMETHODIMP_(ULONG) Release() noexcept override
    {
        // The new count is kept in a local because the object, and m_refs with it, may be gone by
        // the return.
        LONG refs = ::InterlockedDecrement(&m_refs);
        if (refs == 0)
            delete this;
        return refs;
    }

private:
    const IID m_iid;
    // Starts at 1 for the creator. A new object therefore goes into a CComPointer by Attach; the
    // pointer constructor would add a second reference that nobody releases.
    LONG m_refs = 1;
};
}

BOOL AfxOleInit()
{
    if (t_oleStarted)
        return TRUE;
    HRESULT hr = ::OleInitialize(nullptr);
    // S_FALSE, the answer when OLE was already started on this thread, counts as success too,
    // since it also has to be balanced by OleUninitialize.
    t_oleStarted = SUCCEEDED(hr);
    return t_oleStarted;
}

void AfxOleTerm()
{
    if (!t_oleStarted)
        return;
    ::OleUninitialize();
    t_oleStarted = false;
}

// --- COleDataSource

class COleDataSource::DataObject final : public OleImpl::ComObject<IDataObject>
{
public:
    DataObject() : ComObject(IID_IDataObject) {}
    struct Entry
    {
        FORMATETC format;
        HGLOBAL data;
    };
    std::vector<Entry> entries;

    ~DataObject() { Clear(); }
    void Clear()
    {
        for (Entry& e : entries)
            ::GlobalFree(e.data);
        entries.clear();
    }
    const Entry* Find(const FORMATETC* f) const
    {
        for (const Entry& e : entries)
        {
            // tymed is a set of flags: a caller that accepts several media matches as long as
            // global memory is among them. Just the content aspect is served, not icons or
            // thumbnails.
            if (e.format.cfFormat == f->cfFormat && (f->tymed & TYMED_HGLOBAL) && f->dwAspect == DVASPECT_CONTENT)
                return &e;
        }
        return nullptr;
    }

    STDMETHODIMP GetData(FORMATETC* f, STGMEDIUM* medium) noexcept override
    {
        if (!f || !medium)
            return E_INVALIDARG;
        const Entry* e = Find(f);
        if (!e)
            return DV_E_FORMATETC;
        HGLOBAL copy = CopyGlobal(e->data);
        if (!copy)
            return E_OUTOFMEMORY;
        medium->tymed = TYMED_HGLOBAL;
        medium->hGlobal = copy;
        // A null pUnkForRelease makes the receiver the owner of the copy, which it frees with
        // ReleaseStgMedium or GlobalFree.
        medium->pUnkForRelease = nullptr;
        return S_OK;
    }
    STDMETHODIMP GetDataHere(FORMATETC*, STGMEDIUM*) noexcept override { return E_NOTIMPL; }
    STDMETHODIMP QueryGetData(FORMATETC* f) noexcept override { return f && Find(f) ? S_OK : DV_E_FORMATETC; }
    STDMETHODIMP GetCanonicalFormatEtc(FORMATETC*, FORMATETC* out) noexcept override
    {
        if (out)
            out->ptd = nullptr;
        return DATA_S_SAMEFORMATETC;
    }
    STDMETHODIMP SetData(FORMATETC*, STGMEDIUM*, BOOL) noexcept override { return E_NOTIMPL; }
    STDMETHODIMP EnumFormatEtc(DWORD direction, IEnumFORMATETC** ppEnum) noexcept override
    {
        if (direction != DATADIR_GET)
            return E_NOTIMPL;
        try
        {
            std::vector<FORMATETC> formats;
            for (const Entry& e : entries)
                formats.push_back(e.format);
            // The enumerator keeps its own copy of the formats, so the local vector may go when
            // this returns.
            return ::SHCreateStdEnumFmtEtc(static_cast<UINT>(formats.size()), formats.data(), ppEnum);
        }
        catch (...)
        {
            return E_OUTOFMEMORY; // nothing may escape into the caller's COM code
        }
    }
    STDMETHODIMP DAdvise(FORMATETC*, DWORD, IAdviseSink*, DWORD*) noexcept override { return OLE_E_ADVISENOTSUPPORTED; }
    STDMETHODIMP DUnadvise(DWORD) noexcept override { return OLE_E_ADVISENOTSUPPORTED; }
    STDMETHODIMP EnumDAdvise(IEnumSTATDATA**) noexcept override { return OLE_E_ADVISENOTSUPPORTED; }
};

namespace
{
class DropSource final : public OleImpl::ComObject<IDropSource>
{
public:
    DropSource() : ComObject(IID_IDropSource) {}
    STDMETHODIMP QueryContinueDrag(BOOL escapePressed, DWORD keyState) noexcept override
    {
        if (escapePressed)
            return DRAGDROP_S_CANCEL;
        // The drop comes once both buttons are up. If the right button is pressed during a
        // left-button drag, letting go of the left one alone does not drop.
        if (!(keyState & (MK_LBUTTON | MK_RBUTTON)))
            return DRAGDROP_S_DROP;
        return S_OK;
    }
    STDMETHODIMP GiveFeedback(DWORD) noexcept override { return DRAGDROP_S_USEDEFAULTCURSORS; }
};
}

COleDataSource::COleDataSource()
{
    m_object.Attach(new DataObject);
}

COleDataSource::~COleDataSource() = default;

// Takes over hGlobal: the data object frees it later, and the caller must not. A format already
// present has its old block freed and its entry removed, so each format occurs once; the new entry
// goes to the end and is enumerated last.
void COleDataSource::CacheGlobalData(CLIPFORMAT cfFormat, HGLOBAL hGlobal)
{
    auto& entries = m_object->entries;
    for (auto it = entries.begin(); it != entries.end(); ++it)
    {
        if (it->format.cfFormat == cfFormat)
        {
            ::GlobalFree(it->data);
            entries.erase(it);
            break;
        }
    }
    FORMATETC format{cfFormat, nullptr, DVASPECT_CONTENT, -1, TYMED_HGLOBAL};
    entries.push_back({format, hGlobal});
}

BOOL COleDataSource::CacheText(const CString& text)
{
    HGLOBAL wide = AfxGlobalFromText(text, CF_UNICODETEXT);
    if (!wide)
        return FALSE;
    CacheGlobalData(CF_UNICODETEXT, wide);
    // The Unicode text is enough for success; CF_TEXT is left out when it cannot be made.
    if (HGLOBAL narrow = AfxGlobalFromText(text, CF_TEXT))
        CacheGlobalData(CF_TEXT, narrow);
    return TRUE;
}

void COleDataSource::Empty()
{
    m_object->Clear();
}

IDataObject* COleDataSource::GetDataObject() const
{
    return m_object.Get();
}

// Returns only when the drag has ended. The effect the target chose counts only after a real drop;
// a cancel or an error gives DROPEFFECT_NONE, so a caller that deletes its data after a move does
// not do so by mistake.
DROPEFFECT COleDataSource::DoDragDrop(DWORD dwEffects)
{
    CComPointer<IDropSource> source;
    source.Attach(new DropSource);
    DWORD effect = DROPEFFECT_NONE;
    HRESULT hr = ::DoDragDrop(m_object.Get(), source.Get(), dwEffects, &effect);
    return hr == DRAGDROP_S_DROP ? effect : DROPEFFECT_NONE;
}

BOOL COleDataSource::SetClipboard()
{
    // OleSetClipboard leaves the clipboard referring to the data object. The flush has the data
    // rendered into the clipboard and the object let go, so the contents outlive this source and
    // the program.
    return SUCCEEDED(::OleSetClipboard(m_object.Get())) && SUCCEEDED(::OleFlushClipboard());
}

// --- COleDataObject

void COleDataObject::Attach(IDataObject* pDataObject, BOOL bAutoRelease)
{
    // The object held before is let go first. With bAutoRelease TRUE the caller's reference is
    // taken over; with FALSE the object is only borrowed and must outlive its use here.
    Release();
    m_pDataObject = pDataObject;
    m_bAutoRelease = bAutoRelease;
}

// Gives the pointer back without releasing it, so a reference that was taken over becomes the
// caller's again.
IDataObject* COleDataObject::Detach()
{
    IDataObject* p = m_pDataObject;
    m_pDataObject = nullptr;
    return p;
}

void COleDataObject::Release()
{
    if (m_pDataObject && m_bAutoRelease)
        m_pDataObject->Release();
    m_pDataObject = nullptr;
}

BOOL COleDataObject::AttachClipboard()
{
    IDataObject* clipboard = nullptr;
    if (FAILED(::OleGetClipboard(&clipboard)) || !clipboard)
        return FALSE;
    Attach(clipboard, TRUE);
    return TRUE;
}

BOOL COleDataObject::IsDataAvailable(CLIPFORMAT cfFormat) const
{
    if (!m_pDataObject)
        return FALSE;
    FORMATETC format{cfFormat, nullptr, DVASPECT_CONTENT, -1, TYMED_HGLOBAL};
    return m_pDataObject->QueryGetData(&format) == S_OK;
}

// Returns a block the caller must free with GlobalFree, or null when the format is missing or
// comes in another medium.
HGLOBAL COleDataObject::GetGlobalData(CLIPFORMAT cfFormat) const
{
    if (!m_pDataObject)
        return nullptr;
    FORMATETC format{cfFormat, nullptr, DVASPECT_CONTENT, -1, TYMED_HGLOBAL};
    STGMEDIUM medium{};
    if (FAILED(m_pDataObject->GetData(&format, &medium)))
        return nullptr;
    // A source may answer with another medium than the one asked for; ReleaseStgMedium frees
    // whichever kind it is.
    if (medium.tymed != TYMED_HGLOBAL)
    {
        ::ReleaseStgMedium(&medium);
        return nullptr;
    }
    // A medium with an owner must be released through it: keep a copy of our own.
    if (medium.pUnkForRelease)
    {
        HGLOBAL copy = CopyGlobal(medium.hGlobal);
        ::ReleaseStgMedium(&medium);
        return copy;
    }
    return medium.hGlobal;
}

// Prefers Unicode and falls back to CF_TEXT, which can lack characters. When neither is there, the
// result is FALSE and text keeps its old value.
BOOL COleDataObject::GetText(CString& text) const
{
    if (HGLOBAL wide = GetGlobalData(CF_UNICODETEXT))
    {
        text = TextFromGlobal<wchar_t>(wide);
        ::GlobalFree(wide);
        return TRUE;
    }
    if (HGLOBAL narrow = GetGlobalData(CF_TEXT))
    {
        text = TextFromGlobal<char>(narrow);
        ::GlobalFree(narrow);
        return TRUE;
    }
    return FALSE;
}

BOOL COleDataObject::GetFileNames(std::vector<CString>& names) const
{
    names.clear();
    CGlobalHandle drop(GetGlobalData(CF_HDROP));
    if (!drop)
        return FALSE;
    // The block comes from another program: it is read only within its own size.
    const SIZE_T size = ::GlobalSize(drop.Get());
    if (const void* block = ::GlobalLock(drop.Get()))
    {
        names = AfxReadDropFiles(block, size);
        ::GlobalUnlock(drop.Get());
    }
    // A list that is empty or malformed also gives FALSE, so TRUE means at least one name.
    return !names.empty();
}

// --- COleDropTarget

class COleDropTarget::Target final : public OleImpl::ComObject<IDropTarget>
{
public:
    Target() : ComObject(IID_IDropTarget) {}
    COleDropTarget* owner = nullptr; // cleared by Revoke
    HWND hWnd = nullptr;
    CComPointer<IDataObject> current; // the data being dragged over the window

    STDMETHODIMP DragEnter(IDataObject* data, DWORD keyState, POINTL pt, DWORD* effect) noexcept override
    {
        // The pointer constructor adds a reference, which is held until DragLeave or Drop:
        // DragOver is given no data object and relies on this one.
        current = CComPointer<IDataObject>(data);
        return Call(effect, [&](CWnd* wnd, COleDataObject* object) {
            return owner->OnDragEnter(wnd, object, keyState, ClientPoint(pt));
        });
    }
    STDMETHODIMP DragOver(DWORD keyState, POINTL pt, DWORD* effect) noexcept override
    {
        return Call(effect, [&](CWnd* wnd, COleDataObject* object) {
            const CPoint point = ClientPoint(pt);
            const DROPEFFECT scrolled = owner->OnDragScroll(wnd, keyState, point);
            // A handler that scrolls sets the DROPEFFECT_SCROLL bit; its answer is then final and
            // OnDragOver is not asked.
            if (scrolled & DROPEFFECT_SCROLL)
                return scrolled;
            return owner->OnDragOver(wnd, object, keyState, point);
        });
    }
    STDMETHODIMP DragLeave() noexcept override
    {
        DWORD ignored = 0;
        HRESULT hr = Call(&ignored, [&](CWnd* wnd, COleDataObject*) {
            owner->OnDragLeave(wnd);
            return DWORD(DROPEFFECT_NONE);
        });
        current.Reset();
        return hr;
    }
    STDMETHODIMP Drop(IDataObject* data, DWORD keyState, POINTL pt, DWORD* effect) noexcept override
    {
        current = CComPointer<IDataObject>(data);
        // Read before Call, which overwrites *effect with the answer.
        DWORD offered = effect ? *effect : DROPEFFECT_NONE;
        HRESULT hr = Call(effect, [&](CWnd* wnd, COleDataObject* object) {
            // The effect the target wants from its last DragOver answer, limited to what was offered.
            DROPEFFECT wanted = owner->OnDragOver(wnd, object, keyState, ClientPoint(pt)) & offered;
            // If copy and move are offered (1 | 2 = 3), an answer of move gives 2 & 3 = 2 and goes
            // on to OnDrop. An answer of link gives 4 & 3 = 0: the drag is then ended with
            // OnDragLeave, so the handler can clear its drag feedback.
            if (wanted == DROPEFFECT_NONE)
            {
                owner->OnDragLeave(wnd);
                return DWORD(DROPEFFECT_NONE);
            }
            return owner->OnDrop(wnd, object, wanted, ClientPoint(pt)) ? wanted : DWORD(DROPEFFECT_NONE);
        });
        current.Reset();
        return hr;
    }

private:
    CPoint ClientPoint(POINTL pt) const
    {
        POINT p{pt.x, pt.y};
        ::ScreenToClient(hWnd, &p);
        return p;
    }
    // The shared frame of the four drag calls. It checks that the owner and the window still
    // exist, wraps the current data for the handler and stores the handler's answer in *effect. A
    // missing owner, a dead window or an exception all give DROPEFFECT_NONE with S_OK.
    template <typename F>
    HRESULT Call(DWORD* effect, F&& f)
    {
        if (!effect)
            return E_INVALIDARG;
        DWORD answer = DROPEFFECT_NONE;
        if (owner && ::IsWindow(hWnd))
        {
            // Nothing may escape into the drag loop of another program.
            try
            {
                COleDataObject object;
                // FALSE means borrowed: the reference stays with current, and the wrapper must not
                // release it.
                object.Attach(current.Get(), FALSE);
                answer = f(CWnd::FromHandle(hWnd), &object);
            }
            catch (...)
            {
                AfxReportHandlerException();
                answer = DROPEFFECT_NONE;
            }
        }
        *effect = answer;
        return S_OK;
    }
};

COleDropTarget::COleDropTarget() = default;

COleDropTarget::~COleDropTarget()
{
    Revoke();
}

BOOL COleDropTarget::Register(CWnd* pWnd)
{
    // One object serves one window at a time: while m_target is set, a second Register fails until
    // Revoke has run.
    if (!pWnd || !pWnd->m_hWnd || m_target)
        return FALSE;
    CComPointer<Target> target;
    target.Attach(new Target);
    target->owner = this;
    target->hWnd = pWnd->m_hWnd;
    // Drops are locked to the window's lifetime by RegisterDragDrop's own reference.
    if (g_deferDropTargets)
        g_deferredDropTargets.push_back(this);
    else if (FAILED(::RegisterDragDrop(pWnd->m_hWnd, target.Get())))
    {
        target->owner = nullptr;
        return FALSE;
    }
    // Set for a deferred registration as well, so the caller sees TRUE before the system knows of
    // the window. RegisterDeferred may still undo it.
    m_target = target;
    m_hWnd = pWnd->m_hWnd;
    return TRUE;
}

void COleDropTarget::Revoke()
{
    if (!m_target)
        return;
    // A target still in the waiting list was never registered with the system, so it is only taken
    // off the list. Left there, it would later be used by RegisterDeferred through a pointer to an
    // object that may be gone.
    const auto deferred = std::find(g_deferredDropTargets.begin(), g_deferredDropTargets.end(), this);
    const bool registered = deferred == g_deferredDropTargets.end();
    if (!registered)
        g_deferredDropTargets.erase(deferred);
    // Cleared before the reference is given up, because OLE may still hold the Target and call it.
    m_target->owner = nullptr;
    if (registered && ::IsWindow(m_hWnd))
        ::RevokeDragDrop(m_hWnd);
    m_target.Reset();
    m_hWnd = nullptr;
}

void COleDropTarget::DeferRegistrations()
{
    g_deferDropTargets = true;
}

void COleDropTarget::RegisterDeferred()
{
    g_deferDropTargets = false;
    std::vector<COleDropTarget*> pending;
    // The swap empties the shared list before the registrations begin, so a later Revoke of one of
    // these targets treats it as registered and calls RevokeDragDrop.
    pending.swap(g_deferredDropTargets);
    for (COleDropTarget* target : pending)
    {
        if (::IsWindow(target->m_hWnd) && SUCCEEDED(::RegisterDragDrop(target->m_hWnd, target->m_target.Get())))
            continue;
        // The window is gone or was refused: the object returns to its unregistered state, in
        // which Register can be called again.
        target->m_target->owner = nullptr;
        target->m_target.Reset();
        target->m_hWnd = nullptr;
    }
}

IDropTarget* COleDropTarget::GetDropTarget() const
{
    return m_target.Get();
}

// The default handlers serve windows that are views. For another kind of window, or a null one,
// the cast gives null and the drag is refused; a derived target overrides them to accept drops
// elsewhere.
DROPEFFECT COleDropTarget::OnDragEnter(CWnd* pWnd, COleDataObject* pDataObject, DWORD dwKeyState, CPoint point)
{
    auto* view = dynamic_cast<CView*>(pWnd);
    return view ? view->OnDragEnter(pDataObject, dwKeyState, point) : DROPEFFECT_NONE;
}

DROPEFFECT COleDropTarget::OnDragOver(CWnd* pWnd, COleDataObject* pDataObject, DWORD dwKeyState, CPoint point)
{
    auto* view = dynamic_cast<CView*>(pWnd);
    return view ? view->OnDragOver(pDataObject, dwKeyState, point) : DROPEFFECT_NONE;
}

void COleDropTarget::OnDragLeave(CWnd* pWnd)
{
    if (auto* view = dynamic_cast<CView*>(pWnd))
        view->OnDragLeave();
}

BOOL COleDropTarget::OnDrop(CWnd* pWnd, COleDataObject* pDataObject, DROPEFFECT dropEffect, CPoint point)
{
    auto* view = dynamic_cast<CView*>(pWnd);
    return view && view->OnDrop(pDataObject, dropEffect, point);
}

DROPEFFECT COleDropTarget::OnDragScroll(CWnd*, DWORD, CPoint)
{
    // No scroll bit, so DragOver goes on to OnDragOver.
    return DROPEFFECT_NONE;
}

namespace
{
// The names from byte offset first on, each ended by a null character, up to the empty name
// that ends the list. A name that runs into the end of the block ends the reading, and then
// no names are given: a block cut short is malformed as a whole.
template <typename Char>
std::vector<CString> ReadDropNames(const BYTE* block, SIZE_T size, SIZE_T first)
{
    // Copied out character by character: a sender may put wide names at an odd offset.
    const SIZE_T count = (size - first) / sizeof(Char);
    // The caller has made sure that first lies below size, and count is rounded down to whole
    // characters, so an index below count stays inside the block.
    auto charAt = [&](SIZE_T i) {
        Char c;
        ::memcpy(&c, block + first + i * sizeof(Char), sizeof(Char));
        return c;
    };
    std::vector<CString> names;
    std::basic_string<Char> name;
    for (SIZE_T at = 0; at < count; ++at)
    {
        const Char c = charAt(at);
        if (c != 0)
        {
            name.push_back(c);
            continue;
        }
        // An empty name is the regular end of the list. The characters a, 0, b, 0, 0 give "a" and
        // "b"; without the last 0 the loop runs out and the result is empty.
        if (name.empty())
            return names;
        if constexpr (sizeof(Char) == sizeof(wchar_t))
            names.emplace_back(reinterpret_cast<const wchar_t*>(name.c_str()), static_cast<int>(name.size()));
        else
            names.push_back(AfxCodePageToWide(name.c_str(), static_cast<int>(name.size()), CP_THREAD_ACP));
        name.clear();
    }
    return {};
}
}

std::vector<CString> AfxReadDropFiles(const void* block, SIZE_T size)
{
    if (!block || size < sizeof(DROPFILES))
        return {};
    DROPFILES header;
    ::memcpy(&header, block, sizeof(header));
    // pFiles is the offset of the names from the start of the block. It must lie behind the header
    // and before the end: in a block of just the header's size, no offset passes both tests.
    if (header.pFiles < sizeof(DROPFILES) || header.pFiles >= size)
        return {};
    const BYTE* bytes = static_cast<const BYTE*>(block);
    return header.fWide ? ReadDropNames<wchar_t>(bytes, size, header.pFiles)
                        : ReadDropNames<char>(bytes, size, header.pFiles);
}

std::vector<CString> AfxGetDroppedFileNames(HDROP hDrop)
{
    std::vector<CString> names;
    UINT count = ::DragQueryFileW(hDrop, 0xFFFFFFFF, nullptr, 0);
    for (UINT i = 0; i < count; ++i)
    {
        // The length comes without the terminator, hence the extra element in the buffer and in
        // the size passed. The HDROP is only read; finishing it stays with the caller.
        UINT length = ::DragQueryFileW(hDrop, i, nullptr, 0);
        std::vector<wchar_t> buffer(length + 1);
        ::DragQueryFileW(hDrop, i, buffer.data(), length + 1);
        names.emplace_back(buffer.data());
    }
    return names;
}

// --- the clipboard without OLE

HGLOBAL AfxGlobalFromText(const CString& text, CLIPFORMAT format)
{
    const int length = text.GetLength();
    // The added character is the string's own terminator, copied along with the text: "ab" makes a
    // block of 6 bytes.
    if (format == CF_UNICODETEXT)
        return GlobalFromBytes(static_cast<LPCTSTR>(text), (static_cast<size_t>(length) + 1) * sizeof(wchar_t));
    if (format != CF_TEXT)
        return nullptr;
    // No best-fit look-alikes: a character the code page lacks becomes "?". UTF-8 as the
    // ANSI code page maps everything and takes neither option.
    const bool utf8 = ::GetACP() == CP_UTF8;
    const DWORD flags = utf8 ? 0 : WC_NO_BEST_FIT_CHARS;
    const char* unmapped = utf8 ? nullptr : "?";
    // The first call only measures. An empty text skips it, because a length of 0 is an error to
    // the function; its block is then a single zero byte.
    const int bytes = length > 0 ? ::WideCharToMultiByte(CP_ACP, flags, text, length, nullptr, 0, unmapped, nullptr) : 0;
    if (length > 0 && bytes <= 0)
        return nullptr;
    // Given an explicit length, the conversion writes no terminator; the extra byte of the zeroed
    // block serves as one.
    HGLOBAL memory = ::GlobalAlloc(GMEM_MOVEABLE | GMEM_ZEROINIT, static_cast<SIZE_T>(bytes) + 1);
    if (!memory)
        return nullptr;
    if (auto* to = static_cast<char*>(::GlobalLock(memory)))
    {
        if (bytes > 0)
            ::WideCharToMultiByte(CP_ACP, flags, text, length, to, bytes, unmapped, nullptr);
        ::GlobalUnlock(memory);
        return memory;
    }
    ::GlobalFree(memory);
    return nullptr;
}

BOOL AfxTextFromGlobal(HGLOBAL memory, CLIPFORMAT format, CString& text)
{
    if (!memory || (format != CF_UNICODETEXT && format != CF_TEXT))
        return FALSE;
    // TextFromGlobal returns an empty string when it cannot lock the block, which looks like an
    // empty text. Trying the lock first tells the two apart and leaves text unchanged on failure.
    if (!CGlobalLock(memory).Get())
        return FALSE;
    text = format == CF_UNICODETEXT ? TextFromGlobal<wchar_t>(memory) : TextFromGlobal<char>(memory);
    return TRUE;
}
