// The test MDI shell: opens the files named on its command line, each in an MDI child.
// With "/edit" first it runs in editor mode: the editor's text document and text view stand
// in for the program until it has a main frame of its own; the set-up switches that follow
// (ShellApplyEditorSwitch) go to the active view once the files are open.
#include "ShellEditor.h"
#include "ShellParts.h"

#include "framework/ole/Ole.h"
#include "framework/res/FrameworkRes.h"

#include <shellapi.h>

#include <vector>

namespace
{
// The children next to each other, so a picture of the shell shows them all.
void PlaceSideBySide(CMDIFrameWnd& frame)
{
    std::vector<HWND> children;
    for (HWND h = ::GetTopWindow(frame.m_hWndMDIClient); h; h = ::GetWindow(h, GW_HWNDNEXT))
        children.push_back(h);
    RECT client;
    ::GetClientRect(frame.m_hWndMDIClient, &client);
    int width = children.empty() ? 0 : client.right / static_cast<int>(children.size());
    for (size_t i = 0; i < children.size(); ++i)
        ::MoveWindow(children[children.size() - 1 - i], static_cast<int>(i) * width, 0, width, client.bottom, TRUE);
}

CShellEditView* ActiveEditView(CFrameWnd& frame)
{
    CFrameWnd* child = frame.GetActiveFrame();
    return child ? dynamic_cast<CShellEditView*>(child->GetActiveView()) : nullptr;
}

class CShellApp : public CWinApp
{
    DECLARE_MESSAGE_MAP()
public:
    CShellApp() : CWinApp(L"Quilvern MDI Shell") {}
    BOOL InitInstance() override
    {
        AfxOleInit();
        int argc = 0;
        LPWSTR* argv = ::CommandLineToArgvW(::GetCommandLineW(), &argc);
        int first = 1;
        const bool editor = argv && argc > 1 && (::lstrcmpiW(argv[1], L"/edit") == 0 || ::lstrcmpiW(argv[1], L"-edit") == 0);
        if (editor)
        {
            ShellAddEditorTemplate(*this);
            first = 2;
        }
        else
        {
            ShellAddTextTemplate(*this);
        }
        CShellMainFrame* frame = ShellCreateMainFrame(*this);
        if (!frame)
        {
            if (argv)
                ::LocalFree(argv);
            return FALSE;
        }
        frame->MoveWindow(0, 0, 1000, 720);
        frame->ShowWindow(SW_SHOW);
        frame->DragAcceptFiles();
        std::vector<const wchar_t*> switches;
        int opened = 0;
        for (int i = first; argv && i < argc; ++i)
        {
            if (editor && argv[i][0] == L'/')
            {
                switches.push_back(argv[i]);
                continue;
            }
            OpenDocumentFile(argv[i]);
            ++opened;
        }
        if (opened == 0)
            OnFileNew();
        PlaceSideBySide(*frame);
        if (CShellEditView* view = editor ? ActiveEditView(*frame) : nullptr)
            for (const wchar_t* arg : switches)
                ShellApplyEditorSwitch(*view, arg);
        if (argv)
            ::LocalFree(argv);
        return TRUE;
    }
    int ExitInstance() override
    {
        int code = CWinApp::ExitInstance();
        AfxOleTerm();
        return code;
    }
};

BEGIN_MESSAGE_MAP(CShellApp, CWinApp)
    ON_COMMAND(ID_FILE_NEW, OnFileNew)
    ON_COMMAND(ID_FILE_OPEN, OnFileOpen)
END_MESSAGE_MAP()

CShellApp theApp;
}

int WINAPI wWinMain(HINSTANCE instance, HINSTANCE previous, LPWSTR cmdLine, int show)
{
    return AfxWinMain(instance, previous, cmdLine, show);
}
