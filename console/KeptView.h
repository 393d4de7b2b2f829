// CKeptView: what the user sees of a pane's rich-edit control, and the selection they made,
// kept while the program changes the text (output put in before the input line, the oldest
// lines dropped from the front). Taken before the changes, told of each one, put back after:
// - a window that showed the end of the text shows the end again: it follows the output;
// - otherwise the first line shown stays where it was on the screen while it is kept; once
//   it is dropped the window shows the beginning of what is kept;
// - a selection of the user's stays on the same text while that is kept; the input line's
//   caret goes where the program puts it.
// The control brings every place it changes into view; those scrolls are not drawn: the
// window stops drawing before the first change that would scroll it away from what it
// shows, and is drawn once when the view is back. A window that already does not draw is
// left so. User-interface thread only.
#pragma once

#include "framework/controls/CommonCtrls.h"

// The client position of a character of a rich-edit control (the end of the text included).
CPoint RichEditPosFromChar(const CRichEditCtrl& control, long index);
// Whether the control's window shows its last line (a window without height counts as such).
bool RichEditShowsEnd(const CRichEditCtrl& control);
// Where the window's top left is in the text's own pixels: what EM_SETSCROLLPOS takes.
// (EM_GETSCROLLPOS scales its answer down once the text is taller than 65,535 pixels.)
CPoint RichEditScrollPos(const CRichEditCtrl& control);

class CKeptView
{
public:
    // inputStart: where the input line begins; a caret there or after it is the program's.
    CKeptView(CRichEditCtrl& control, long inputStart);
    // Draws the window again when the changes stopped it drawing.
    ~CKeptView();
    CKeptView(const CKeptView&) = delete;
    CKeptView& operator=(const CKeptView&) = delete;

    // Before the program replaces the characters from `from` on.
    void BeforeChange(long from);
    // After it replaced [from, to) with inserted characters.
    void AfterChange(long from, long to, long inserted);
    // The selection and the window as they were; caret: the input line's caret now.
    void Restore(long caret);

private:
    void StopDrawing();

    CRichEditCtrl& m_control;
    bool m_bFollowing = true;
    bool m_bUserSelection = false; // a selection of the user's, not the input line's caret
    bool m_bSelectionLost = false;
    long m_selStart = 0;
    long m_selEnd = 0;
    long m_anchor = 0;    // the first character of the first line shown
    long m_anchorTop = 0; // its client y then
    bool m_bAnchorLost = false;
    long m_scrollX = 0;
    bool m_bQuiet = false;
};
