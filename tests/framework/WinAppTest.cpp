// The application object: settings below the settings key, the message loop with idle time.
#include "WindowTestSupport.h"

#include "framework/base/Handle.h"
#include "framework/win/FrameWnd.h"

#include <gtest/gtest.h>

namespace
{
// An application whose settings live in a scratch key that is removed afterwards.
class ProfileTest : public testing::Test
{
protected:
    void SetUp() override
    {
        // The process id keeps test programs running at the same time out of each other's
        // settings.
        key.Format(L"Software\\Brasmoor\\QuilvernTest\\%lu", ::GetCurrentProcessId());
        app.SetSettingsKey(key);
    }
    void TearDown() override
    {
        ::RegDeleteTreeW(HKEY_CURRENT_USER, key);
        ::RegDeleteKeyW(HKEY_CURRENT_USER, L"Software\\Brasmoor\\QuilvernTest"); // only when empty
    }
    qvtest::AnsweringApp app;
    CString key;
};
}

TEST_F(ProfileTest, ValuesRoundTripBelowTheSettingsKey)
{
    EXPECT_TRUE(app.WriteProfileInt(L"", L"Lang", 1031));
    EXPECT_TRUE(app.WriteProfileInt(L"Print", L"Margin", -5));
    EXPECT_TRUE(app.WriteProfileString(L"Print", L"Header", L"&f"));
    BYTE data[] = {1, 2, 0, 255};
    EXPECT_TRUE(app.WriteProfileBinary(L"Bars", L"State", data, sizeof(data)));

    EXPECT_EQ(1031u, app.GetProfileInt(L"", L"Lang", 1033));
    // The registry holds the 32 bits of -5 and the read returns them as unsigned, so the caller
    // has to cast to get the sign back.
    EXPECT_EQ(static_cast<UINT>(-5), app.GetProfileInt(L"Print", L"Margin", 0));
    EXPECT_EQ(L"&f", app.GetProfileString(L"Print", L"Header"));
    LPBYTE read = nullptr;
    UINT bytes = 0;
    ASSERT_TRUE(app.GetProfileBinary(L"Bars", L"State", &read, &bytes));
    // The caller owns the returned array; the owner frees it even when an assertion ends the test
    // early.
    std::unique_ptr<BYTE[]> owner(read);
    ASSERT_EQ(4u, bytes);
    EXPECT_EQ(0, memcmp(data, read, 4));

    // The empty section is the settings key itself.
    CRegKeyHandle root;
    HKEY h = nullptr;
    ASSERT_EQ(ERROR_SUCCESS, ::RegOpenKeyExW(HKEY_CURRENT_USER, key, 0, KEY_READ, &h));
    // From here the wrapper owns the key handle and closes it.
    root.Reset(h);
    DWORD value = 0, size = sizeof(value);
    EXPECT_EQ(ERROR_SUCCESS, ::RegQueryValueExW(root.Get(), L"Lang", nullptr, nullptr, reinterpret_cast<BYTE*>(&value), &size));
    EXPECT_EQ(1031u, value);
}

TEST_F(ProfileTest, MissingAndMistypedValuesReadAsTheDefault)
{
    EXPECT_EQ(7u, app.GetProfileInt(L"Nope", L"Missing", 7));
    EXPECT_EQ(L"dflt", app.GetProfileString(L"Nope", L"Missing", L"dflt"));
    EXPECT_TRUE(app.WriteProfileString(L"S", L"Text", L"12"));
    // The text looks like a number but is stored as a string; it is not converted, and the default
    // comes back.
    EXPECT_EQ(3u, app.GetProfileInt(L"S", L"Text", 3));
    EXPECT_TRUE(app.WriteProfileInt(L"S", L"Number", 12));
    EXPECT_EQ(L"x", app.GetProfileString(L"S", L"Number", L"x"));
    // Both outputs start with values that are neither null nor zero, so the checks below prove
    // that a failed read clears them.
    LPBYTE read = reinterpret_cast<LPBYTE>(1);
    UINT bytes = 9;
    EXPECT_FALSE(app.GetProfileBinary(L"S", L"Text", &read, &bytes));
    EXPECT_EQ(nullptr, read);
    EXPECT_EQ(0u, bytes);

    // A string written by another program without its terminating zero.
    CRegKeyHandle section(app.GetSectionKey(L"S"));
    ASSERT_TRUE(section);
    // An array of three characters without a zero, so sizeof gives 6 bytes and the reader has to
    // end the string itself.
    const wchar_t raw[] = {L'a', L'b', L'c'};
    ::RegSetValueExW(section.Get(), L"Raw", 0, REG_SZ, reinterpret_cast<const BYTE*>(raw), sizeof(raw));
    EXPECT_EQ(L"abc", app.GetProfileString(L"S", L"Raw"));
}

