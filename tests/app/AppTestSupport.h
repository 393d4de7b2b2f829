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
#include <functional>
#include <string>
#include <vector>

class CTextEditDoc;

namespace apptest
{
class TestApp : public CQuilvernApp
{
public:
    // Every box's text, in order; the answers are taken from the front (an unexpected box
    // fails the test and answers Cancel). A box with a check box takes its tick from ticks
    // (unticked when empty).
    std::vector<CString> prompts;
    std::deque<int> answers;
    std::deque<BOOL> ticks;
    int DoMessageBox(LPCTSTR lpszPrompt, UINT, UINT) override;
    int DoCheckMessageBox(const PPMessageBoxParams& params, BOOL& checked) override;
    // When set, every open goes here first; a document it answers is the open's result,
    // nullptr lets the program open the path itself.
    std::function<CDocument*(LPCTSTR path)> openOverride;
    CDocument* OpenDocumentFile(LPCTSTR lpszFileName) override;
    // When set, the per-user state folder lies below this folder instead of the user's.
    CString stateRoot;
    CString GetAppDataFolder(LPCWSTR sub = nullptr) override;
};

// Runs action on the visible dialog with that caption once it shows, from whatever modal loop
// runs then (polled every 20 ms by a thread timer); gives up after timeoutMs.
void WhenDialogShows(const wchar_t* caption, std::function<void(HWND)> action, UINT timeoutMs = 10000);
// Clicks a button of a dialog (BN_CLICKED to the dialog).
void ClickButton(HWND dialog, int id);
// The clipboard's text in that format (CF_TEXT read in the ANSI code page); empty when it
// holds none, "<not opened>" when it cannot be opened.
CString ClipboardText(UINT format);
// Another program writes the file: new bytes, and a last-write time seconds later than now
// (file times count whole seconds, so the program sees a change).
void RewriteLater(const CString& path, const std::string& bytes, int seconds = 10);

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
    // A file "text\r\n" of that name opened and typed into at its start.
    CTextEditDoc* OpenModified(const wchar_t* name, const wchar_t* typed);
    CMainFrame* Frame() const { return app.GetMainFrame(); }

    TestApp app;
    qvtest::ScratchRegKey reg;
    qvtest::ScratchDir dir;
    RecordingBrowser browser;
};
}
