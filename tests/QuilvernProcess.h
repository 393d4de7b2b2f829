// Runs the real editor (quilvern.exe, built beside the test programs) from a test: starts it
// with arguments in a chosen folder, waits for its main window, asks the probe (app/Probe.h)
// for its state and parses the answer, closes it and reads its exit code. The program runs
// in the test's own Wine prefix and reads the real settings key there.
#pragma once

#include "framework/base/Handle.h"
#include "framework/base/String.h"

#include <map>
#include <vector>

namespace qvtest
{
// One line of a probe report: its kind and its name=value fields.
struct ProbeRecord
{
    CString kind;
    std::map<CString, CString> fields;
    // The field's value; empty when it is missing.
    CString Get(const wchar_t* name) const;
};

struct ProbeReport
{
    std::vector<ProbeRecord> records;
    bool complete = false; // the report ended with its "end" line
    std::vector<ProbeRecord> OfKind(const wchar_t* kind) const;
    // The first record of that kind whose field has that value (any case); nullptr if none.
    const ProbeRecord* Find(const wchar_t* kind, const wchar_t* field, const CString& value) const;
};

// Parses the text of a probe report.
ProbeReport ParseProbeReport(const CString& text);

class QuilvernProcess
{
public:
    QuilvernProcess();
    // Ends a program that is still running.
    ~QuilvernProcess();
    QuilvernProcess(const QuilvernProcess&) = delete;
    QuilvernProcess& operator=(const QuilvernProcess&) = delete;

    // "<folder of the test program>\..\app\quilvern.exe".
    static CString ProgramPath();
    // Starts another program file (a copy of the editor) from now on.
    void SetProgram(const CString& path) { m_program = path; }

    // Starts the program with the argument text in folder (empty: the current one), its
    // probe writing to a file of this object. false when it cannot be started. A settings
    // key without "CheckUpdate" gets 0 first: no run reaches the network unless a test chose
    // a period.
    bool Start(const CString& arguments, const CString& folder = CString());
    // The program's main window once start-up has finished (the probe says so, asked every
    // pollMs); nullptr when that did not happen within Patient(timeoutMs) or the program ended.
    HWND WaitUntilStarted(DWORD timeoutMs = 60000, DWORD pollMs = 100);
    // The probe's report now; an incomplete, empty one when the program did not answer.
    ProbeReport Probe();
    // Posts WM_CLOSE to the main window.
    void Close();
    // The exit code once the program ended; -1 when it did not end within Patient(timeoutMs)
    // (it is then ended by force).
    int WaitForExit(DWORD timeoutMs = 60000);

    HANDLE Process() const { return m_process.Get(); }
    DWORD ProcessId() const { return m_processId; }
    HWND MainWindow() const { return m_mainWindow; }
    // The file the probe writes its reports to.
    const CString& ProbeFile() const { return m_probeFile; }

private:
    HWND FindMainWindow() const;

    CObjectHandle m_process;
    DWORD m_processId = 0;
    HWND m_mainWindow = nullptr;
    CString m_probeFile;
    CString m_program;
};

// Runs the program with the argument text to its end; its exit code (-1 after
// Patient(timeoutMs)).
int RunQuilvern(const CString& arguments, const CString& folder = CString(), DWORD timeoutMs = 60000);
}
