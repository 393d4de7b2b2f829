// CViewSyntaxSource: the lines and rows of a text view as the line parser reads them
// (ISyntaxTextSource), for views that colour their rows with a syntax definition. It never
// lets the parser correct the case of keywords: a view that edits offers that itself.
// Holds a reference to the view, which must outlive it. User-interface thread only.
#pragma once

#include "editor/syntax/SyntaxTextSource.h"
#include "editor/view/CrystalTextView.h"

class CViewSyntaxSource : public ISyntaxTextSource
{
public:
    explicit CViewSyntaxSource(CCrystalTextView& view) : m_view(view) {}

    int GetLineLength(int nLine) override { return m_view.GetLineLength(nLine); }
    LPCTSTR GetLineText(int nLine) override { return m_view.GetLineText(nLine); }
    int GetRowCount(int nLine) override { return m_view.GetRowCount(nLine); }
    int GetRowStart(int nLine, int nRow) override { return m_view.GetRowStart(nLine, nRow); }
    int GetRowLength(int nLine, int nRow) override { return m_view.GetRowLength(nLine, nRow); }
    LPCTSTR GetRowText(int nLine, int nRow) override { return m_view.GetRowText(nLine, nRow); }
    BOOL CanCorrectText() override { return FALSE; }
    POINT GetCaretTextPos() override { return m_view.GetCaretTextPos(); }
    void OverwriteText(int, int, LPCTSTR, int) override {}

private:
    CCrystalTextView& m_view;
};
