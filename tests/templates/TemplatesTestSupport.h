// Helpers of the templates tests: an application whose settings live in a scratch key and
// whose message boxes are recorded, a templates host with a scratch template folder, a fixed
// clock and dialogs answered by the test, and a timer to act inside modal loops.
#pragma once

#include "TestSupport.h"

#include "core/LocWinApp.h"
#include "templates/TemplatesHost.h"

#include <functional>
#include <initializer_list>
#include <string>
#include <vector>

namespace tpltest
{
class TestApp : public CLocWinApp
{
public:
    TestApp();
    ~TestApp() override;
    int DoMessageBox(LPCTSTR lpszPrompt, UINT nType, UINT nIDPrompt) override;

    const CString& SettingsKey() const { return m_settingsKey; }
    std::vector<CString> prompts;

private:
    CString m_settingsKey;
};

class TestHost : public CTemplatesHost
{
public:
    explicit TestHost(const CString& folder);
    ~TestHost() override;

    CString GetTemplatesFolder() override { return folder; }
    int GetLanguageID() override { return 1033; }
    CString GetActiveDocumentPath() override { return documentPath; }
    CTextEditView* GetActiveTextView() override { return view; }
    STemplateProject GetActiveProject() override { return project; }
    SYSTEMTIME GetLocalTime() override { return now; }
    INT_PTR AskTemplateVariables(const CTemplateFile* file, const CString& templateName,
                                 const std::vector<CString>& declarations, std::vector<CString>& values) override;
    BOOL AskOpenTemplateFiles(const CString&, std::vector<CString>& paths) override;
    BOOL AskNewTemplateFile(CString& path) override;
    BOOL EditFileProperties(STemplateFileProperties& properties, BOOL bNewFile) override;
    void ReloadTemplates() override { ++reloads; }
    BOOL AskSaveTemplateFileAs(CString& path) override;
    CTemplatesView* GetTemplatesView() override { return templatesView; }
    CWnd* GetMainWindow() override { return mainWindow; }
    int ShowMessage(const CString& text, UINT type) override;
    BOOL AskText(const CString& prompt, CString& text) override;
    void OpenDocumentFile(const CString& path) override { openedDocuments.push_back(path); }
    BOOL EditTemplate(CTemplate& item) override { return editTemplate ? editTemplate(item) : CTemplatesHost::EditTemplate(item); }

    CString folder;
    CString documentPath;
    CTextEditView* view = nullptr;
    STemplateProject project;
    SYSTEMTIME now{};
    // Answers of the dialogs; an empty function runs the real variables dialog and cancels
    // the others.
    std::function<INT_PTR(const std::vector<CString>&, std::vector<CString>&)> askVariables;
    std::vector<std::vector<CString>> askedVariables;
    std::vector<CString> openPaths; // empty: Cancel
    CString newPath;                // empty: Cancel
    std::function<BOOL(STemplateFileProperties&)> editProperties;
    int reloads = 0;
    CString saveAsPath; // empty: Cancel
    CTemplatesView* templatesView = nullptr;
    CWnd* mainWindow = nullptr;
    // Every message box's text; each answered by answers in turn, then IDYES.
    std::vector<CString> messages;
    std::vector<int> answers;
    // The text an input box answers; empty: Cancel.
    CString typedText;
    std::vector<CString> openedDocuments;
    std::function<BOOL(CTemplate&)> editTemplate; // empty: the real dialog
};

// The registry list of extra template files below the app's settings key: replaced by
// paths, and read back in order.
void ListTemplateFiles(const TestApp& app, std::initializer_list<CString> paths);
std::vector<CString> ListedTemplateFiles(const TestApp& app);

// Writes text as UTF-8 with byte-order mark (the bytes are given as UTF-8 already).
void WriteFile(const CString& path, const std::string& utf8);
std::string Bom(const std::string& utf8);

// Dispatches queued messages until none is left.
void Pump();
using qvtest::After;
// The visible top-level window of this thread with the caption, or null.
HWND FindDialog(LPCWSTR caption);
// Looks for the dialog with the caption every 30 ms (inside modal loops) and runs act on it
// once it shows; gives up after tries looks.
void WhenShown(LPCWSTR caption, std::function<void(HWND)> act, int tries = static_cast<int>(qvtest::Patient(100)));
// Sends a key (down, up) to the window that has the focus, each character of typed text
// to the window that has the focus then.
void PressKey(UINT vk);
void TypeText(const wchar_t* text);
}
