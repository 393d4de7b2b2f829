// No C++ exception crosses into Windows: a handler of each kind throws (window procedure,
// dialog initialisation, creation hook, COM drop target, worker thread); the program keeps
// running and shows exactly one report, after the failing call has returned.
#include "ShellParts.h"
#include "WindowTestRes.h"
#include "TestSupport.h"
#include "WindowTestSupport.h"

#include "framework/base/Exception.h"
#include "framework/base/Thread.h"
#include "framework/dialogs/Dialog.h"
#include "framework/ole/Ole.h"
#include "framework/win/Wnd.h"

#include <gtest/gtest.h>

#include <stdexcept>

namespace
{
const UINT WM_TEST_THROW = WM_APP + 17;

// A window whose procedure throws on one message; the report box sends that message again,
// as a repaint during the box would.
class ThrowingWnd : public CWnd
{
public:
    int thrown = 0;
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override
    {
        if (message == WM_TEST_THROW)
        {
            ++thrown;
            throw std::runtime_error("handler failed");
        }
        return CWnd::WindowProc(message, wParam, lParam);
    }
};

class BadSubclassWnd : public CWnd
{
public:
    void PreSubclassWindow() override { AfxThrowMemoryException(); }
};

class ThrowingDialog : public CDialog
{
public:
    ThrowingDialog() : CDialog(IDD_TEST_DATA) {}
    BOOL OnInitDialog() override { AfxThrowFileException(CFileException::diskFull, ERROR_DISK_FULL, L"x.txt"); }
};

class ThrowingDropTarget : public COleDropTarget
{
public:
    DROPEFFECT OnDragEnter(CWnd*, COleDataObject*, DWORD, CPoint) override { throw std::logic_error("drop"); }
};

UINT ThrowingWorker(LPVOID)
{
    throw std::runtime_error("worker failed");
}
}

TEST(HandlerExceptions, WindowProcedureFailureIsReportedOnceAfterTheMessageReturns)
{
    qvtest::AnsweringApp app;
    ThrowingWnd wnd;
    ASSERT_TRUE(wnd.CreateEx(0, AfxRegisterWndClass(0), L"thrower", WS_POPUP, CRect(0, 0, 10, 10), nullptr, 0));
    app.onPrompt = [&](const CString&) {
        // While the report is up the failing message comes again: no second box.
        EXPECT_EQ(0, wnd.SendMessage(WM_TEST_THROW));
        return IDOK;
    };
    EXPECT_EQ(0, wnd.SendMessage(WM_TEST_THROW));
    EXPECT_EQ(2, wnd.thrown);
    ASSERT_EQ(1u, app.prompts.size());
    EXPECT_TRUE(::IsWindow(wnd.m_hWnd)); // the program goes on
    EXPECT_EQ(0, wnd.SendMessage(WM_NULL));
    EXPECT_EQ(1u, app.prompts.size()); // the failure during the box was not saved for later
    wnd.DestroyWindow();
}

TEST(HandlerExceptions, CreationHookFailureFailsTheCreationWithOneReport)
{
    qvtest::AnsweringApp app;
    BadSubclassWnd wnd;
    EXPECT_FALSE(wnd.CreateEx(0, AfxRegisterWndClass(0), L"bad", WS_POPUP, CRect(0, 0, 10, 10), nullptr, 0));
    EXPECT_EQ(nullptr, wnd.m_hWnd);
    AfxShowPendingReports(); // no message loop in this test: show what the hook kept
    ASSERT_EQ(1u, app.prompts.size());
    EXPECT_NE(-1, app.prompts[0].Find(L"memory"));
}

TEST(HandlerExceptions, DialogInitialisationFailureEndsTheDialogWithOneReport)
{
    qvtest::AnsweringApp app;
    ThrowingDialog dlg;
    EXPECT_EQ(-1, dlg.DoModal());
    ASSERT_EQ(1u, app.prompts.size());
    EXPECT_NE(-1, app.prompts[0].Find(L"x.txt"));
    EXPECT_EQ(nullptr, dlg.m_hWnd);
}

TEST(HandlerExceptions, DropTargetFailureAnswersNoDropWithOneReport)
{
    ASSERT_TRUE(AfxOleInit());
    qvtest::AnsweringApp app;
    ShellAddTextTemplate(app);
    CShellMainFrame* frame = ShellCreateMainFrame(app);
    ASSERT_NE(nullptr, frame);
    app.OnFileNew();
    ThrowingDropTarget target;
    ASSERT_TRUE(target.Register(frame->GetActiveView()));
    COleDataSource source;
    source.CacheText(L"dropped");
    DWORD effect = DROPEFFECT_COPY;
    EXPECT_EQ(S_OK, target.GetDropTarget()->DragEnter(source.GetDataObject(), MK_LBUTTON, POINTL{5, 5}, &effect));
    EXPECT_EQ(DWORD(DROPEFFECT_NONE), effect);
    EXPECT_TRUE(app.prompts.empty()); // never from inside the drag loop
    AfxShowPendingReports();
    EXPECT_EQ(1u, app.prompts.size());
    target.Revoke();
    app.prompts.clear();
    ShellDestroyMainFrame(app, frame);
}

TEST(HandlerExceptions, WorkerThreadFailureReachesTheStartingThreadAsAnError)
{
    qvtest::AnsweringApp app;
    CWinThread* thread = AfxBeginThread(&ThrowingWorker, nullptr, THREAD_PRIORITY_NORMAL, 0, CREATE_SUSPENDED);
    ASSERT_NE(nullptr, thread);
    thread->m_bAutoDelete = FALSE;
    thread->ResumeThread();
    ASSERT_EQ(WAIT_OBJECT_0, ::WaitForSingleObject(thread->m_hThread, qvtest::Patient(10000)));
    DWORD exitCode = 0;
    ::GetExitCodeThread(thread->m_hThread, &exitCode);
    EXPECT_EQ(static_cast<DWORD>(-1), exitCode);
    delete thread;

    // The worker woke this thread's loop: one turn of it shows the failure.
    EXPECT_TRUE(app.prompts.empty());
    ASSERT_TRUE(app.PumpMessage());
    ASSERT_EQ(1u, app.prompts.size());
}
