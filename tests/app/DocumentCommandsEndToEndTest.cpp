// The real program under Wine: Close All saves a typed untitled document under a free name in
// the auto-save folder, never over the file of that name already there; Save All saves every
// typed file without asking; Insert File offers the user's file types.
#include "EndToEndSupport.h"
#include "QuilvernProcess.h"
#include "TestSupport.h"
#include "core/RegKeyEx.h"
#include "res/resource.h"
#include "SaveFilesDialogSupport.h"

#include <gtest/gtest.h>

#include <commctrl.h>

namespace
{
using qvtest::FindDialogOf;
using qvtest::Type;
using qvtest::WaitForDialogOf;
using qvtest::WaitForDocument;

using apptest::kSaveFilesCaption;

bool WaitForFileBytes(const CString& path, const std::string& bytes, DWORD timeoutMs = 10000)
{
    const DWORD end = ::GetTickCount() + qvtest::Patient(timeoutMs);
    while (qvtest::ReadBytes(path) != bytes)
    {
        if (::GetTickCount() >= end)
            return false;
        ::Sleep(100);
    }
    return true;
}

class DocumentCommandsEndToEndTest : public testing::Test
{
protected:
    DocumentCommandsEndToEndTest() { qvtest::ClearProgramState(); }
    ~DocumentCommandsEndToEndTest() override { qvtest::ClearProgramState(); }

    qvtest::ScratchDir dir;
};
}

TEST_F(DocumentCommandsEndToEndTest, CloseAllSavesATypedUntitledDocumentBesideTheUntitledFileThere)
{
    const CString folder = dir / L"untitled";
    ASSERT_TRUE(::CreateDirectoryW(folder, nullptr));
    ASSERT_TRUE(qvtest::WriteBytes(folder + L"\\Untitled", "an earlier file\r\n"));
    CRegKeyEx settings;
    ASSERT_EQ(ERROR_SUCCESS, settings.Create(HKEY_CURRENT_USER, qvtest::kProgramSettingsKey));
    ASSERT_EQ(ERROR_SUCCESS, settings.SetDWORDValue(L"AutoSaveUntitledFiles", 1));
    ASSERT_EQ(ERROR_SUCCESS, settings.SetStringValue(L"AutoSaveUntitledFilesFolder", folder));
    settings.Close();

    qvtest::QuilvernProcess program;
    ASSERT_TRUE(program.Start(L"", dir.Path()));
    HWND window = program.WaitUntilStarted();
    ASSERT_NE(nullptr, window);
    Type(window, L"typed");
    ASSERT_TRUE(WaitForDocument(program, L"", L"modified", L"1"));

    ::PostMessageW(window, WM_COMMAND, ID_FILE_CLOSE_ALL, 0);
    HWND dialog = WaitForDialogOf(program.ProcessId(), kSaveFilesCaption, 15000);
    ASSERT_NE(nullptr, dialog);
    // The dialog ticks its documents on its first timer tick.
    HWND tree = ::GetDlgItem(dialog, IDC_SAVE_FILES_TREE);
    ASSERT_TRUE(qvtest::WaitFor([&] { return TreeView_GetCheckState(tree, TreeView_GetRoot(tree)) == 1; }));
    ::PostMessageW(dialog, WM_COMMAND, MAKEWPARAM(IDC_SAVE_FILES_OK, BN_CLICKED),
                   reinterpret_cast<LPARAM>(::GetDlgItem(dialog, IDC_SAVE_FILES_OK)));

    EXPECT_TRUE(WaitForFileBytes(folder + L"\\Untitled (2)", "typed\r\n"));
    EXPECT_EQ("an earlier file\r\n", qvtest::ReadBytes(folder + L"\\Untitled"));
    // What is left is one fresh untitled document: the program ends without asking.
    ASSERT_TRUE(WaitForDocument(program, L"", L"modified", L"0"));
    program.Close();
    EXPECT_EQ(0, program.WaitForExit(30000));
}

TEST_F(DocumentCommandsEndToEndTest, SaveAllSavesEveryTypedFileWithoutADialog)
{
    const CString a = dir / L"a.txt";
    const CString b = dir / L"b.txt";
    qvtest::QuilvernProcess program;
    ASSERT_TRUE(qvtest::StartWithTwoTypedFiles(program, dir.Path()));

    ::PostMessageW(program.MainWindow(), WM_COMMAND, ID_FILE_SAVE_ALL, 0);
    EXPECT_TRUE(WaitForFileBytes(a, "A:alpha\r\n"));
    EXPECT_TRUE(WaitForFileBytes(b, "B:beta\r\n"));
    EXPECT_TRUE(WaitForDocument(program, a, L"modified", L"0"));
    EXPECT_TRUE(WaitForDocument(program, b, L"modified", L"0"));
    EXPECT_EQ(nullptr, FindDialogOf(program.ProcessId(), kSaveFilesCaption));

    program.Close();
    EXPECT_EQ(0, program.WaitForExit(30000));
}

// Insert File offers the file types the user keeps on the File Types page, like the program's
// other open dialogs, and the chosen file's lines go in at the caret.
TEST_F(DocumentCommandsEndToEndTest, InsertFileOffersTheUsersFileTypesAndInsertsTheChosenFile)
{
    CRegKeyEx settings;
    ASSERT_EQ(ERROR_SUCCESS, settings.Create(HKEY_CURRENT_USER, qvtest::kProgramSettingsKey));
    ASSERT_EQ(ERROR_SUCCESS, settings.SetStringValue(L"Filters1033", L"Notes (*.note)|*.note|All Files (*.*)|*.*||"));
    settings.Close();
    const CString host = dir / L"host.txt";
    ASSERT_TRUE(qvtest::WriteBytes(host, "host line\r\n"));
    ASSERT_TRUE(qvtest::WriteBytes(dir / L"extra.note", "inserted line\r\n"));

    qvtest::QuilvernProcess program;
    ASSERT_TRUE(program.Start(L"host.txt", dir.Path()));
    HWND window = program.WaitUntilStarted();
    ASSERT_NE(nullptr, window);
    ASSERT_TRUE(WaitForDocument(program, host, L"modified", L"0"));

    ::PostMessageW(window, WM_COMMAND, ID_EDIT_INSERT_FILE, 0);
    HWND dialog = WaitForDialogOf(program.ProcessId(), L"Open", 15000);
    ASSERT_NE(nullptr, dialog);
    constexpr int kFileTypeBox = 1136; // cmb1, the dialog's list of file types
    HWND types = qvtest::FindDescendant(dialog, L"ComboBox", kFileTypeBox);
    ASSERT_NE(nullptr, types);
    wchar_t shown[128] = {};
    ::SendMessageW(types, WM_GETTEXT, _countof(shown), reinterpret_cast<LPARAM>(shown));
    EXPECT_EQ(CString(L"Notes (*.note)"), CString(shown));

    ASSERT_TRUE(qvtest::AnswerFileDialog(program.ProcessId(), L"Open", dir / L"extra.note"));
    ASSERT_TRUE(WaitForDocument(program, host, L"modified", L"1"));
    ::PostMessageW(window, WM_COMMAND, ID_FILE_SAVE, 0);
    EXPECT_TRUE(WaitForFileBytes(host, "inserted line\r\nhost line\r\n"));
    ASSERT_TRUE(WaitForDocument(program, host, L"modified", L"0"));
    program.Close();
    EXPECT_EQ(0, program.WaitForExit(30000));
}
