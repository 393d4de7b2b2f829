// The external-tool record: its key round trip and defaults, its shortcut, its icons, and
// the tool variables as ExpandVariables gives them from the active document, view and
// project.
#include "TestSupport.h"
#include "ToolTestSupport.h"

#include "core/ScratchRegKey.h"
#include "console/ToolDlg.h"
#include "console/ToolHost.h"
#include "core/FileUtil.h"
#include "core/RegKeyEx.h"

#include <gtest/gtest.h>

using tooltest::CAnsweringHost;

namespace
{
class ToolRecordTest : public testing::Test
{
protected:
    void SetUp() override { CToolHost::Install(&host); }
    void TearDown() override { CToolHost::Install(nullptr); }

    // The command line and folder of a tool running "C:\t\p.exe" (no such program: the
    // line goes to it as it stands) with the arguments and working folder.
    CString Expand(const wchar_t* arguments, const wchar_t* folder = L"", CString* expandedFolder = nullptr)
    {
        CToolDlg tool;
        tool.m_strCommand = L"C:\\t\\p.exe";
        tool.m_strArguments = arguments;
        tool.m_strInitialFolder = folder;
        CString line;
        CString workingFolder;
        EXPECT_TRUE(tool.ExpandVariables(line, workingFolder));
        if (expandedFolder)
            *expandedFolder = workingFolder;
        return line.Mid(13); // after "\"C:\t\p.exe\" "
    }

    CAnsweringHost host;
};
} // namespace

TEST_F(ToolRecordTest, SaveAndLoadKeepEveryValueAndMissingValuesTakeTheLoadDefaults)
{
    qvtest::ScratchRegKey reg;
    CRegKeyEx key;
    ASSERT_EQ(ERROR_SUCCESS, key.Create(HKEY_CURRENT_USER, reg.Path() + L"\\0"));

    // A missing value loads as the load default, which for reloading differs from a new
    // record's.
    CToolDlg loaded;
    loaded.Load(key, 0);
    const CToolDlg fresh;
    EXPECT_TRUE(loaded.m_bEnabled && loaded.m_bSaveFile && loaded.m_bLoadFileAfterRunning);
    EXPECT_TRUE(fresh.m_bEnabled && fresh.m_bSaveFile);
    EXPECT_FALSE(fresh.m_bLoadFileAfterRunning);
    EXPECT_TRUE(loaded.m_strDescription.IsEmpty() && loaded.m_strCommand.IsEmpty());

    CToolDlg tool;
    tool.m_bEnabled = FALSE;
    tool.m_strDescription = L"Compile";
    tool.m_strFileTypes = L"htm,html";
    tool.m_strCommand = L"C:\\bin\\cc.exe";
    tool.m_strArguments = L"\"%FILEPATH%\"";
    tool.m_strInitialFolder = L"%FILEDIR%";
    tool.m_bPromptArguments = TRUE;
    tool.m_bCloseWindowOnExit = TRUE;
    tool.m_bUseOutputWindow = TRUE;
    tool.m_nOutputPane = 2;
    tool.m_bSaveFile = FALSE;
    tool.m_bLoadFileAfterRunning = TRUE;
    tool.m_strIconFile = L"C:\\icons.dll";
    tool.m_nIconIndex = 3;
    tool.m_dwHotKey = 0x0C0078;
    tool.m_bWarningOnTerminate = TRUE;
    tool.m_bOneInstanceOnly = TRUE;
    tool.m_bOutputToNewDocument = TRUE;
    ASSERT_TRUE(tool.Save(key));

    CToolDlg back;
    back.Load(key, 7);
    EXPECT_EQ(back.m_nTool, 7u);
    EXPECT_FALSE(back.m_bEnabled);
    EXPECT_EQ(back.m_strDescription, L"Compile");
    EXPECT_EQ(back.m_strFileTypes, L"htm,html");
    EXPECT_EQ(back.m_strCommand, L"C:\\bin\\cc.exe");
    EXPECT_EQ(back.m_strArguments, L"\"%FILEPATH%\"");
    EXPECT_EQ(back.m_strInitialFolder, L"%FILEDIR%");
    EXPECT_TRUE(back.m_bPromptArguments && back.m_bCloseWindowOnExit && back.m_bUseOutputWindow);
    EXPECT_EQ(back.m_nOutputPane, 2);
    EXPECT_FALSE(back.m_bSaveFile);
    EXPECT_TRUE(back.m_bLoadFileAfterRunning);
    EXPECT_EQ(back.m_strIconFile, L"C:\\icons.dll");
    EXPECT_EQ(back.m_nIconIndex, 3);
    EXPECT_EQ(back.m_dwHotKey, 0x0C0078u);
    EXPECT_TRUE(back.m_bWarningOnTerminate && back.m_bOneInstanceOnly && back.m_bOutputToNewDocument);

    DWORD hotKey = 0;
    ASSERT_EQ(ERROR_SUCCESS, key.QueryDWORDValue(L"HotKey", hotKey));
    EXPECT_EQ(hotKey, 0x0C0078u);
}

