// The print protocol of views, on a DC the view supplies itself.
#include "ShellParts.h"
#include "ShellRes.h"
#include "WindowTestSupport.h"

#include <gtest/gtest.h>

namespace
{
class RecordingView : public CShellTextView
{
    DECLARE_DYNCREATE(RecordingView)
public:
    std::vector<CString> calls;
    bool cancel = false;
    BOOL OnPreparePrinting(CPrintInfo* pInfo) override
    {
        calls.push_back(L"prepare");
        if (cancel)
            return FALSE;
        // A DC that cannot take a print job, like a printer gone offline.
        pInfo->m_hPrinterDC = ::CreateCompatibleDC(nullptr);
        return TRUE;
    }
    void OnBeginPrinting(CDC*, CPrintInfo*) override { calls.push_back(L"begin"); }
    void OnPrint(CDC*, CPrintInfo*) override { calls.push_back(L"page"); }
    void OnEndPrinting(CDC*, CPrintInfo*) override { calls.push_back(L"end"); }
};
IMPLEMENT_DYNCREATE(RecordingView, CShellTextView)
}

TEST(PrintProtocol, CancelStopsAtPreparingAndAFailedStartIsReportedAndCleanedUp)
{
    qvtest::AnsweringApp app;
    app.AddDocTemplate(new CMultiDocTemplate(IDR_SHELL_TEXT, RUNTIME_CLASS(CShellTextDoc), RUNTIME_CLASS(CMDIChildWnd),
                                             RUNTIME_CLASS(RecordingView)));
    CShellMainFrame* frame = ShellCreateMainFrame(app);
    ASSERT_NE(nullptr, frame);
    app.OnFileNew();
    auto* view = dynamic_cast<RecordingView*>(frame->GetActiveView());
    ASSERT_NE(nullptr, view);

    view->cancel = true;
    CPrintInfo cancelled;
    EXPECT_FALSE(view->PrintDocument(cancelled));
    EXPECT_EQ(std::vector<CString>({L"prepare"}), view->calls);
    EXPECT_TRUE(app.prompts.empty());

    // The job cannot start: said so, no page printed, and the view still cleans up.
    view->cancel = false;
    view->calls.clear();
    CPrintInfo failing;
    EXPECT_FALSE(view->PrintDocument(failing));
    EXPECT_EQ(std::vector<CString>({L"prepare", L"begin", L"end"}), view->calls);
    ASSERT_EQ(1u, app.prompts.size());
    EXPECT_EQ(L"Could not start print job.", app.prompts[0]);

    ShellDestroyMainFrame(app, frame);
}
