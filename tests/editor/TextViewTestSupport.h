// Fixture of the text-view tests: a hidden text view window over a buffer, in "Courier New"
// (Liberation Mono under Wine), with its protected state in reach of the tests and keys
// pressed through WM_KEYDOWN with the modifier state set for the thread.
#pragma once

#include "BufferTestSupport.h"
#include "framework/WindowTestSupport.h"
#include "editor/view/CrystalTextView.h"
#include "framework/win/CmdUI.h"

#include <gtest/gtest.h>

#include <functional>
#include <initializer_list>
#include <string>

namespace viewtest
{
// The text view with its data model readable and writable by the tests.
class ProbeView : public CCrystalTextView
{
public:
    using CCrystalTextView::m_bAltColumnSelection;
    using CCrystalTextView::m_bHasFocus;
    using CCrystalTextView::m_bMarkerArea;
    using CCrystalTextView::m_dwEditMarks;
    using CCrystalTextView::m_nFirstColumn;
    using CCrystalTextView::m_nIdealCaretColumn;
    using CCrystalTextView::m_nLineNumberWidth;
    using CCrystalTextView::m_nTopRow;
    using CCrystalTextView::m_nWrapWidth;
    using CCrystalTextView::m_ptCaret;
    using CCrystalTextView::m_ptSelAnchor;
    using CCrystalTextView::m_ptSelFrom;
    using CCrystalTextView::m_ptSelTo;
    using CCrystalTextView::m_pWrapData;
    using CCrystalTextView::m_bHasBookmarks;
    using CCrystalTextView::m_bHasEditMarks;
    using CCrystalTextView::m_bMouseSelecting;
    using CCrystalTextView::m_bSelectingWords;
    using CCrystalTextView::m_bSelectingLines;
    using CCrystalTextView::m_bDragPending;
    using CCrystalTextView::m_bDragInProgress;
    using CCrystalTextView::m_ptDraggedStart;
    using CCrystalTextView::m_ptDraggedEnd;
    using CCrystalTextView::m_bDraggedColumn;
    using CCrystalTextView::m_bColumnMode;

    // Stands in for the modal drag loop: DROPEFFECT_NONE (cancelled) unless a test sets it.
    std::function<DWORD(COleDataSource&, DWORD)> dragLoop;
    int dragFinishedCalls = 0;
    DWORD dragFinishedEffect = 0;
    DWORD RunDragLoop(COleDataSource& source, DWORD allowedEffects) override
    {
        return dragLoop ? dragLoop(source, allowedEffects) : 0;
    }
    void OnDragFinished(DWORD effect) override
    {
        ++dragFinishedCalls;
        dragFinishedEffect = effect;
    }
};

// The font of the tests: "Courier New", 10 points at 96 dpi.
LOGFONTW TestFont();

class TextViewTest : public testing::Test
{
protected:
    enum Modifier : unsigned
    {
        None = 0,
        Shift = 1,
        Ctrl = 2,
        Alt = 4,
    };

    TextViewTest();
    ~TextViewTest() override;

    // The view Show makes; fixtures of derived views make theirs.
    virtual ProbeView* MakeView() { return new ProbeView; }

    // Fills the buffer with the lines and shows them in a new hidden view of the given
    // client size (the test font, default colours, caret at (0, 0)).
    ProbeView& Show(std::initializer_list<const wchar_t*> lines, int clientWidth = 640, int clientHeight = 400);
    // The buffer becomes count lines "line" (the last one last) and the view shows them.
    void FillLines(int count, const wchar_t* last = L"line");
    // A new view of count such lines whose client area is rows rows high.
    ProbeView& ShowLines(int count, int clientWidth, int rows, const wchar_t* last = L"line");
    // Resizes the view so that its client area has the size (scroll bars come and go).
    void SetClientSize(int width, int height);
    // The client width that gives a wrap width of columns.
    int ClientWidthForWrap(int columns);
    // WM_KEYDOWN of vk to the view with the modifiers held.
    void Press(UINT vk, unsigned modifiers = None);
    // A command routed to the view.
    void Command(UINT id);
    // The rows of a line as (start, length) pairs; one pair for a line that is not wrapped.
    std::vector<std::pair<int, int>> RowsOf(int line);
    void Select(CPoint from, CPoint to);
    // A client point inside the cell of (column, screen row) counted from the window's first
    // column and top row; it turns into that position with or without rounding.
    CPoint CellPoint(int column, int row);
    // A mouse message at the point with the modifiers held (Alt through the key state).
    void Mouse(UINT message, CPoint point, unsigned modifiers = None);
    // The update state of a command id as the view's handlers set it.
    CTestCmdUI Update(UINT id);

    qvtest::AnsweringApp app;
    CCrystalTextBuffer buffer;
    ProbeView* view = nullptr;
    int cw = 0; // the view's measured cell width
    int rh = 0; // and row height
};
}
