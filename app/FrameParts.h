// IFrameParts: the main frame as the application object and the shell's hosts reach it,
// without the frame's own class: its parts, each an object with a header of its own (the
// session, the shutdown, the timers, the tools and the docking panes), the file browser and
// the status bar, and the steps start-up runs once the frame exists. The frame (MainFrame.h) implements it and
// owns every part; nothing here outlives the frame's window. User-interface thread only.
#pragma once

#include "framework/base/String.h"

class CFileBrowserSeam;
class CFrameSession;
class CFrameShutdown;
class CFrameTimers;
class CFrameTools;
class CMDIFrameWnd;
class CFramePanes;
class CStatusBarEx;

class IFrameParts
{
public:
    virtual CFrameSession& GetSession() = 0;
    virtual CFrameShutdown& GetShutdown() = 0;
    virtual CFrameTimers& GetTimers() = 0;
    virtual CFrameTools& GetTools() = 0;
    virtual CFramePanes& GetPanes() = 0;
    // The file browser: the File Browser pane's, unless another one was plugged in.
    virtual CFileBrowserSeam& GetFileBrowser() = 0;
    virtual CStatusBarEx& GetStatusBar() = 0;

    // Start-up steps, once the frame's window exists (MainFrame.h says what each does).
    virtual void LoadUserShortcuts() = 0;
    virtual void AddInsertModeKey() = 0;
    virtual BOOL ShowWithSavedPlacement(int nCmdShow) = 0;

protected:
    ~IFrameParts() = default;
};

// A new main frame, its window not created yet (LoadFrame makes it; a frame that fails to
// load deletes itself). Its command bars keep their state in commandBarsFile; empty is
// "CommandBars" in the per-user state folder.
CMDIFrameWnd* NewMainFrame(const CString& commandBarsFile);
