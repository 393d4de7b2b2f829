// CEditUndoGroup: the undo group of one editing command of the edit view, so that the steps
// the command records undo as one. Opened by the constructor and closed by the destructor
// with the view's hook (automatic indentation after a typed line break); while an exception
// unwinds the group closes without the hook. Only a group opened here is closed here.
#pragma once

#include "editor/buffer/CrystalTextBuffer.h"

#include <exception>

class CEditUndoGroup
{
public:
    enum class Mode
    {
        UnlessOpen, // join the group a caller keeps open, else open one
        NewStep,    // always start a new step (inside a caller's group too)
    };

    CEditUndoGroup(CCrystalTextBuffer& buffer, ITextBufferView* view, Mode mode = Mode::UnlessOpen)
        : m_buffer(buffer), m_pView(view), m_nExceptions(std::uncaught_exceptions())
    {
        m_bOpened = !buffer.IsUndoGroupOpen();
        if (m_bOpened || mode == Mode::NewStep)
            buffer.OpenUndoGroup(FALSE);
    }
    ~CEditUndoGroup() noexcept(false)
    {
        if (!m_bOpened)
            return;
        const bool unwinding = std::uncaught_exceptions() > m_nExceptions;
        m_buffer.CloseUndoGroup(unwinding ? nullptr : m_pView);
    }
    CEditUndoGroup(const CEditUndoGroup&) = delete;
    CEditUndoGroup& operator=(const CEditUndoGroup&) = delete;

private:
    CCrystalTextBuffer& m_buffer;
    ITextBufferView* m_pView;
    int m_nExceptions;
    bool m_bOpened = false;
};
