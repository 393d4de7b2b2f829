// The real program under Wine, typed into: "Documents not saved" on WM_CLOSE saves what Save
// All says and the program ends; a file rewritten by another program is offered for
// reloading within the 5-second check in the HTML message box, Yes with its check box ticked
// reloads it, is remembered, and the next change is reloaded without asking.
#include "AppTestSupport.h"
#include "EndToEndSupport.h"
#include "QuilvernProcess.h"
#include "TestSupport.h"
#include "app/AppDataFolder.h"
#include "core/RegKeyEx.h"
#include "framework/gdi/DrawnText.h"
#include "framework/gdi/Types.h"

#include <gtest/gtest.h>

namespace
{
using qvtest::FindDialogOf;
using qvtest::Type;
using qvtest::WaitForDialogOf;
using qvtest::WaitForDocument;

constexpr wchar_t kLifecycleSettingsKey[] = L"Software\\Brasmoor\\Quilvern";

// WM_CLOSE, then Save All in "Documents not saved"; the program's exit code.
int CloseWithSaveAll(qvtest::QuilvernProcess& program)
{
    program.Close();
    HWND dialog = WaitForDialogOf(::GetProcessId(program.Process()), L"Documents not saved", 15000);
    EXPECT_NE(nullptr, dialog);
    if (dialog)
        ::PostMessageW(dialog, WM_COMMAND, MAKEWPARAM(1008, BN_CLICKED), reinterpret_cast<LPARAM>(::GetDlgItem(dialog, 1008)));
    return program.WaitForExit(30000);
}

// The static text control of a dialog of another process that shows text (the system box's
// 0xFFFF, the HTML box's check box label): how wide it is and how far its text's ink reaches,
// drawn in the message font the boxes use, as the control draws it.
struct SShownText
{
    int width = 0;
    int drawn = 0;
};

SShownText TextShownBy(HWND control, UINT format)
{
    SShownText shown;
    wchar_t text[1024] = {};
    if (!control || !::GetWindowTextW(control, text, 1024))
        return shown;
    CRect client;
    ::GetClientRect(control, &client);
    shown.width = client.Width();
    NONCLIENTMETRICSW metrics{sizeof(metrics)};
    ::SystemParametersInfoW(SPI_GETNONCLIENTMETRICS, sizeof(metrics), &metrics, 0);
    HFONT font = ::CreateFontIndirectW(&metrics.lfMessageFont);
    shown.drawn = AfxDrawnTextWidth(font, text, format, shown.width);
    ::DeleteObject(font);
    return shown;
}

class LifecycleEndToEndTest : public testing::Test
{
protected:
    LifecycleEndToEndTest()
    {
        ::RegDeleteTreeW(HKEY_CURRENT_USER, kLifecycleSettingsKey);
        ::DeleteFileW(GetAppDataFolderOfUser(L"CommandBars"));
    }
    ~LifecycleEndToEndTest() override { ::RegDeleteTreeW(HKEY_CURRENT_USER, kLifecycleSettingsKey); }

    qvtest::ScratchDir dir;
};
}

TEST_F(LifecycleEndToEndTest, TwoTypedFilesAreSavedBySaveAllAndTheProgramEnds)
{
    const CString a = dir / L"a.txt";
    const CString b = dir / L"b.txt";
    qvtest::QuilvernProcess program;
    ASSERT_TRUE(qvtest::StartWithTwoTypedFiles(program, dir.Path()));

    EXPECT_EQ(0, CloseWithSaveAll(program));
    EXPECT_EQ("A:alpha\r\n", qvtest::ReadBytes(a));
    EXPECT_EQ("B:beta\r\n", qvtest::ReadBytes(b));
}

