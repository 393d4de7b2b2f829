// ITextDocumentView: what a text document needs from each of its views beyond the buffer's
// notifications: being connected to the document's buffer, its bookmark state, and its caret
// and scroll positions, which survive a reload. The text view implements it beside CView;
// the document finds it with dynamic_cast on its views and never owns them.
// User-interface thread only; nothing throws.
#pragma once

#include <windows.h>

class CCrystalTextBuffer;

class ITextDocumentView
{
public:
    virtual ~ITextDocumentView() = default;

    // The view shows buffer (nullptr: none) and registers itself with it.
    virtual void ConnectBuffer(CCrystalTextBuffer* buffer) = 0;
    // Bookmarks were set on the buffer's lines: the view updates what it shows of them.
    virtual void UpdateBookmarkState() {}
    // The view's edit-mark options: 0x1 show edit marks, 0x100 forget them all on save.
    virtual DWORD GetEditMarkOptions() const { return 0; }

    // Where the view is: caret (x character, y line), first visible line, horizontal offset.
    struct SPosition
    {
        POINT caret{};
        int topLine = 0;
        int offsetChar = 0;
    };
    virtual SPosition GetPosition() const { return SPosition(); }
    // Scrolls to the position and puts the caret there with an empty selection.
    virtual void SetPosition(const SPosition& position) {}
};
