// What a callback that Windows or COM calls does with an exception it catches: it never lets
// it cross into the system, and it never shows a box from inside the failing call. These
// helpers turn the exception being handled into the text the user is shown, and carry the
// failure of a worker thread over to the thread that started it, whose message loop shows it
// (framework/win: AfxReportHandlerException, AfxShowPendingReports).
// Any thread.
#pragma once

#include "framework/base/String.h"

#include <vector>

// The text for the exception being handled (call inside a catch block): the framework
// exception's own message, "Insufficient memory..." for running out of memory, the command
// failure text otherwise. quiet receives TRUE for the user's cancel, which is not reported.
CString AfxDescribeCurrentException(BOOL& quiet) noexcept;

// Queues a worker's failure text for the thread threadId and wakes that thread's loop.
void AfxQueueThreadFailure(DWORD threadId, const CString& text) noexcept;
// Takes the failures queued for the calling thread, oldest first.
std::vector<CString> AfxTakeThreadFailures();