TEST_F(LifecycleEndToEndTest, FileChangedByAnotherProgramIsOfferedAndATickedYesReloadsLaterChangesSilently)
{
    const CString path = dir / L"a.txt";
    ASSERT_TRUE(qvtest::WriteBytes(path, "first\r\n"));
    qvtest::QuilvernProcess program;
    ASSERT_TRUE(program.Start(L"a.txt", dir.Path()));
    HWND window = program.WaitUntilStarted();
    ASSERT_NE(nullptr, window);

    // The HTML box: its check box names the file, Yes and No answer it.
    apptest::RewriteLater(path, "new text\r\n", 30);
    HWND question = WaitForDialogOf(::GetProcessId(program.Process()), L"Quilvern", 10000);
    ASSERT_NE(nullptr, question);
    EXPECT_NE(nullptr, ::GetDlgItem(question, IDYES));
    EXPECT_NE(nullptr, ::GetDlgItem(question, IDNO));
    EXPECT_EQ(nullptr, ::GetDlgItem(question, IDCANCEL));
    HWND check = ::GetDlgItem(question, 0);
    ASSERT_NE(nullptr, check);
    EXPECT_EQ(BS_AUTOCHECKBOX, ::GetWindowLongW(check, GWL_STYLE) & BS_TYPEMASK);
    CString label;
    ::EnumChildWindows(
        question,
        [](HWND child, LPARAM param) -> BOOL {
            wchar_t name[16] = {};
            ::GetClassNameW(child, name, 16);
            wchar_t text[256] = {};
            if (_wcsicmp(name, L"Static") == 0 && ::GetWindowTextW(child, text, 256) > 0)
                *reinterpret_cast<CString*>(param) = text;
            return TRUE;
        },
        reinterpret_cast<LPARAM>(&label));
    EXPECT_EQ(CString(L"Do not display this message again for this file"), label);
    ::SendMessageW(check, BM_SETCHECK, BST_CHECKED, 0);
    ::PostMessageW(question, WM_COMMAND, MAKEWPARAM(IDYES, BN_CLICKED),
                   reinterpret_cast<LPARAM>(::GetDlgItem(question, IDYES)));
    qvtest::WaitUntil([&] { return !FindDialogOf(::GetProcessId(program.Process()), L"Quilvern"); }, 5000);
    ASSERT_TRUE(WaitForDocument(program, path, L"modified", L"0"));
    CString valueName = path;
    valueName.Replace(L'\\', L'/');
    EXPECT_EQ(IDYES, ReadRegDword(HKEY_CURRENT_USER, CString(kLifecycleSettingsKey) + L"\\PPMessageBox", valueName + L"1850", 0));

    // The next change is reloaded without a question (the check runs every 5 seconds): the
    // document takes its second line, and no question came meanwhile.
    const qvtest::ProbeReport first = program.Probe();
    const qvtest::ProbeRecord* before = first.Find(L"document", L"path", path);
    ASSERT_NE(nullptr, before);
    const CString linesBefore = before->Get(L"lines");
    apptest::RewriteLater(path, "second text\r\nthird\r\n", 60);
    const DWORD pid = ::GetProcessId(program.Process());
    ASSERT_TRUE(qvtest::WaitForReport(program, [&](const qvtest::ProbeReport& report) {
        const qvtest::ProbeRecord* document = report.Find(L"document", L"path", path);
        return FindDialogOf(pid, L"Quilvern") || (document && document->Get(L"lines") != linesBefore);
    }));
    EXPECT_EQ(nullptr, FindDialogOf(pid, L"Quilvern"));

    Type(window, L"X");
    ASSERT_TRUE(WaitForDocument(program, path, L"modified", L"1"));
    EXPECT_EQ(0, CloseWithSaveAll(program));
    EXPECT_EQ("Xsecond text\r\nthird\r\n", qvtest::ReadBytes(path));
}

TEST_F(LifecycleEndToEndTest, TheReloadQuestionsShowTheirTextsWhole)
{
    const CString path = dir / L"a file whose changes would be lost on reloading.txt";
    ASSERT_TRUE(qvtest::WriteBytes(path, "first\r\n"));
    qvtest::QuilvernProcess program;
    ASSERT_TRUE(program.Start(L"\"a file whose changes would be lost on reloading.txt\"", dir.Path()));
    HWND window = program.WaitUntilStarted();
    ASSERT_NE(nullptr, window);
    Type(window, L"X");
    ASSERT_TRUE(WaitForDocument(program, path, L"modified", L"1"));
    const DWORD pid = ::GetProcessId(program.Process());

    // Changed on disk: the HTML box offers the reload (its check box label), Yes; then the
    // system box warns that the changes will be lost (its text), No keeps them.
    apptest::RewriteLater(path, "new text\r\n", 30);
    const struct
    {
        const wchar_t* name;
        int textId;
        UINT format;
        int answer;
    } boxes[] = {
        {L"reload offer", 0, DT_LEFT | DT_SINGLELINE | DT_NOPREFIX, IDYES},
        {L"changes lost", 0xFFFF, DT_LEFT | DT_EXPANDTABS | DT_WORDBREAK, IDNO},
    };
    for (const auto& box : boxes)
    {
        HWND dialog = nullptr;
        HWND text = nullptr;
        ASSERT_TRUE(qvtest::WaitFor([&] {
            dialog = FindDialogOf(pid, L"Quilvern");
            text = nullptr;
            if (dialog && box.textId == 0)
                ::EnumChildWindows(
                    dialog,
                    [](HWND child, LPARAM param) -> BOOL {
                        wchar_t name[16] = {};
                        ::GetClassNameW(child, name, 16);
                        if (_wcsicmp(name, L"Static") == 0 && ::GetWindowTextLengthW(child) > 0)
                            *reinterpret_cast<HWND*>(param) = child;
                        return TRUE;
                    },
                    reinterpret_cast<LPARAM>(&text));
            else if (dialog)
                text = ::GetDlgItem(dialog, box.textId);
            return text != nullptr;
        })) << CStringA(box.name).GetString();
        const SShownText shown = TextShownBy(text, box.format);
        EXPECT_GT(shown.drawn, 0) << CStringA(box.name).GetString();
        EXPECT_LE(shown.drawn, shown.width) << CStringA(box.name).GetString();
        ::PostMessageW(dialog, WM_COMMAND, MAKEWPARAM(box.answer, BN_CLICKED),
                       reinterpret_cast<LPARAM>(::GetDlgItem(dialog, box.answer)));
        ASSERT_TRUE(qvtest::WaitFor([&] { return !::IsWindow(dialog); })) << CStringA(box.name).GetString();
    }
    // No to losing the changes keeps them.
    ASSERT_TRUE(WaitForDocument(program, path, L"modified", L"1"));
    EXPECT_EQ(0, CloseWithSaveAll(program));
    EXPECT_EQ("Xfirst\r\n", qvtest::ReadBytes(path));
}
