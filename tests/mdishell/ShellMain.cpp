// The test MDI shell: opens the files named on its command line, each in an MDI child.
#include "ShellParts.h"

#include "framework/ole/Ole.h"
#include "framework/res/FrameworkRes.h"

#include <shellapi.h>

namespace
{
class CShellApp : public CWinApp
{
    DECLARE_MESSAGE_MAP()
public:
    CShellApp() : CWinApp(L"Quilvern MDI Shell") {}
    BOOL InitInstance() override
    {
        AfxOleInit();
        ShellAddTextTemplate(*this);
        CShellMainFrame* frame = ShellCreateMainFrame(*this);
        if (!frame)
            return FALSE;
        frame->ShowWindow(SW_SHOWMAXIMIZED);
        int argc = 0;
        LPWSTR* argv = ::CommandLineToArgvW(::GetCommandLineW(), &argc);
        for (int i = 1; argv && i < argc; ++i)
            OpenDocumentFile(argv[i]);
        if (argv)
            ::LocalFree(argv);
        if (argc <= 1)
            OnFileNew();
        frame->MDITile(MDITILE_VERTICAL);
        frame->UpdateWindow();
        return TRUE;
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