TEST_F(ProfileTest, NullEntryRemovesTheSectionAndNullValueTheEntry)
{
    EXPECT_TRUE(app.WriteProfileString(L"Gone", L"A", L"1"));
    EXPECT_TRUE(app.WriteProfileString(L"Gone", L"B", L"2"));
    // A null value removes only this entry, B stays. The null entry further down removes the whole
    // section with B in it.
    EXPECT_TRUE(app.WriteProfileString(L"Gone", L"A", nullptr));
    EXPECT_EQ(L"-", app.GetProfileString(L"Gone", L"A", L"-"));
    EXPECT_EQ(L"2", app.GetProfileString(L"Gone", L"B", L"-"));
    EXPECT_TRUE(app.WriteProfileString(L"Gone", nullptr, nullptr));
    EXPECT_EQ(L"-", app.GetProfileString(L"Gone", L"B", L"-"));
}

TEST(WinAppTest, WithoutASettingsKeyReadsGiveDefaultsAndWritesFail)
{
    qvtest::AnsweringApp app;
    EXPECT_FALSE(app.WriteProfileInt(L"S", L"A", 1));
    EXPECT_EQ(4u, app.GetProfileInt(L"S", L"A", 4));
    // The application object is also the thread object of the main thread, so both lookups give
    // the same address.
    EXPECT_EQ(&app, AfxGetApp());
    EXPECT_EQ(&app, AfxGetThread());
}

namespace
{
// Counts the idle calls and ends the message loop from the first one, so Run returns without any
// input.
class IdleCountingApp : public qvtest::AnsweringApp
{
public:
    int idleCalls = 0;
    BOOL OnIdle(LONG lCount) override
    {
        idleCalls++;
        CWinApp::OnIdle(lCount);
        if (idleCalls == 1)
            ::PostQuitMessage(3); // the first idle ends the loop
        // FALSE asks for no further idle calls until another message arrives.
        return FALSE;
    }
};
}

TEST(WinAppTest, RunPumpsMessagesRunsIdleAndEndsOnQuit)
{
    IdleCountingApp app;
    CWnd window;
    ASSERT_TRUE(window.CreateEx(0, nullptr, L"w", WS_OVERLAPPEDWINDOW, 0, 0, 100, 100, nullptr, nullptr));
    window.PostMessage(WM_NULL);
    // The exit code given to PostQuitMessage comes back from Run.
    EXPECT_EQ(3, app.Run());
    EXPECT_GE(app.idleCalls, 1);
    window.DestroyWindow();
    qvtest::PumpPending();
}

TEST(WinAppTest, AfxMessageBoxGoesThroughTheApplication)
{
    qvtest::AnsweringApp app;
    // Both overloads, the one with a text and the one with a string id, must get their answer
    // here; the prompt recorded for the id is the loaded text.
    app.onPrompt = [](const CString&) { return IDNO; };
    EXPECT_EQ(IDNO, AfxMessageBox(L"Really?", MB_YESNO));
    EXPECT_EQ(IDNO, AfxMessageBox(AFX_IDP_COMMAND_FAILURE));
    ASSERT_EQ(2u, app.prompts.size());
    EXPECT_EQ(L"Command failed.", app.prompts[1]);
}

