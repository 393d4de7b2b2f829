// Fixture of the end-to-end tests through the test MDI shell's editor mode: the shell's
// main frame with a fixture file open in an MDI child, keys posted to its view through the
// application's message loop.
#pragma once

#include "ShellEditor.h"
#include "ShellParts.h"
#include "TestSupport.h"
#include "framework/WindowTestSupport.h"

#include "editor/document/TextEditDoc.h"

#include <gtest/gtest.h>

#include <cstring>

class ShellEditorTest : public testing::Test
{
protected:
    // The file the shell opens.
    virtual const wchar_t* FixturePath() const { return L"fixtures\\shell\\editor.txt"; }
    void SetUp() override
    {
        ShellAddEditorTemplate(app);
        frame = ShellCreateMainFrame(app);
        ASSERT_NE(nullptr, frame);
        frame->MoveWindow(0, 0, 700, 500);
        frame->ShowWindow(SW_SHOW);
        doc = dynamic_cast<CTextEditDoc*>(app.OpenDocumentFile(FixturePath()));
        ASSERT_NE(nullptr, doc);
        ASSERT_FALSE(doc->GetViews().empty());
        view = dynamic_cast<CShellEditView*>(doc->GetViews().front());
        ASSERT_NE(nullptr, view);
        Pump();
    }
    void TearDown() override
    {
        BYTE keys[256] = {};
        ::SetKeyboardState(keys);
        ShellDestroyMainFrame(app, app.m_pMainWnd ? frame : nullptr);
    }

    // Everything queued goes through the application's message loop.
    void Pump()
    {
        MSG msg;
        while (::PeekMessageW(&msg, nullptr, 0, 0, PM_NOREMOVE) && msg.message != WM_QUIT)
            app.PumpMessage();
    }
    // A key pressed with the modifiers held, posted to the view as the keyboard would.
    void Key(UINT vk, bool shift = false, bool ctrl = false)
    {
        BYTE keys[256] = {};
        if (shift)
            keys[VK_SHIFT] = keys[VK_LSHIFT] = 0x80;
        if (ctrl)
            keys[VK_CONTROL] = keys[VK_LCONTROL] = 0x80;
        ::SetKeyboardState(keys);
        view->PostMessage(WM_KEYDOWN, vk, 1);
        Pump();
        std::memset(keys, 0, sizeof(keys));
        ::SetKeyboardState(keys);
    }
    CString Selected()
    {
        CString text;
        view->GetSelectedText(text);
        return text;
    }

    qvtest::AnsweringApp app;
    CShellMainFrame* frame = nullptr;
    CTextEditDoc* doc = nullptr;
    CShellEditView* view = nullptr;
};
