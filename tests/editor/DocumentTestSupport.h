// Fixture of the document tests: an application object that answers every message box from a
// queue, a document host over a scratch
// settings key and a scratch state folder that records what the shell would be asked, a text
// template the documents belong to. Documents with views are tested on real text views
// (TextEditViewTestSupport.h).
#pragma once

#include "core/ScratchRegKey.h"
#include "TestSupport.h"
#include "framework/WindowTestSupport.h"
#include "editor/document/DocumentHost.h"
#include "editor/document/TextDocumentView.h"
#include "editor/document/TextEditDoc.h"
#include "editor/syntax/SyntaxColoring.h"
#include "framework/docview/DocTemplate.h"
#include "framework/docview/View.h"
#include "framework/win/WinApp.h"

#include <gtest/gtest.h>

#include <deque>
#include <functional>
#include <string>
#include <memory>
#include <vector>

namespace doctest
{
// The framework tests' answering application, answering from a queue: a message box the test
// did not expect fails it and gets Cancel.
class PromptApp : public qvtest::AnsweringApp
{
public:
    PromptApp();
    std::deque<int> answers;
};

class TestDocHost : public CDocumentHost
{
public:
    CString settingsKey;
    CString stateFolder;
    CString saveAsPath;        // empty: the Save As dialog is cancelled
    std::vector<CString> saveAsInitial;
    BOOL closing = FALSE;
    int keepOneCalls = 0;
    std::vector<UINT> killedTimers;
    std::vector<int> stateIcons;
    CSyntaxColoring cppSyntax;
    std::function<CDocument*(const CString&)> openHex;

    CString GetSettingsKey() override { return settingsKey; }
    CString GetAppDataFolder(LPCWSTR sub) override
    {
        CString folder = stateFolder + L"\\" + sub;
        ::CreateDirectoryW(folder, nullptr);
        return folder;
    }
    void KillAutoSaveTimer(UINT id) override { killedTimers.push_back(id); }
    BOOL IsClosing() override { return closing; }
    void SetClosing(BOOL flag) override { closing = flag; }
    void KeepOneDocumentOpen() override { ++keepOneCalls; }
    int MessageBoxDontAskAgain(UINT textId, UINT, UINT type, LPCWSTR, DWORD) override
    {
        return AfxMessageBox(LoadStringById(textId), type);
    }
    void SetFrameStateIcon(CView*, int index) override { stateIcons.push_back(index); }
    CSyntaxColoring* FindSyntaxColoring(const CString& name) override
    {
        return cppSyntax.HasExtension(name) ? &cppSyntax : nullptr;
    }
    BOOL AskSaveAsPath(CDocument*, const CString& initial, CString& path) override
    {
        saveAsInitial.push_back(initial);
        path = saveAsPath;
        return !path.IsEmpty();
    }
    // A temporary file handed over is the opened document's: gone once it was read.
    CDocument* OpenInHexEditor(const CString& path, BOOL temporary) override
    {
        CDocument* doc = openHex ? openHex(path) : nullptr;
        if (doc && temporary)
            ::DeleteFileW(path);
        return doc;
    }
};

// count lines "line 0" to "line <count - 1>", each ending in CR LF.
std::string NumberedLines(int count);

class DocumentTest : public testing::Test
{
protected:
    DocumentTest();
    ~DocumentTest() override;

    // A new untitled text document of the template.
    CTextEditDoc* NewDoc();
    // A text document opened from path; nullptr when opening failed.
    CTextEditDoc* OpenDoc(const CString& path);
    void SetSetting(LPCWSTR name, DWORD value);
    void SetSetting(LPCWSTR name, LPCWSTR value);
    // Types text at the end of the document.
    static void Type(CTextEditDoc* doc, LPCWSTR text);
    // The text, lines joined with "\n".
    static std::wstring TextOf(CTextEditDoc* doc);
    BOOL IsOpen(CDocument* doc) const;

    PromptApp app;
    qvtest::ScratchRegKey reg;
    qvtest::ScratchDir dir;
    TestDocHost host;
    CMultiDocTemplate* textTemplate = nullptr;
};
}
