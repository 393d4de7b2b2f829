// Fixture of the edit-view tests: a hidden edit view over a buffer (the text-view fixture's
// helpers), with its state in reach of the tests, the dialogs it asks and its clock replaced
// by answers the tests set, and keys typed as WM_CHAR messages.
#pragma once

#include "TextViewTestSupport.h"
#include "editor/view/CrystalEditView.h"
#include "editor/view/EditDropTargetImpl.h"

#include <string>

namespace viewtest
{
class ProbeEditView : public ProbeOf<CCrystalEditView>
{
public:
    using CCrystalEditView::m_bDropCaretShown;
    using CCrystalEditView::m_bOverwrite;
    using CCrystalEditView::m_ptCaretBeforeDrag;
    using CCrystalEditView::m_ptDropPosition;

    // What the Text Wrap dialog answers (FALSE: Cancel), the Insert Date dialog's format, and
    // the local time of now.
    BOOL wrapAccepted = TRUE;
    int wrapWidth = 80;
    int wrapAsked = 0;
    CString dateFormat;
    SYSTEMTIME now{2024, 5, 1, 6, 13, 5, 9, 0}; // Monday 6 May 2024, 13:05:09

    BOOL AskWrapWidth(int& width) override
    {
        ++wrapAsked;
        width = wrapWidth;
        return wrapAccepted;
    }
    BOOL AskDateFormat(CString& format) override
    {
        format = dateFormat;
        return !dateFormat.IsEmpty();
    }
    SYSTEMTIME GetLocalTimeNow() override { return now; }
};

class EditViewTest : public ViewFixture
{
protected:
    CCrystalTextView* NewView() override { return view = new ProbeEditView; }

    // A new view over the lines; a view shown before goes first.
    ProbeEditView& Show(std::initializer_list<const wchar_t*> lines, int clientWidth = 640, int clientHeight = 400)
    {
        DestroyShown();
        ShowView(lines, clientWidth, clientHeight);
        return *view;
    }
    // Each character of the text as one WM_CHAR message to the view.
    void Type(const wchar_t* text)
    {
        for (; *text; ++text)
            view->SendMessage(WM_CHAR, *text, 1);
    }
    // The buffer's lines joined with LF.
    std::wstring Text() const { return qvtest::BufferText(buffer); }
    // The name of the step Undo would take back ("" when there is none).
    std::wstring UndoName() const
    {
        CString name;
        if (buffer.CanUndo())
            buffer.GetUndoMenuText(name);
        return name.Str();
    }
    CPoint Caret() { return view->GetCaretTextPos(); }
    std::pair<CPoint, CPoint> Selection()
    {
        CPoint start;
        CPoint end;
        view->GetSelectionRange(start, end);
        return {start, end};
    }

    ProbeEditView* view = nullptr;
};
}
