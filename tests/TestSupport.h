// Helpers shared by the test programs: scratch folders and small files.
#pragma once

#include "framework/base/String.h"

#include <cstdio>
#include <functional>
#include <ostream>
#include <set>
#include <string>
#include <thread>
#include <vector>

// Shows strings as text in test failures.
inline void PrintTo(const CString& text, std::ostream* os)
{
    *os << '"' << CStringA(AfxWideToCodePage(text.GetString(), text.GetLength(), CP_UTF8)).GetString() << '"';
}

namespace qvtest
{
// A test waits for a condition, never for a time; the deadline of such a wait only bounds a
// failure, and a loaded machine (a user's slow one) must never reach it. Tests name the time a
// quiet machine needs at most: Patient gives what every wait allows instead, that time times
// the patience, the environment variable QV_TEST_PATIENCE (10 unless set).
DWORD Patient(DWORD ms);
// Waits until the condition holds, looking every pollMs; whether it held within Patient(ms).
// With pump, this thread's messages are answered meanwhile (timers, posted work).
bool WaitUntil(const std::function<bool()>& condition, DWORD ms = 10000, bool pump = false, DWORD pollMs = 20);

// Runs fn from a thread timer after ms milliseconds (once), also inside a modal loop or a
// menu; the timers of one test run in the order they were set. Returns the timer's id.
UINT_PTR After(UINT ms, std::function<void()> fn);
// Forgets a timer that has not run yet.
void Cancel(UINT_PTR id);
// Runs act with the window find gives, once it gives one: find is asked every 20 ms from a
// thread timer (so also inside a modal loop or a menu). A window that has not come within
// Patient(ms) fails the test, and act does not run.
void WhenFound(std::function<HWND()> find, std::function<void(HWND)> act, DWORD ms = 10000);
// A visible top-level window of this thread that has a child of that control id; nullptr if none.
HWND ThreadWindowWith(int controlId);
// The programs this test program started that still run, by process id. A check that
// nothing started a program compares them before and after: a program that started either
// runs still or left its trace before it ended.
std::set<DWORD> RunningChildPrograms();
// The keyboard focus of this thread's window topLevel, made the active window first (a test
// that showed another window of its own meanwhile took the activation; the dialog manager
// gives back the focus it kept).
HWND FocusWithin(HWND topLevel);

// The pixels a button lacks to show its caption beside a picture iconWidth pixels wide (0 when
// both fit; the kit's button draws the picture alone when they do not): its frame and margins
// take 4 pixels a side, the gap between picture and caption 4. The caption is measured in the
// button's own font.
int ButtonCaptionShortfall(HWND button, int iconWidth);

// The pixels a window's own scroll bar (OBJID_VSCROLL or OBJID_HSCROLL) shows on screen, row
// by row; empty when the bar cannot be read.
std::vector<DWORD> ScrollBarPixels(HWND hWnd, LONG object);

// The folder of test servers a ctest fixture started: its Unix path is in the environment
// variable, the prefix sees it below Z:. Opens its "ports" file for reading; nullptr with why
// set when the variable is not set (expected false: the servers run only under ctest) or the
// servers wrote no ports (expected true).
FILE* OpenTestServerPorts(LPCWSTR variable, LPCWSTR servers, CString& dir, CString& why, bool& expected);

// A window of another thread holds the clipboard open while this lives, as another program
// holding it for a moment does.
class ClipboardHolder
{
public:
    ClipboardHolder();
    ~ClipboardHolder();
    ClipboardHolder(const ClipboardHolder&) = delete;
    ClipboardHolder& operator=(const ClipboardHolder&) = delete;

private:
    HANDLE m_opened;
    HANDLE m_release;
    std::thread m_thread;
};

// A fresh folder under the temp folder, removed with everything in it when destroyed.
class ScratchDir
{
public:
    ScratchDir();
    ~ScratchDir();
    ScratchDir(const ScratchDir&) = delete;
    ScratchDir& operator=(const ScratchDir&) = delete;

    const CString& Path() const { return m_path; }
    // m_path + "\\" + name
    CString operator/(const wchar_t* name) const;

private:
    CString m_path;
};

// Writes bytes to a file, replacing it; returns false on failure.
bool WriteBytes(const wchar_t* path, const std::string& bytes);
// The whole file as bytes; empty when it cannot be read.
std::string ReadBytes(const wchar_t* path);
// A sparse file of the given length (all zeros; on the host file system a hole); false when
// it cannot be made.
bool MakeSparseFile(const wchar_t* path, ULONGLONG length);
// Removes a folder tree (files first). Does not follow reparse points.
void RemoveTree(const wchar_t* path);
// The permission bits of the file's Unix mode in octal ("755"), read with stat(1) from the
// Linux side under Wine, where no Windows function shows the execute bits; empty when not
// under Wine or the shell did not answer in time. SetUnixMode sets them with chmod(1); false
// in the same cases or when chmod failed.
std::string UnixMode(const wchar_t* path);
bool SetUnixMode(const wchar_t* path, const char* mode);
// A CF_HDROP block (a DROPFILES header, the names, an empty name), wide or narrow, as
// another program offers dropped files; the caller owns it.
HGLOBAL MakeDropFiles(const std::vector<CString>& names, bool wide = true);
// The lines of text, split at LF, each without a CR at its end; no line after a final LF.
std::vector<CString> SplitLines(const CString& text);

// One record of a fixture that keeps the answer of GNU grep for a pattern: the pattern and
// the lines (from 0) in which grep found a match. The file holds one record per line, the
// line numbers from 1 separated by blanks, a tab and the pattern; "#" starts a comment.
struct SGrepAnswer
{
    std::wstring pattern;
    std::set<int> lines;
};
std::vector<SGrepAnswer> ReadGrepAnswers(const wchar_t* path);
}
