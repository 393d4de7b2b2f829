// CFrameSession: the main frame's part that writes the open-files session ("LastFiles")
// when the program closes or Windows ends the session: every document with a path, where
// its first view was left, and which one was active. Reading it back at start-up is the
// application's (CQuilvernApp::RestoreSession). Owned by the main frame; user-interface
// thread only. A settings key that cannot be written leaves the session as it was.
#pragma once

class CMDIFrameWnd;

class CFrameSession
{
public:
    explicit CFrameSession(CMDIFrameWnd& frame) : m_frame(frame) {}

    // Rewrites "LastFiles": every document with a path (a URL without its password), where
    // its first view is, and the active one; only the deletion when "OpenFilesOnInit" is 0.
    void SaveSession();

private:
    CMDIFrameWnd& m_frame;
};
