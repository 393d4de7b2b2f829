#include "AppTestSupport.h"

#include "app/AppDataFolder.h"
#include "core/RegKeyEx.h"
#include "framework/docview/DocTemplate.h"

namespace apptest
{
int TestApp::DoMessageBox(LPCTSTR lpszPrompt, UINT, UINT)
{
    prompts.push_back(lpszPrompt);
    if (answers.empty())
    {
        ADD_FAILURE() << "unexpected message box: " << CStringA(lpszPrompt).GetString();
        return IDCANCEL;
    }
    const int answer = answers.front();
    answers.pop_front();
    return answer;
}

CString TestApp::GetAppDataFolder(LPCWSTR sub)
{
    return stateRoot.IsEmpty() ? CQuilvernApp::GetAppDataFolder(sub) : MakeAppDataFolder(stateRoot, sub);
}

ShellTest::ShellTest()
{
    app.m_strSettingsKey = reg.Path();
    app.SetSettingsKey(reg.Path());
    app.RegisterDocTemplates();
    if (app.CreateMainFrame(dir / L"CommandBars"))
        Frame()->SetFileBrowser(&browser);
    else
        ADD_FAILURE() << "the main frame was not created";
}

ShellTest::~ShellTest()
{
    // Close quietly what the test left open, then the frame, before the application goes.
    if (CMainFrame* frame = Frame())
    {
        frame->m_bClosing = TRUE;
        for (POSITION t = app.GetFirstDocTemplatePosition(); t;)
            for (CDocument* doc : DocumentsOf(app.GetNextDocTemplate(t)))
                doc->SetModifiedFlag(FALSE);
        app.CloseAllDocuments(TRUE);
        app.m_pMainWnd = nullptr;
        if (::IsWindow(frame->m_hWnd))
            frame->DestroyWindow();
    }
    MSG msg;
    while (::PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE))
        if (msg.message != WM_QUIT)
            ::DispatchMessageW(&msg);
}

std::vector<CDocument*> ShellTest::DocumentsOf(CDocTemplate* docTemplate)
{
    std::vector<CDocument*> docs;
    for (POSITION pos = docTemplate ? docTemplate->GetFirstDocPosition() : nullptr; pos;)
        docs.push_back(docTemplate->GetNextDoc(pos));
    return docs;
}

CString ShellTest::MakeFile(const wchar_t* name, const std::string& bytes)
{
    const CString path = dir / name;
    EXPECT_TRUE(qvtest::WriteBytes(path, bytes));
    return path;
}

void ShellTest::SetSetting(LPCWSTR name, DWORD value)
{
    WriteRegDword(HKEY_CURRENT_USER, reg.Path(), name, value);
}
}
