// CFrameTimers: the main frame's periodic work on its window timers: the check for files
// that other programs changed (timer 0, every five seconds while "DetectChanges" is set)
// and each document's auto-save timer (ids from 6 up, never 1000 nor a tool's id). Owned by
// the main frame, whose window holds the timers; the documents reach it through the shell's
// document host. User-interface thread only. A file that cannot be read is skipped.
#pragma once

#include <windows.h>

class CMainFrame;

class CFrameTimers
{
public:
    explicit CFrameTimers(CMainFrame& frame) : m_frame(frame) {}

    // The frame's timer of the id ran: TRUE when it was the file-change check or an
    // auto-save timer (carried out), FALSE for any other id.
    BOOL OnTimer(UINT_PTR nIDEvent);
    // The auto-save timer id of a new document: the lowest from 6 up that no open document
    // holds (never 1000 nor a tool's id); its timer runs when "AutoSaveFiles" (binary:
    // "AutoSaveBinaryFiles") gives minutes.
    UINT AddAutoSaveTimer(BOOL binary);
    void KillAutoSaveTimer(UINT id);
    // Every document's auto-save timer follows the periods of the settings as they are now.
    void ResetAutoSaveTimers();
    // Compares every text document that has a file with it and offers to reload the ones
    // another program changed (timer 0).
    void CheckFileChanges();
    // Saves the document that holds the auto-save timer id, when that is safe.
    void AutoSave(UINT id);

private:
    CMainFrame& m_frame;
};
