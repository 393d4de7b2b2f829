// The real program's text view, driven by messages: typing, undo, saving and the searches
// that the view hands to the find box and the find dialog.
#include "QuilvernProcess.h"
#include "TestSupport.h"
#include "app/AppDataFolder.h"
#include "framework/res/FrameworkRes.h"
#include "res/resource.h"

#include <gtest/gtest.h>

#include <string>

namespace
{
constexpr wchar_t kSettingsKey[] = L"Software\\Brasmoor\\Quilvern";

class TextViewEndToEndTest : public testing::Test
{
protected:
    TextViewEndToEndTest()
    {
        ::RegDeleteTreeW(HKEY_CURRENT_USER, kSettingsKey);
        ::DeleteFileW(GetAppDataFolderOfUser(L"CommandBars"));
    }
    ~TextViewEndToEndTest() override { ::RegDeleteTreeW(HKEY_CURRENT_USER, kSettingsKey); }

    qvtest::ScratchDir dir;
};

// The text view of the document window with that title.
HWND ViewOf(HWND mainWindow, const wchar_t* title)
{
    HWND client = ::FindWindowExW(mainWindow, nullptr, L"MDIClient", nullptr);
    HWND child = client ? ::FindWindowExW(client, nullptr, nullptr, title) : nullptr;
    return child ? ::GetDlgItem(child, 0xE900) : nullptr;
}
}

TEST_F(TextViewEndToEndTest, TypesUndoesSavesAndFinds)
{
    // UTF-8 without byte-order mark, LF line ends, an "é".
    const CString path = dir / L"road.txt";
    ASSERT_TRUE(qvtest::WriteBytes(path, "caf\xC3\xA9\nend\n"));
    qvtest::QuilvernProcess program;
    ASSERT_TRUE(program.Start(L"road.txt", dir.Path()));
    HWND window = program.WaitUntilStarted();
    ASSERT_NE(nullptr, window);
    HWND view = ViewOf(window, L"road.txt");
    ASSERT_NE(nullptr, view);
    auto document = [&]() {
        const qvtest::ProbeReport report = program.Probe();
        const qvtest::ProbeRecord* record = report.Find(L"document", L"path", path);
        return record ? *record : qvtest::ProbeRecord();
    };

    ::SendMessageW(view, WM_CHAR, L'x', 1);
    EXPECT_EQ(CString(L"1"), document().Get(L"modified"));
    ::SendMessageW(window, WM_COMMAND, ID_EDIT_UNDO, 0);
    EXPECT_EQ(CString(L"0"), document().Get(L"modified"));
    ::SendMessageW(view, WM_CHAR, L'y', 1);
    ::SendMessageW(window, WM_COMMAND, ID_FILE_SAVE, 0);
    EXPECT_EQ(CString(L"0"), document().Get(L"modified"));
    EXPECT_EQ(std::string("ycaf\xC3\xA9\nend\n"), qvtest::ReadBytes(path));

    // UNICODE marks the document modified without changing its text; the save writes it.
    ::SendMessageW(window, WM_COMMAND, ID_ENCODING_UNICODE, 0);
    EXPECT_EQ(CString(L"1"), document().Get(L"modified"));
    ::SendMessageW(window, WM_COMMAND, ID_FILE_SAVE, 0);
    EXPECT_EQ(std::string("\xFF\xFEy\0c\0a\0f\0\xE9\0\n\0e\0n\0d\0\n\0", 22), qvtest::ReadBytes(path));

    // The selection's first line through the find box, then Find Next wraps to it again.
    ::SendMessageW(window, WM_COMMAND, ID_EDIT_SELECT_ALL, 0);
    ::SendMessageW(window, WM_COMMAND, ID_FIND_BOX_NEXT, 0);
    qvtest::ProbeRecord record = document();
    EXPECT_EQ(CString(L"0"), record.Get(L"line"));
    EXPECT_EQ(CString(L"5"), record.Get(L"column"));
    ::SendMessageW(window, WM_COMMAND, ID_EDIT_LINE_DOWN, 0);
    EXPECT_EQ(CString(L"1"), document().Get(L"line"));
    ::SendMessageW(window, WM_COMMAND, ID_EDIT_FIND_NEXT, 0);
    record = document();
    EXPECT_EQ(CString(L"0"), record.Get(L"line"));
    EXPECT_EQ(CString(L"5"), record.Get(L"column"));
    EXPECT_EQ(CString(L"0"), record.Get(L"modified"));
}
