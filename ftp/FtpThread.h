// RunFtpOperation: one FTP operation of a server record on a worker thread (CFtpThread)
// while the user-interface thread keeps pumping messages behind a watchdog.
//
// The worker only talks to the server: it logs in first when the record is not connected
// (with a copy of the record's login), then calls the work with the link. When the work fails
// on the record's connection and that connection no longer answers (the server dropped it),
// the worker logs in afresh once and runs the work again (not for a transfer that moved data);
// the record adopts the new link, and a second failure is the one reported. The work must own
// everything it touches (capture by value; share results through std::shared_ptr): a worker
// the watchdog abandons outlives the caller. Results reach the record on the user-interface
// thread once the worker has ended: the new link is adopted, a failed login forgets a password
// that was asked for.
//
// Watchdog: a timer (60 s, SetFtpWatchdogMs for tests; for a transfer, 60 s without
// progress) that ticks even when no other message comes. On time-out the message "The FTP server doesn't respond." (5202) is shown, the
// record's link closed (which ends a blocked login and, within a moment, a listing over the
// link's own connection; a listing of the library, in active mode, ends when the server lets
// go) and let go, so the record is not connected, and the worker abandoned: it ends on
// its own, never terminated. Nothing waits for an abandoned worker, the program's exit neither.
//
// One operation per record at a time: the record is busy meanwhile (no keep-alive, no
// lending, a second operation refused); the record must outlive the call (whoever owns it
// refuses to delete a busy one). User-interface thread only; nothing throws.
#pragma once

#include "framework/base/String.h"

#include <atomic>
#include <functional>
#include <memory>

class CFtpLink;
class CFtpServerDlg;

using FtpWork = std::function<BOOL(CFtpLink& link, CString& error)>;

// The progress of a transfer, shared by its worker (which counts and reads cancel) and the
// user-interface thread (which shows it and sets cancel).
struct SFtpProgress
{
    std::atomic<ULONGLONG> done{0};
    std::atomic<ULONGLONG> total{0}; // 0: unknown
    std::atomic<bool> cancel{false};
};
// Called about ten times a second during a transfer; FALSE asks the worker to stop.
using FtpTick = std::function<bool(const SFtpProgress& progress)>;

enum class FtpRunResult
{
    Succeeded,
    Failed,   // the login or the work failed; its text was shown
    TimedOut, // the watchdog ended the wait
    Cancelled, // the user stopped a transfer; nothing was shown
    Busy,     // the record runs another operation
    Closing,  // the program is closing: the wait ended without a result
};

constexpr unsigned kFtpWatchdogMs = 60000;
void SetFtpWatchdogMs(unsigned ms);
// The clock the watchdog reads, in milliseconds: GetTickCount64 unless a test sets one of
// its own (nullptr gives it back), which it then moves on to drive a time-out.
using FtpClock = ULONGLONG (*)();
void SetFtpWatchdogClock(FtpClock clock);

// Shows failures itself (the error text, or 5202 on time-out) unless pError is given, which
// then receives the text instead. With a progress, the watchdog counts the time since the
// worker last moved it (a long transfer that moves is no hang) and tick is called meanwhile.
FtpRunResult RunFtpOperation(CFtpServerDlg& record, FtpWork work, CString* pError = nullptr,
                             std::shared_ptr<SFtpProgress> progress = nullptr, FtpTick tick = nullptr);

// The keep-alive of a connected record that is not busy: "NOOP" on a worker of its own,
// reporting nothing. FALSE when it was skipped.
BOOL SendFtpKeepAlive(CFtpServerDlg& record);

// Ends the waits of the operations that run now (on the user-interface thread) at once, as
// a time-out would but without a message: each worker is abandoned, its record disconnected,
// and RunFtpOperation answers Closing. For the program's close, which must not wait.
void AbandonFtpOperations();

// Workers that have not ended yet (abandoned ones included).
int GetLiveFtpWorkers();
