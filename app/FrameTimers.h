// CFrameTimers: the main frame's periodic work on its window timers: the check for files
// that other programs changed (timer 0, every five seconds while "DetectChanges" is set),
// the status bar's clock and elapsed-time panes (timer 1, every second: idle updates follow
// only input, so an idle window's clock would stop) and each document's auto-save timer (ids from 6 up, never 1000 nor a tool's id). Owned by
// the main frame, whose window holds the timers; the documents reach it through the shell's
// document host. User-interface thread only. A file that cannot be read is skipped.
#pragma once

#include <windows.h>

class CMainFrame;

class CFrameTimers
{
public:
    static constexpr UINT_PTR kFileChangeTimer = 0;
    static constexpr UINT_PTR kStatusClockTimer = 1;

    explicit CFrameTimers(CMainFrame& frame) : m_frame(frame) {}

    // Starts the file-change check and the status bar's clock (the frame's creation).
    void Start();
    // The file-change check stops while the program itself changes or asks about files,
    // and starts its period again afterwards.
    void PauseFileChangeCheck();
    void ResumeFileChangeCheck();

    // The frame's timer of the id ran: TRUE when it was the file-change check, the clock or
    // an auto-save timer (carried out), FALSE for any other id.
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
