// What the text buffer needs from a view that shows it. The text view implements this; the
// buffer keeps a list of attached views (not owned) and calls them on the buffer's thread
// while it changes. A view may detach itself from inside OnBufferChanged.
#pragma once

#include <windows.h>

class CUpdateContext;

class ITextBufferView
{
public:
    virtual ~ITextBufferView() = default;

    // The text or the line flags changed. source is the view that made the change (or
    // nullptr), context moves the view's positions (or is nullptr), flags are ViewUpdateFlag
    // bits, line is the first changed line (-1: the whole text).
    virtual void OnBufferChanged(ITextBufferView* source, CUpdateContext* context, DWORD flags, int line) = 0;

    // TRUE when the view wraps long lines; a change made from such a view makes every view
    // recount its rows.
    virtual BOOL GetWordWrap() const { return FALSE; }

    // Called on the source view when it closes an undo group, with the last recorded step.
    // Steps the view records from here form a group of their own.
    virtual void AfterTextEdit(int action, const wchar_t* text) {}

    // The view's edit-mark options: 0x1 show edit marks, 0x2 forget the marks when every
    // change is undone.
    virtual DWORD GetEditMarks() const { return 0; }

    // The buffer's modified state changed; the view passes it to its document.
    virtual void OnBufferModified(BOOL modified) {}
};
