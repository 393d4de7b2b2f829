// ICrystalPageInfo: the print settings and print engine of one view, as the view hands its
// printing over to them (the framework's printing hooks and the print commands). The engine
// reads the view it is given through its own source of the view's lines, so a text view and
// a hexadecimal view print through the same interface. One object per view, owned by it,
// made by the text-view host on first use. User-interface thread only. Printing failures end
// the job as the engine reports them.
#pragma once

#include "framework/base/AfxBase.h"

#include <memory>

class CDC;
class CPrintInfo;
class CView;

class ICrystalPageInfo
{
public:
    virtual ~ICrystalPageInfo() = default;
    // The print dialog with the page range computed in advance; FALSE when cancelled.
    virtual BOOL DoPreparePrinting(CPrintInfo* pInfo) = 0;
    virtual void OnBeginPrinting(CDC* pDC, CPrintInfo* pInfo) = 0;
    virtual void OnPrepareDC(CDC* pDC, CPrintInfo* pInfo) = 0;
    virtual void OnEndPrinting(CDC* pDC, CPrintInfo* pInfo) = 0;
    // Prints the view (direct: without the print dialog).
    virtual void OnFilePrint(CView& view, BOOL direct) = 0;
    virtual void OnFilePrintPreview(CView& view) = 0;
    // The page-setup sheet on a copy of the settings, stored on OK.
    virtual void PageSetup() = 0;
    virtual void PrintPage(CDC* pDC, CPrintInfo* pInfo, CView& view) = 0;
};

// The print engine a view owns: made on first use, released by a settings reload so that the
// next print reads the stored settings. A print job or preview pumps messages, and a reload
// can arrive then: while one runs (a CUse lives) the release waits until it ends, so the
// engine is never deleted under it.
class CPageInfoSlot
{
public:
    ICrystalPageInfo* Get() const { return m_engine.get(); }
    template <class Make> ICrystalPageInfo* Ensure(Make make)
    {
        if (!m_engine)
            m_engine = make();
        return m_engine.get();
    }
    void Release()
    {
        if (m_uses > 0)
            m_releaseWhenDone = true;
        else
            m_engine.reset();
    }
    bool IsReleasePending() const { return m_releaseWhenDone; }

    // Print (direct: without the dialog) and Print Preview through engine, marked in use while
    // its job pumps messages (a settings reload meanwhile releases it afterwards); false when
    // there is no engine (a view then prints on its own).
    bool Print(ICrystalPageInfo* engine, CView& view, BOOL direct);
    bool Preview(ICrystalPageInfo* engine, CView& view);

    // Marks the engine in use for the lifetime of the object.
    class CUse
    {
    public:
        explicit CUse(CPageInfoSlot& slot) : m_slot(slot) { ++m_slot.m_uses; }
        ~CUse()
        {
            if (--m_slot.m_uses == 0 && m_slot.m_releaseWhenDone)
            {
                m_slot.m_releaseWhenDone = false;
                m_slot.m_engine.reset();
            }
        }
        CUse(const CUse&) = delete;
        CUse& operator=(const CUse&) = delete;

    private:
        CPageInfoSlot& m_slot;
    };

private:
    template <class Run> bool RunInUse(ICrystalPageInfo* engine, Run run)
    {
        if (!engine)
            return false;
        CUse use(*this);
        run(*engine);
        return true;
    }

    std::unique_ptr<ICrystalPageInfo> m_engine;
    int m_uses = 0;
    bool m_releaseWhenDone = false;
};

inline bool CPageInfoSlot::Print(ICrystalPageInfo* engine, CView& view, BOOL direct)
{
    return RunInUse(engine, [&](ICrystalPageInfo& e) { e.OnFilePrint(view, direct); });
}

inline bool CPageInfoSlot::Preview(ICrystalPageInfo* engine, CView& view)
{
    return RunInUse(engine, [&](ICrystalPageInfo& e) { e.OnFilePrintPreview(view); });
}
