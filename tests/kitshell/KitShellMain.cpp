// The toolkit's test shell: an MDI program on the kit. Options:
//   /state <file>  the command bars' customisation file (default: "CommandBars" beside
//                  the program)
//   /log <file>    append what reached the handlers, one event a line
//   /showcase      also show the dialog building blocks (KitShellShowcase.h)
//   any other argument is a file to open.
#include "KitShellDocking.h"
#include "KitShellParts.h"
#include "KitShellShowcase.h"

#include "kit/WindowPos.h"

#include "framework/ole/Ole.h"

#include <shellapi.h>

namespace
{
class CKitShellProgram : public CKitShellApp
{
public:
    BOOL InitInstance() override
    {
        AfxOleInit();
        SetRegistryKey(L"Brasmoor");
        KitShellAddMainTemplate(*this);
        CString stateFile = L"CommandBars";
        std::vector<CString> files;
        bool showcase = false;
        int argc = 0;
        LPWSTR* argv = ::CommandLineToArgvW(::GetCommandLineW(), &argc);
        for (int i = 1; argv && i < argc; ++i)
        {
            CString arg = argv[i];
            if (arg.CompareNoCase(L"/state") == 0 && i + 1 < argc)
                stateFile = argv[++i];
            else if (arg.CompareNoCase(L"/log") == 0 && i + 1 < argc)
                kitshell::SetLogFile(argv[++i]);
            else if (arg.CompareNoCase(L"/showcase") == 0)
                showcase = true;
            else
                files.push_back(arg);
        }
        if (argv)
            ::LocalFree(argv);
        CKitShellMainFrame* frame = KitShellCreateMainFrame(*this, stateFile);
        if (!frame)
            return FALSE;
        // Where it was closed the last time, else a size that shows everything.
        CXTWindowPos placement;
        if (!placement.LoadWindowPos(frame))
            frame->MoveWindow(0, 0, 1000, 700);
        frame->ShowWindow(placement.showCmd == SW_SHOWMAXIMIZED ? SW_SHOWMAXIMIZED : SW_SHOW);
        frame->UpdateWindow();
        frame->DragAcceptFiles();
        for (const CString& file : files)
            OpenDocumentFile(file);
        if (files.empty())
            OnFileNew();
        if (CMDIChildWnd* child = frame->MDIGetActive())
            frame->MDIMaximize(child);
        if (showcase)
            KitShellShowcase(frame);
        kitshell::Log(L"ready");
        return TRUE;
    }
    int ExitInstance() override
    {
        int code = CKitShellApp::ExitInstance();
        AfxOleTerm();
        return code;
    }
};

CKitShellProgram theApp;
}

int WINAPI wWinMain(HINSTANCE instance, HINSTANCE previous, LPWSTR cmdLine, int show)
{
    return AfxWinMain(instance, previous, cmdLine, show);
}