TEST_F(ToolRecordTest, ShortcutGivesTheAcceleratorAndItsMenuText)
{
    CToolDlg tool;
    tool.m_dwHotKey = 0x0C0078; // Ctrl+Shift+F9
    ACCEL accel{};
    tool.GetAccel(accel, 34004);
    EXPECT_EQ(accel.fVirt, FVIRTKEY | FCONTROL | FSHIFT);
    EXPECT_EQ(accel.key, VK_F9);
    EXPECT_EQ(accel.cmd, 34004);
    EXPECT_EQ(tool.GetHotKeyText(), L"Ctrl+Shift+F9");
    tool.m_dwHotKey = (FALT << 16) | 'K';
    EXPECT_EQ(tool.GetHotKeyText(), L"Alt+K");
    tool.m_dwHotKey = 0;
    EXPECT_TRUE(tool.GetHotKeyText().IsEmpty());
}

TEST_F(ToolRecordTest, IconsComeFromTheIconFileElseFromTheCommandAndStayTheRecords)
{
    CToolDlg tool;
    tool.m_strCommand = tooltest::ArgEchoPath().c_str();
    HICON small = tool.GetToolIcon(ToolIconSize::Small);
    HICON large = tool.GetToolIcon(ToolIconSize::Large);
    ASSERT_TRUE(small && large);
    EXPECT_NE(small, large);
    EXPECT_EQ(tool.GetToolIcon(ToolIconSize::Small), small); // one per size, kept
    ICONINFO info{};
    ASSERT_TRUE(::GetIconInfo(small, &info));
    BITMAP bitmap{};
    ::GetObjectW(info.hbmColor ? info.hbmColor : info.hbmMask, sizeof(bitmap), &bitmap);
    EXPECT_EQ(bitmap.bmWidth, ::GetSystemMetrics(SM_CXSMICON));
    ::DeleteObject(info.hbmColor);
    ::DeleteObject(info.hbmMask);

    // An icon file that gives nothing falls back to the command's icon.
    CToolDlg missing;
    missing.m_strCommand = tool.m_strCommand;
    missing.m_strIconFile = L"C:\\no\\such.ico";
    EXPECT_TRUE(missing.GetToolIcon(ToolIconSize::Small) != nullptr);
}

