// The "FTP Server" dialog: which boxes are open, when OK is, what OK refuses, how it adjusts
// the anonymous and userless records, and that a rename leaves only the new key.
#include "FtpTestSupport.h"

#include "core/LocString.h"
#include "core/RegKeyEx.h"
#include "ftp/FtpServerDlg.h"

#include "res/FtpRes.h"

#include <gtest/gtest.h>

#include <functional>

using ftptest::FtpSettingsTest;
using qvtest::After;

namespace
{
// Drives the real modal dialog from inside its own message loop: a step types and clicks as a user
// would, and after the dialog has ended the test reads the stored record back under its key.
class FtpServerDlgTest : public FtpSettingsTest
{
protected:
    // Shows the dialog; step runs once it is up and must end it.
    INT_PTR Show(CFtpServerDlg& dialog, std::function<void(HWND)> step)
    {
        // The step has to be queued first, because DoModal returns only when the dialog has ended.
        // The window does not exist yet at this point, so the dialog is captured by reference and
        // its handle read when the step runs.
        After(30, [&dialog, step] { step(dialog.m_hWnd); });
        return dialog.DoModal();
    }
    static bool Enabled(HWND dialog, int id) { return ::IsWindowEnabled(::GetDlgItem(dialog, id)) != FALSE; }
    // Setting the text this way also works on a disabled box, which a user could not type into.
    static void Type(HWND dialog, int id, const wchar_t* text) { ::SetDlgItemTextW(dialog, id, text); }
    static void Click(HWND dialog, int id)
    {
        ::SendMessageW(::GetDlgItem(dialog, id), BM_CLICK, 0, 0);
    }
    // The message is sent, not posted, so the dialog has dealt with OK, including any refusal,
    // before the next line of the step runs.
    static void PressOk(HWND dialog) { ::SendMessageW(dialog, WM_COMMAND, IDOK, 0); }
    static void Fill(HWND dialog, const wchar_t* name, const wchar_t* address, const wchar_t* user)
    {
        Type(dialog, IDC_FTP_NAME, name);
        Type(dialog, IDC_FTP_ADDRESS, address);
        Type(dialog, IDC_FTP_USER, user);
    }
    void MakeServer(const wchar_t* name)
    {
        CFtpServerDlg record;
        record.m_strName = name;
        record.m_strAddress = L"host";
        record.m_strUserName = L"me";
        // This password marks the record: tests look for it later to see that the record was kept
        // or moved whole.
        record.SetPassword(L"pw");
        ASSERT_TRUE(record.Save());
    }
};
} // namespace

TEST_F(FtpServerDlgTest, BoxesAndOkFollowAnonymousPromptAndTheNames)
{
    CFtpServerDlg dialog;
    const INT_PTR result = Show(dialog, [](HWND dlg) {
        EXPECT_FALSE(Enabled(dlg, IDOK));
        Fill(dlg, L"S", L"host", L"");
        EXPECT_FALSE(Enabled(dlg, IDOK)) << "a user name or anonymous access is needed";
        Type(dlg, IDC_FTP_USER, L"me");
        EXPECT_TRUE(Enabled(dlg, IDOK));
        EXPECT_TRUE(Enabled(dlg, IDC_FTP_PASSWORD) && Enabled(dlg, IDC_FTP_PROMPT) && Enabled(dlg, IDC_FTP_USER));
        Click(dlg, IDC_FTP_PROMPT);
        EXPECT_FALSE(Enabled(dlg, IDC_FTP_PASSWORD));
        EXPECT_TRUE(Enabled(dlg, IDC_FTP_USER));
        // Takes the prompt tick off again, so that the boxes found closed next are closed by
        // anonymous access alone.
        Click(dlg, IDC_FTP_PROMPT);
        Click(dlg, IDC_FTP_ANONYMOUS);
        // One open box among the three is enough to fail this.
        EXPECT_FALSE(Enabled(dlg, IDC_FTP_USER) || Enabled(dlg, IDC_FTP_PROMPT) || Enabled(dlg, IDC_FTP_PASSWORD));
        // With anonymous access the empty user name no longer holds OK back, as it did above; an
        // empty address still does.
        Type(dlg, IDC_FTP_USER, L"");
        EXPECT_TRUE(Enabled(dlg, IDOK));
        Type(dlg, IDC_FTP_ADDRESS, L"");
        EXPECT_FALSE(Enabled(dlg, IDOK));
        ::SendMessageW(dlg, WM_COMMAND, IDCANCEL, 0);
    });
    EXPECT_EQ(IDCANCEL, result);
    EXPECT_FALSE(ServerKeyExists(L"S"));
}