TEST(WinAppTest, ClosingTheMainFrameEndsTheLoop)
{
    qvtest::AnsweringApp app;
    auto* frame = new CFrameWnd; // deletes itself when its window goes
    ASSERT_TRUE(frame->Create(nullptr, L"Main", WS_OVERLAPPEDWINDOW));
    app.m_pMainWnd = frame;
    // Posted so that Run handles it: closing destroys the window, which ends the loop with exit
    // code 0.
    frame->PostMessage(WM_CLOSE);
    EXPECT_EQ(0, app.Run());
    // The frame has deleted itself by now, so a pointer left here would dangle.
    EXPECT_EQ(nullptr, app.m_pMainWnd);
    EXPECT_EQ(nullptr, AfxGetMainWnd());
}

TEST(WinAppTest, WaitCursorsNestAndEnd)
{
    qvtest::AnsweringApp app;
    EXPECT_EQ(0, AfxGetWaitCursorCount());
    {
        CWaitCursor outer;
        {
            CWaitCursor inner;
            // The count is the nesting depth. Each destructor takes off one, so the outer cursor
            // is still active after the inner block.
            EXPECT_EQ(2, AfxGetWaitCursorCount());
        }
        EXPECT_EQ(1, AfxGetWaitCursorCount());
    }
    EXPECT_EQ(0, AfxGetWaitCursorCount());
    app.EndWaitCursor(); // an unmatched end does not go below zero
    EXPECT_EQ(0, AfxGetWaitCursorCount());
}

TEST(WinAppTest, ShellOpenAtomsNameTheProgramAndTheSystemTopicWhileTheAppLives)
{
    wchar_t module[MAX_PATH] = {};
    ::GetModuleFileNameW(nullptr, module, MAX_PATH);
    CString name = module;
    // Takes the file name without folder and extension: C:\\dir\\my.tests.exe becomes my.tests.exe
    // and then my.tests, since only the last dot is cut.
    name = name.Mid(name.ReverseFind(L'\\') + 1);
    name = name.Left(name.ReverseFind(L'.'));
    {
        // The inner block ends the application's life before the last check, which expects the
        // atom to be gone from the global table.
        qvtest::AnsweringApp app;
        app.EnableShellOpen();
        ASSERT_NE(0, app.m_atomApp);
        wchar_t text[MAX_PATH] = {};
        ::GlobalGetAtomNameW(app.m_atomApp, text, MAX_PATH);
        // Global atoms ignore case, so the stored spelling may differ from the module's file name.
        EXPECT_EQ(0, name.CompareNoCase(text));
        ::GlobalGetAtomNameW(app.m_atomSystemTopic, text, MAX_PATH);
        EXPECT_EQ(0, CString(L"system").CompareNoCase(text));
        EXPECT_NE(0, ::GlobalFindAtomW(name));
    }
    EXPECT_EQ(0, ::GlobalFindAtomW(name));
}

TEST(WinAppTest, SystemCursorsAreTheSystemsSharedHandles)
{
    // The first and last of the system's ids, one between, and ids outside the range (passed on).
    for (LPCWSTR id : {IDC_ARROW, IDC_IBEAM, IDC_HELP, MAKEINTRESOURCEW(32511), MAKEINTRESOURCEW(32652)})
    {
        // With a null instance the system returns its shared cursor, so equal handles mean that no
        // copy was made. The second request must give the same handle as the first.
        const HCURSOR expected = ::LoadCursorW(nullptr, id);
        EXPECT_EQ(expected, AfxGetSystemCursor(id)) << reinterpret_cast<ULONG_PTR>(id);
        EXPECT_EQ(expected, AfxGetSystemCursor(id)) << reinterpret_cast<ULONG_PTR>(id);
    }
    // Two null handles would also compare equal above; this makes sure that a real cursor was
    // loaded.
    EXPECT_NE(nullptr, AfxGetSystemCursor(IDC_ARROW));
}
