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
// A view with the text view's data model readable and writable by the tests, and the modal
// drag loop replaced by a stand-in.
template <class View>
class ProbeOf : public View
{
public:
    using View::m_bAltColumnSelection;
    using View::m_bHasFocus;
    using View::m_bMarkerArea;
    using View::m_dwEditMarks;
    using View::m_nFirstColumn;
    using View::m_nIdealCaretColumn;
    using View::m_nLineNumberWidth;
    using View::m_nTopRow;
    using View::m_nWrapWidth;
    using View::m_ptCaret;
    using View::m_ptSelAnchor;
    using View::m_ptSelFrom;
    using View::m_ptSelTo;
    using View::m_pWrapData;
    using View::m_bHasBookmarks;
    using View::m_bHasEditMarks;
    using View::m_bMouseSelecting;
    using View::m_bSelectingWords;
    using View::m_bSelectingLines;
    using View::m_bDragPending;
    using View::m_bDragInProgress;
    using View::m_ptDraggedStart;
    using View::m_ptDraggedEnd;
    using View::m_bDraggedColumn;
    using View::m_bColumnMode;

    // Stands in for the modal drag loop: DROPEFFECT_NONE (cancelled) unless a test sets it.
    std::function<DWORD(COleDataSource&, DWORD)> dragLoop;
    DWORD RunDragLoop(COleDataSource& source, DWORD allowedEffects) override
    {
        return dragLoop ? dragLoop(source, allowedEffects) : 0;
    }
};

// The text view, with the end of a drag counted instead of acted on.
class ProbeView : public ProbeOf<CCrystalTextView>
{
public:
    int dragFinishedCalls = 0;
    DWORD dragFinishedEffect = 0;
    void OnDragFinished(DWORD effect) override
    {
        ++dragFinishedCalls;
        dragFinishedEffect = effect;
    }
};

// The font of the tests: "Courier New", 10 points at 96 dpi.
LOGFONTW TestFont();

// The helpers of the view tests, over whichever view a fixture makes (NewView).
class ViewFixture : public testing::Test
{
protected:
    enum Modifier : unsigned
    {
        None = 0,
        Shift = 1,
        Ctrl = 2,
        Alt = 4,
    };

    ViewFixture();
    ~ViewFixture() override;

    // A new view object (not yet a window); the fixture keeps its own typed pointer to it.
    virtual CCrystalTextView* NewView() = 0;

    // Fills the buffer with the lines and shows them in a new hidden view of the given
    // client size (the test font, default colours, caret at (0, 0)).
    CCrystalTextView& ShowView(std::initializer_list<const wchar_t*> lines, int clientWidth, int clientHeight);
    // The buffer becomes count lines "line" (the last one last) and the view shows them.
    void FillLines(int count, const wchar_t* last = L"line");
    // A new view of count such lines whose client area is rows rows high.
    CCrystalTextView& ShowLinesView(int count, int clientWidth, int rows, const wchar_t* last);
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
    // Where the thread's system caret stands, in its window's client coordinates.
    static CPoint SystemCaret()
    {
        POINT point{-1, -1};
        ::GetCaretPos(&point);
        return CPoint(point);
    }

    qvtest::AnsweringApp app;
    CCrystalTextBuffer buffer;
    // Destroys the window of the view shown last, unless a test did (the view deletes itself).
    void DestroyShown();

    CCrystalTextView* shown = nullptr; // the view NewView made
    HWND shownWindow = nullptr;        // and its window
    int cw = 0; // the view's measured cell width
    int rh = 0; // and row height
};

class TextViewTest : public ViewFixture
{
protected:
    // The view Show makes; fixtures of derived views make theirs.
    virtual ProbeView* MakeView() { return new ProbeView; }
    CCrystalTextView* NewView() override { return view = MakeView(); }

    ProbeView& Show(std::initializer_list<const wchar_t*> lines, int clientWidth = 640, int clientHeight = 400)
    {
        ShowView(lines, clientWidth, clientHeight);
        return *view;
    }
    ProbeView& ShowLines(int count, int clientWidth, int rows, const wchar_t* last = L"line")
    {
        ShowLinesView(count, clientWidth, rows, last);
        return *view;
    }

    ProbeView* view = nullptr;
};
}
