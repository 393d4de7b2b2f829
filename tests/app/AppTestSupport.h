// Fixture of the application shell's in-process tests: the program's application object
// over a scratch settings key, answering message boxes from a queue, with its four templates,
// its hosts and a hidden main frame whose file browser records what it is asked.
#pragma once

#include "TestSupport.h"
#include "app/FileBrowserSeam.h"
#include "app/MainFrame.h"
#include "app/QuilvernApp.h"
#include "core/ScratchRegKey.h"

#include <gtest/gtest.h>

#include <deque>
#include <string>
#include <vector>

namespace apptest
{
class TestApp : public CQuilvernApp
{
public:
    std::vector<CString> prompts;
    std::deque<int> answers;
    int DoMessageBox(LPCTSTR lpszPrompt, UINT, UINT) override;
    // When set, the per-user state folder lies below this folder instead of the user's.
    CString stateRoot;
    CString GetAppDataFolder(LPCWSTR sub = nullptr) override;
};

class RecordingBrowser : public CFileBrowserSeam
{
public:
    void GoToFolder(const CString& folder) override { folders.push_back(folder); }
    void SelectFile(const CString& path, BOOL folderOnly) override { selected.push_back(path); }
    std::vector<CString> folders;
    std::vector<CString> selected;
};

class ShellTest : public testing::Test
{
protected:
    ShellTest();
    ~ShellTest() override;

    // Every document of the template, in order.
    static std::vector<CDocument*> DocumentsOf(CDocTemplate* docTemplate);
    // A file in the scratch folder with these bytes; its path.
    CString MakeFile(const wchar_t* name, const std::string& bytes);
    void SetSetting(LPCWSTR name, DWORD value);
    CMainFrame* Frame() const { return app.GetMainFrame(); }

    TestApp app;
    qvtest::ScratchRegKey reg;
    qvtest::ScratchDir dir;
    RecordingBrowser browser;
};
}
