// CViewSyntaxSource: the lines and rows of a text view as the line parser reads them
// (ISyntaxTextSource), for views that colour their rows with a syntax definition. Keyword
// case corrections the parser asks for go to the view's correction sink, which queues them
// while the view paints and carries them out afterwards as an undo step of their own;
// without a sink the parser never corrects. Holds references to the view and the sink,
// which must outlive it. User-interface thread only.
#pragma once

#include "editor/syntax/SyntaxTextSource.h"
#include "editor/view/CrystalTextView.h"

class IKeywordCorrectionSink
{
public:
    virtual ~IKeywordCorrectionSink() = default;
    virtual BOOL CanQueueKeywordCorrection() = 0;
    virtual void QueueKeywordCorrection(int nLine, int nStart, LPCTSTR pszText, int nLength) = 0;
};

class CViewSyntaxSource : public ISyntaxTextSource
{
public:
    explicit CViewSyntaxSource(CCrystalTextView& view, IKeywordCorrectionSink* sink = nullptr)
        : m_view(view), m_sink(sink)
    {
    }

    int GetLineLength(int nLine) override { return m_view.GetLineLength(nLine); }
    LPCTSTR GetLineText(int nLine) override { return m_view.GetLineText(nLine); }
    int GetRowCount(int nLine) override { return m_view.GetRowCount(nLine); }
    int GetRowStart(int nLine, int nRow) override { return m_view.GetRowStart(nLine, nRow); }
    int GetRowLength(int nLine, int nRow) override { return m_view.GetRowLength(nLine, nRow); }
    LPCTSTR GetRowText(int nLine, int nRow) override { return m_view.GetRowText(nLine, nRow); }
    BOOL CanCorrectText() override { return m_sink && m_sink->CanQueueKeywordCorrection(); }
    POINT GetCaretTextPos() override { return m_view.GetCaretTextPos(); }
    void OverwriteText(int nLine, int nStart, LPCTSTR pszText, int nLength) override
    {
        if (m_sink)
            m_sink->QueueKeywordCorrection(nLine, nStart, pszText, nLength);
    }

private:
    CCrystalTextView& m_view;
    IKeywordCorrectionSink* m_sink;
};
