// CFrameShutdown: the main frame's part that knows whether the program is closing. It holds
// the three states of a close (the program is closing its documents itself, File > Exit asked
// for the close, this instance agreed to end the Windows session) and the steps a close runs
// over every document: the "Documents not saved" dialog and the crash-recovery copies.
// Owned by the main frame (MainFrameShutdown.cpp runs the close itself); the rest of the
// program changes the states only through it. User-interface thread only.
#pragma once

#include <windows.h>

class CFrameShutdown
{
public:
    // While the program closes documents itself, closing the last one opens no new untitled
    // one.
    BOOL IsClosing() const { return m_bClosing; }
    void SetClosing(BOOL closing) { m_bClosing = closing; }
    // File > Exit asked for the close: it really closes, even in tray mode.
    BOOL IsExitRequested() const { return m_bExitRequested; }
    void SetExitRequested(BOOL requested) { m_bExitRequested = requested; }
    // This instance answered WM_QUERYENDSESSION with TRUE; taking the answer forgets it.
    void SetEndSessionAgreed(BOOL agreed) { m_bEndSessionAgreed = agreed; }
    BOOL TakeEndSessionAgreed()
    {
        const BOOL agreed = m_bEndSessionAgreed;
        m_bEndSessionAgreed = FALSE;
        return agreed;
    }

    // The "Documents not saved" dialog, then the ticked documents and projects are saved.
    // FALSE when the user cancelled or, with stopOnFailure, a save failed.
    BOOL SaveModifiedDocuments(BOOL documents, BOOL projects, BOOL stopOnFailure);
    // Every modified document's crash-recovery copy.
    void WriteRecoveryCopies();

private:
    BOOL m_bClosing = FALSE;
    BOOL m_bExitRequested = FALSE;
    BOOL m_bEndSessionAgreed = FALSE;
};
