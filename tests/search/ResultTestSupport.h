// Fixture of the find-results tests: the test shell's main frame with the editor's text
// template, a results pane made as a child of it, a scratch folder for files, and a
// documents' host over a scratch settings key that keeps the clipboard text.
#pragma once

#include "ShellEditor.h"
#include "ShellParts.h"
#include "TestSupport.h"
#include "core/ScratchRegKey.h"
#include "framework/WindowTestSupport.h"

#include "editor/document/DocumentHost.h"
#include "editor/document/TextEditDoc.h"
#include "search/SearchResultView.h"

#include <gtest/gtest.h>

#include <fstream>
#include <memory>
#include <string>

namespace resulttest
{
// Keeps the copied text in memory, so tests can compare it exactly and the system clipboard is not
// touched. Each copy replaces the one before, and TRUE tells the caller that copying succeeded.
class ClipboardHost : public CDocumentHost
{
public:
    CString settingsKey;
    CString clipboard;
    CString GetSettingsKey() override { return settingsKey; }
    BOOL CopyTextToClipboard(const CString& text) override
    {
        clipboard = text;
        return TRUE;
    }
};

// The pane with the "Mark Colors" dialog answered by the test.
class TestResultView : public CSearchResultView
{
public:
    using CSearchResultView::CSearchResultView;
    int colorDialogRuns = 0;
    // The answer stays in force until a test changes it; runs are counted whatever the answer is.
    INT_PTR colorDialogAnswer = IDOK;
    CString askedPath;
    INT_PTR RunMarkColorsDialog() override
    {
        ++colorDialogRuns;
        return colorDialogAnswer;
    }
    BOOL AskResultFilePath(BOOL, CString& path) override
    {
        path = askedPath;
        // An empty path acts as a cancelled file dialog, which is also the state a test starts
        // with.
        return !path.IsEmpty();
    }
    void ClickHeading(int column) { OnColumnHeadingClick(column); }
};

// Binary mode keeps the bytes exact; text mode would turn each LF into CR LF.
inline void WriteBytes(const CString& path, const std::string& bytes)
{
    std::ofstream out(path.GetString(), std::ios::binary);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

// A file that cannot be opened reads as an empty string.
inline std::string ReadBytes(const CString& path)
{
    std::ifstream in(path.GetString(), std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

class ResultPaneTest : public testing::Test
{
protected:
    void SetUp() override
    {
        // The scratch key and the host are in place before the template and the frame are made, so
        // whatever those read or store goes to the scratch settings.
        host.settingsKey = scratch.Path();
        app.SetSettingsKey(scratch.Path());
        CDocumentHost::Install(&host);
        ShellAddEditorTemplate(app);
        frame = ShellCreateMainFrame(app);
        ASSERT_NE(nullptr, frame);
        wchar_t temp[MAX_PATH];
        ::GetTempPathW(MAX_PATH, temp);
        // GetTempPathW ends its result with a backslash, so the format adds none. The process id
        // keeps test programs running at the same time apart.
        folder.Format(L"%sqvresults%lu", temp, ::GetCurrentProcessId());
        ::CreateDirectoryW(folder, nullptr);
        pane = std::make_unique<TestResultView>(0);
        ASSERT_TRUE(pane->Create(frame, 0, WS_CHILD | WS_VISIBLE));
        pane->MoveWindow(0, 0, 600, 300);
    }
    void TearDown() override
    {
        // The pane is a child of the frame, so its window goes first, while its C++ object still
        // exists.
        if (pane && pane->m_hWnd)
            pane->DestroyWindow();
        pane.reset();
        // When the application no longer has a main window, null is passed instead of the frame
        // pointer.
        ShellDestroyMainFrame(app, app.m_pMainWnd ? frame : nullptr);
        CDocumentHost::Install(nullptr);
        WIN32_FIND_DATAW data;
        HANDLE find = ::FindFirstFileW(folder + L"\\*", &data);
        if (find != INVALID_HANDLE_VALUE)
        {
            // The search also returns "." and "..", on which DeleteFileW simply fails. The handle
            // is closed before the folder is removed, and RemoveDirectoryW needs the folder empty.
            do
                ::DeleteFileW(folder + L"\\" + data.cFileName);
            while (::FindNextFileW(find, &data));
            ::FindClose(find);
        }
        ::RemoveDirectoryW(folder);
    }
    void Pump()
    {
        MSG msg;
        // Peeking first keeps PumpMessage from waiting on an empty queue. Messages are left in
        // place for it to fetch, and WM_QUIT ends the loop unread.
        while (::PeekMessageW(&msg, nullptr, 0, 0, PM_NOREMOVE) && msg.message != WM_QUIT)
            app.PumpMessage();
    }
    CString File(const wchar_t* name) const { return folder + L"\\" + name; }
    // A UTF-16 file with byte-order mark holding the text.
    CString MakeTextFile(const wchar_t* name, const std::wstring& text)
    {
        std::string bytes = "\xFF\xFE";
        // wchar_t has two bytes on Windows: "ab" gives four bytes after the two of the mark.
        bytes.append(reinterpret_cast<const char*>(text.data()), text.size() * 2);
        WriteBytes(File(name), bytes);
        return File(name);
    }
    CTextEditDoc* Open(const CString& path)
    {
        // Null when opening fails or gives another kind of document, so tests assert on it before
        // use.
        return dynamic_cast<CTextEditDoc*>(app.OpenDocumentFile(path));
    }
    // Adds a match within one line, with no replaced line; line and columns count from zero and
    // the end is exclusive.
    void AddText(const CString& key, const CString& path, int line, int from, int to, const wchar_t* text)
    {
        pane->AddTextResult(key, path, POINT{from, line}, POINT{to, line}, text, nullptr);
    }

    // Members are destroyed in reverse order, so the scratch key outlives the host and the
    // application that use it.
    qvtest::ScratchRegKey scratch;
    ClipboardHost host;
    qvtest::AnsweringApp app;
    CShellMainFrame* frame = nullptr;
    std::unique_ptr<TestResultView> pane;
    CString folder;
};
}
