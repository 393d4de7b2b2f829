// The toolkit's test shell: an MDI program on the kit. Options:
//   /state <file>  the command bars' customisation file (default: "CommandBars" beside
//                  the program)
//   /log <file>    append what reached the handlers, one event a line
//   /showcase      also show the dialog building blocks (KitShellShowcase.h)
//   any other argument is a file to open.
#include "KitShellParts.h"
#include "KitShellShowcase.h"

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
        KitShellAddTemplate(*this);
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
        CKitShellFrame* frame = KitShellCreateFrame(*this, stateFile);
        if (!frame)
            return FALSE;
        frame->MoveWindow(0, 0, 1000, 700);
        frame->ShowWindow(SW_SHOW);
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
