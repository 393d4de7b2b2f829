// Helpers of the external-tool tests: a tool host that answers from its fields and records
// its messages, and qv_argecho.exe, which writes what a command line gave it.
#pragma once

#include "console/OutputView.h"
#include "console/ToolHost.h"

#include <map>
#include <string>
#include <vector>

namespace tooltest
{
class CAnsweringHost : public CToolHost
{
public:
    BOOL GetActiveDocument(CString& path) override
    {
        path = documentPath;
        return hasDocument;
    }
    BOOL SaveActiveDocument() override
    {
        ++saves;
        return saveSucceeds;
    }
    BOOL GetActiveTextView(int& line, int& column, CString& selection) override
    {
        line = caretLine;
        column = caretColumn;
        selection = selectedText;
        return hasView;
    }
    BOOL GetActiveProject(SToolProject& active) override
    {
        active = project;
        return hasProject;
    }
    COutputView* GetOutputPane(int index) override { return panes[index ? 1 : 0]; }
    BOOL IsOutputPaneVisible(int index) override
    {
        COutputView* pane = panes[index ? 1 : 0];
        return pane && pane->GetSafeHwnd() && pane->IsWindowVisible();
    }
    BOOL ShowOutputPane(int index) override
    {
        COutputView* pane = panes[index ? 1 : 0];
        if (!pane || !pane->GetSafeHwnd())
            return FALSE;
        pane->ShowWindow(SW_SHOW);
        shownPanes.push_back(index);
        return TRUE;
    }
    CString GetSettingsRoot() override { return settingsRoot; }
    BOOL PromptParameters(CString& parameters) override
    {
        ++prompts;
        promptedWith = parameters;
        parameters = promptAnswer;
        return promptAccepts;
    }
    int ShowMessage(const CString& text, UINT type) override
    {
        messages.push_back(text);
        return (type & MB_TYPEMASK) == MB_YESNO ? yesNoAnswer : IDOK;
    }
    void ToolsChanged() override { ++toolsChanges; }
    void ToolsRenumbered(const std::vector<UINT>& before, const std::map<UINT, UINT>& numbers) override
    {
        renumberedFrom = before;
        renumbering = numbers;
    }
    BOOL AskProgramPath(CWnd*, CString& path) override { return Answer(path, programAnswer); }
    BOOL AskFolder(CWnd*, CString& folder) override { return Answer(folder, folderAnswer); }
    BOOL AskIcon(CWnd*, CString& file, int& index) override
    {
        iconAskedWith = file;
        iconIndexAskedWith = index;
        if (iconAnswer.IsEmpty())
            return FALSE;
        file = iconAnswer;
        index = iconIndexAnswer;
        return TRUE;
    }

    BOOL hasDocument = FALSE;
    CString documentPath;
    BOOL saveSucceeds = TRUE;
    int saves = 0;
    BOOL hasView = FALSE;
    int caretLine = 0;
    int caretColumn = 0;
    CString selectedText;
    BOOL hasProject = FALSE;
    SToolProject project;
    COutputView* panes[2] = {nullptr, nullptr};
    std::vector<int> shownPanes;
    CString settingsRoot;
    BOOL promptAccepts = TRUE;
    CString promptAnswer;
    CString promptedWith;
    int prompts = 0;
    int yesNoAnswer = IDYES;
    std::vector<CString> messages;
    int toolsChanges = 0;
    std::vector<UINT> renumberedFrom;
    std::map<UINT, UINT> renumbering;
    // The choosers' answers; empty: Cancel.
    CString programAnswer;
    CString folderAnswer;
    CString iconAnswer;
    int iconIndexAnswer = 0;
    CString iconAskedWith;
    int iconIndexAskedWith = -1;

private:
    static BOOL Answer(CString& value, const CString& answer)
    {
        if (answer.IsEmpty())
            return FALSE;
        value = answer;
        return TRUE;
    }
};

// The folder of the test program (with a trailing backslash).
std::wstring TestFolder();
// qv_argecho.exe beside the test program.
std::wstring ArgEchoPath();

// What qv_argecho.exe wrote: its command line and its arguments (the program first).
struct SEcho
{
    std::wstring commandLine;
    std::vector<std::wstring> args;
};
// Reads the file qv_argecho.exe writes; false when there is none (yet).
bool ReadEcho(const std::wstring& path, SEcho& echo);
} // namespace tooltest