TEST_F(ToolRecordTest, VariablesOfTheActiveDocumentViewAndProject)
{
    host.hasDocument = TRUE;
    host.documentPath = L"D:\\a b\\x.txt";
    host.hasView = TRUE;
    host.selectedText = L"sel";
    host.hasProject = TRUE;
    host.project = {L"C:\\proj\\web.qvp", L"Web", L"Site", L"Org", L"Ann"};

    // A value is one argument: quoted when it holds a blank.
    EXPECT_EQ(Expand(L"%FILEPATH%"), L"\"D:\\a b\\x.txt\"");
    EXPECT_EQ(Expand(L"%FILEDIR%|%FILENAME%|%FILEEXT%"), L"\"D:\\a b|x|txt\"");
    EXPECT_EQ(Expand(L"%LINE%,%COLUMN%,%SELTEXT%"), L"1,1,sel");
    host.caretLine = 9;
    host.caretColumn = 4;
    EXPECT_EQ(Expand(L"%LINE%,%COLUMN%"), L"10,5");
    EXPECT_EQ(Expand(L"%PROJECT_FILEPATH%|%PROJECT_FOLDERPATH%|%PROJECT_NAME%|%PROJECT_DESCRIPTION%|"
                     L"%PROJECT_ORG%|%PROJECT_AUTHOR%"),
              L"C:\\proj\\web.qvp|C:\\proj|Web|Site|Org|Ann");
    host.documentPath = L"C:\\src\\main.cpp";
    EXPECT_EQ(Expand(L"%FILENAME% %FILEEXT%"), L"main cpp");

    // The working folder is expanded, unquoted and without its trailing backslash; the
    // relative folder goes from it to the document's folder, or is that folder on another
    // drive.
    CString folder;
    host.documentPath = L"C:\\src\\lib\\main.cpp";
    EXPECT_EQ(Expand(L"%FILERELDIR%", L" \"C:\\src\\\" ", &folder), L".\\lib");
    EXPECT_EQ(folder, L"C:\\src");
    EXPECT_EQ(Expand(L"%FILERELDIR%", L"D:\\other"), L"C:\\src\\lib");
    // The document's folder is taken as a file of its parent: the path still leads there.
    EXPECT_EQ(std::wstring(Expand(L"%FILERELDIR%", L"%FILEDIR%", &folder).GetString()), L"..\\lib");
    EXPECT_EQ(folder, L"C:\\src\\lib");
}

TEST_F(ToolRecordTest, MissingSourcesLeaveTheirReferencesAsWritten)
{
    // An untitled document, no text view, no project.
    host.hasDocument = TRUE;
    const wchar_t* kAll = L"%FILEPATH% %SFILEPATH% %FILEDIR% %FILENAME% %FILEEXT% %FILERELDIR% %LINE% %COLUMN% "
                          L"%SELTEXT% %PROJECT_NAME% %PROJECT_FILEPATH%";
    EXPECT_EQ(Expand(kAll, L"C:\\w"), kAll);
    host.hasDocument = FALSE;
    EXPECT_EQ(Expand(kAll), kAll);
}

TEST_F(ToolRecordTest, ShortFormsAreTheSystemsShortPaths)
{
    wchar_t temp[MAX_PATH];
    ::GetTempPathW(MAX_PATH, temp);
    const CString folder = CString(temp) + L"Long Folder Name Of Tools";
    const CString file = folder + L"\\Long File Name.text";
    ::CreateDirectoryW(folder, nullptr);
    ::CloseHandle(::CreateFileW(file, GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr));
    host.hasDocument = TRUE;
    host.documentPath = file;
    const CString shortFile = GetShortPath(file);
    ASSERT_FALSE(shortFile.IsEmpty());
    EXPECT_EQ(Expand(L"%SFILEPATH%"), shortFile);
    EXPECT_EQ(Expand(L"%SFILEDIR%"), GetShortPath(folder));
    EXPECT_EQ(Expand(L"%SFILENAME%"), GetPathFileTitle(shortFile));
    ::DeleteFileW(file);
    ::RemoveDirectoryW(folder);
}

TEST_F(ToolRecordTest, PromptedParametersReplaceTheArgumentsAndCancelStopsTheExpansion)
{
    CToolDlg tool;
    tool.m_strCommand = L"C:\\t\\p.exe";
    tool.m_strArguments = L"--stored";
    tool.m_bPromptArguments = TRUE;
    host.promptAnswer = L"--typed %LINE%";
    host.hasView = TRUE;
    CString line;
    CString folder;
    ASSERT_TRUE(tool.ExpandVariables(line, folder));
    EXPECT_EQ(host.promptedWith, L"--stored");
    EXPECT_EQ(line, L"\"C:\\t\\p.exe\" --typed 1");
    host.promptAccepts = FALSE;
    EXPECT_FALSE(tool.ExpandVariables(line, folder));
}
