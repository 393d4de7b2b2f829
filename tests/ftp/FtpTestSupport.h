// Helpers of the FTP browser tests: an application whose settings live in a scratch key,
// and the answers to the password box.
#pragma once

#include "TestSupport.h"
#include "core/ScratchRegKey.h"
#include "framework/WindowTestSupport.h"

#include <gtest/gtest.h>

class CFtpServerDlg;

namespace ftptest
{
// Holds the FTP watchdog's clock still while it lives (the last of several to go gives it
// back): no time-out comes but the one the test drives by moving the clock on. A listing or
// a transfer of a loaded machine may take longer than the watchdog allows a quiet one.
class StillClock
{
public:
    StillClock();
    ~StillClock();
    StillClock(const StillClock&) = delete;
    StillClock& operator=(const StillClock&) = delete;
    // Moves the clock on by ms milliseconds.
    static void Advance(ULONGLONG ms);
};

// Every FTP test runs with the watchdog's clock held still.
class FtpSettingsTest : public testing::Test
{
protected:
    FtpSettingsTest() { app.SetSettingsKey(reg.Path()); }

    // The path of a server's key.
    CString ServerKey(const wchar_t* name) const { return reg.Path() + L"\\FTP\\" + name; }
    bool ServerKeyExists(const wchar_t* name) const;
    // Every value below the settings key, as a registry export writes it.
    CString ExportedSettings();

    StillClock clock;
    qvtest::ScratchRegKey reg;
    qvtest::AnsweringApp app;
    qvtest::ScratchDir dir;
};

// Fills the record for the local servers: user (password "secret"), passive, on the given
// port (0: the plain FTP server's).
void LoginAs(CFtpServerDlg& record, const wchar_t* user, int port = 0);
// A folder of the servers' root, made afresh; its path on the server is "/" + name.
CString FreshServerFolder(const wchar_t* name);


// Answers the password boxes of this thread in turn while it lives: a text typed and OK, or
// (nullptr, and every box beyond the answers) Cancel. Counts the boxes that came.
class PasswordAnswers
{
public:
    explicit PasswordAnswers(std::vector<const wchar_t*> answers);
    ~PasswordAnswers();
    int Asked() const { return m_asked; }

private:
    void Arm();
    std::vector<const wchar_t*> m_answers;
    int m_asked = 0;
    HWND m_last = nullptr; // the box answered last, while it closes
    UINT_PTR m_timer = 0;
};
}
