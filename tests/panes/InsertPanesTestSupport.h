// Fixture of the panes that insert into the active view (multiple clipboards, ASCII table):
// the test shell's main frame with a text document of the editor open in its view, a panes
// host that answers with that view (or none) and records what went to "the hexadecimal
// view", a scratch settings key and folder, and helpers for the clipboard.
#pragma once

#include "ShellEditor.h"
#include "ShellParts.h"
#include "TestSupport.h"
#include "core/ScratchRegKey.h"
#include "editor/document/DocumentHost.h"
#include "editor/document/TextEditDoc.h"
#include "editor/view/CrystalEditView.h"
#include "framework/ole/Clipboard.h"
#include "framework/ole/Ole.h"
#include "framework/res/FrameworkRes.h"
#include "panes/PanesHost.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace insertpanetest
{
class InsertHost : public CPanesHost
{
public:
    CString settingsKey;
    CCrystalEditView* view = nullptr;
    // Whether a hexadecimal view is active, and what it was given.
    bool hexActive = false;
    std::vector<CString> hexInserts;

    CString GetSettingsKey() override { return settingsKey; }
    CCrystalEditView* GetActiveTextView() override { return view; }
    BOOL InsertIntoHexView(const CString& text) override
    {
        if (!hexActive)
            return FALSE;
        hexInserts.push_back(text);
        return TRUE;
    }
};

class DocHost : public CDocumentHost
{
public:
    CString settingsKey;
    CString GetSettingsKey() override { return settingsKey; }
};

class SettingsApp : public CWinApp
{
public:
    SettingsApp() : CWinApp(L"QuilvernTest") {}
    int DoMessageBox(LPCTSTR, UINT, UINT) override { return IDOK; }
};

class InsertPaneTest : public testing::Test
{
protected:
    void SetUp() override
    {
        ::InitCommonControls();
        host.settingsKey = reg.Path();
        docHost.settingsKey = reg.Path();
        app.SetSettingsKey(reg.Path());
        CDocumentHost::Install(&docHost);
        CPanesHost::Install(&host);
        ShellAddEditorTemplate(app);
        frame = ShellCreateMainFrame(app);
        ASSERT_NE(nullptr, frame);
        frame->MoveWindow(0, 0, 800, 600);
        frame->ShowWindow(SW_SHOW);
    }
    void TearDown() override
    {
        ShellDestroyMainFrame(app, app.m_pMainWnd ? frame : nullptr);
        CPanesHost::Install(nullptr);
        CDocumentHost::Install(nullptr);
    }

    // Opens a file of the text (UTF-8 bytes) in a new view, which becomes the active one.
    CCrystalEditView* OpenText(const std::string& bytes)
    {
        const CString path = dir / L"doc.txt";
        if (!qvtest::WriteBytes(path, bytes))
            return nullptr;
        auto* doc = dynamic_cast<CTextEditDoc*>(app.OpenDocumentFile(path));
        if (!doc || doc->GetViews().empty())
            return nullptr;
        host.view = dynamic_cast<CCrystalEditView*>(doc->GetViews().front());
        Pump();
        return host.view;
    }
    // The view's text, lines joined with "\n".
    std::wstring Text() const
    {
        CCrystalTextBuffer* buffer = host.view->GetTextBuffer();
        CString text;
        const int last = buffer->GetLineCount() - 1;
        buffer->GetText(0, 0, last, buffer->GetLineLength(last), text, L"\n");
        return std::wstring(text.GetString());
    }
    void Undo() { host.view->SendMessage(WM_COMMAND, ID_EDIT_UNDO, 0); }
    void Pump()
    {
        MSG msg;
        while (::PeekMessageW(&msg, nullptr, 0, 0, PM_NOREMOVE) && msg.message != WM_QUIT)
            app.PumpMessage();
    }
    // The clipboard's text as another window of the program would put it there.
    void Copy(const CString& text)
    {
        ASSERT_TRUE(AfxSetClipboardText(frame->m_hWnd, text));
        Pump();
    }
    static CString ClipboardText()
    {
        CString text;
        return AfxGetClipboardText(text) ? text : CString();
    }

    qvtest::ScratchRegKey reg;
    qvtest::ScratchDir dir;
    InsertHost host;
    DocHost docHost;
    SettingsApp app;
    CShellMainFrame* frame = nullptr;
};
}