TEST_F(FtpServerDlgTest, OkRefusesAnEmptyNameABackslashAndAnotherServersName)
{
    MakeServer(L"Taken");
    CFtpServerDlg dialog;
    int step = 0;
    const INT_PTR result = Show(dialog, [this, &step](HWND dlg) {
        const struct
        {
            const wchar_t* name;
            // Blanks alone count as no name, and "taken" clashes with the stored "Taken" because
            // case is ignored; the message quotes the name as typed.
            const wchar_t* message;
        } refused[] = {{L"   ", L"Enter a name"}, {L"a\\b", L"backslash"}, {L"taken", L"already a server named 'taken'"}};
        for (const auto& r : refused)
        {
            app.prompts.clear();
            Fill(dlg, r.name, L"host", L"me");
            // A refusal leaves the dialog open, so the next name is tried in the same one.
            PressOk(dlg);
            ASSERT_EQ(1u, app.prompts.size()) << r.name;
            EXPECT_NE(-1, app.prompts[0].Find(r.message)) << CStringA(app.prompts[0]).GetString();
            ++step;
        }
        app.prompts.clear();
        Fill(dlg, L"Fresh", L"host", L"me");
        PressOk(dlg);
        EXPECT_TRUE(app.prompts.empty());
    });
    // An ASSERT inside the step leaves only the lambda, so the count proves that every name was
    // tried.
    EXPECT_EQ(3, step);
    EXPECT_EQ(IDOK, result);
    EXPECT_TRUE(ServerKeyExists(L"Fresh"));
    // In a registry path the backslash separates keys, so storing "a\b" would have created a key
    // "a" with "b" below it.
    EXPECT_FALSE(ServerKeyExists(L"a"));
    CFtpServerDlg taken;
    taken.Load(L"Taken");
    EXPECT_EQ(L"pw", taken.GetPassword()) << "a refused name overwrote another server";
}

TEST_F(FtpServerDlgTest, OkRefusesControlCharactersInWhatGoesIntoTheLogin)
{
    CFtpServerDlg dialog;
    int step = 0;
    const INT_PTR result = Show(dialog, [this, &step](HWND dlg) {
        const struct
        {
            int field;
            const wchar_t* text;
        } refused[] = {{IDC_FTP_USER, L"anna\r\nDELE index.html"},
                       {IDC_FTP_PASSWORD, L"pw\r\nDELE index.html"},
                       {IDC_FTP_INIT_FOLDER, L"/pub\r\nDELE index.html"},
                       {IDC_FTP_INIT_FOLDER, L"/pub\x85"}};
        for (const auto& r : refused)
        {
            app.prompts.clear();
            // Every round starts from good values again, so the one bad text is the only reason
            // for a refusal and a leftover from the round before cannot cause it.
            Fill(dlg, L"Home", L"host", L"anna");
            Type(dlg, IDC_FTP_PASSWORD, L"pw");
            Type(dlg, IDC_FTP_INIT_FOLDER, L"/pub");
            Type(dlg, r.field, r.text);
            PressOk(dlg);
            ASSERT_EQ(1u, app.prompts.size()) << r.field;
            EXPECT_EQ(LoadStringById(IDS_FTP_CONTROL_CHARACTER), app.prompts[0]);
            EXPECT_EQ(::GetDlgItem(dlg, r.field), ::GetFocus()) << r.field;
            ++step;
        }
        app.prompts.clear();
        // The last round spoiled only this box, so putting it right is enough for OK to go
        // through.
        Type(dlg, IDC_FTP_INIT_FOLDER, L"/pub");
        PressOk(dlg);
        EXPECT_TRUE(app.prompts.empty());
    });
    EXPECT_EQ(4, step);
    EXPECT_EQ(IDOK, result);
    CFtpServerDlg stored;
    stored.Load(L"Home");
    EXPECT_EQ(L"anna", stored.m_strUserName);
    EXPECT_EQ(L"/pub", stored.m_strInitFolder);
}

TEST_F(FtpServerDlgTest, RenamingMovesTheRecordToTheNewKeyOnly)
{
    MakeServer(L"a");
    CFtpServerDlg dialog;
    dialog.Load(L"a");
    ASSERT_EQ(IDOK, Show(dialog, [](HWND dlg) {
                  EXPECT_TRUE(Enabled(dlg, IDOK));
                  Type(dlg, IDC_FTP_NAME, L"b");
                  PressOk(dlg);
              }));
    EXPECT_FALSE(ServerKeyExists(L"a"));
    ASSERT_TRUE(ServerKeyExists(L"b"));
    CFtpServerDlg moved;
    moved.Load(L"b");
    EXPECT_EQ(L"me", moved.m_strUserName);
    // Only the name was typed in the dialog, so the password must have come along from the loaded
    // record.
    EXPECT_EQ(L"pw", moved.GetPassword());

    // Its own name, in another case, is no refusal.
    CFtpServerDlg same;
    same.Load(L"b");
    ASSERT_EQ(IDOK, Show(same, [](HWND dlg) {
                  Type(dlg, IDC_FTP_NAME, L"B");
                  PressOk(dlg);
              }));
    // Registry key names ignore case, so "b" and "B" are the same key; removing the old name after
    // saving the new one would delete the record itself.
    EXPECT_TRUE(ServerKeyExists(L"B"));
}

TEST_F(FtpServerDlgTest, AnonymousAndUserlessRecordsLoseUserPasswordAndPrompt)
{
    struct SCase
    {
        const wchar_t* name;
        bool anonymous;
        const wchar_t* user;
    };
    for (const SCase& c : {SCase{L"Anon", true, L"typed"}, SCase{L"NoUser", false, L""}})
    {
        CFtpServerDlg dialog;
        ASSERT_EQ(IDOK, Show(dialog, [&c](HWND dlg) {
                      // Both cases start with a user, a password and the prompt set, so there is
                      // something to lose. The prompt is ticked before anonymous access, which
                      // closes that box.
                      Fill(dlg, c.name, L"host", L"typed");
                      Type(dlg, IDC_FTP_PASSWORD, L"pw");
                      Click(dlg, IDC_FTP_PROMPT);
                      if (c.anonymous)
                          Click(dlg, IDC_FTP_ANONYMOUS);
                      Type(dlg, IDC_FTP_USER, c.user);
                      if (!c.anonymous)
                          ::EnableWindow(::GetDlgItem(dlg, IDOK), TRUE); // a user who gets past it
                      PressOk(dlg);
                  }));
        // Read into a new object, so the checks see what was stored and not what the dialog still
        // holds.
        CFtpServerDlg loaded;
        loaded.Load(c.name);
        EXPECT_TRUE(loaded.m_strUserName.IsEmpty()) << c.name;
        EXPECT_TRUE(loaded.GetPassword().IsEmpty()) << c.name;
        EXPECT_FALSE(loaded.m_bPromptPassword) << c.name;
        // A record without a user must not turn into an anonymous one.
        EXPECT_EQ(c.anonymous, loaded.m_bAnonymous != FALSE) << c.name;
        CRegKeyEx key;
        ASSERT_EQ(ERROR_SUCCESS, key.Open(HKEY_CURRENT_USER, ServerKey(c.name), KEY_READ));
        // The fallback is 1, so a value missing from the key fails here: 0 must really have been
        // written.
        EXPECT_EQ(0, key.GetInt(L"PromptPassword", 1)) << c.name;
    }
}
