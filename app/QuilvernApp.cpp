#include "app/QuilvernApp.h"

#include "app/AppDataFolder.h"
#include "app/AppSettings.h"
#include "app/ElevatedCopy.h"
#include "app/FavoriteLists.h"
#include "app/HtmlProbeWindow.h"
#include "app/FrameParts.h"
#include "app/ProgressProbe.h"
#include "app/ShortcutProbe.h"
#include "app/StartupTrace.h"
#include "compare/DiffChildFrame.h"
#include "compare/DiffDoc.h"
#include "compare/DiffView.h"
#include "core/DpiScaler.h"
#include "core/FileUtil.h"
#include "core/PathString.h"
#include "core/RegKeyEx.h"
#include "editor/document/TextEditDoc.h"
#include "editor/frame/ChildFrame.h"
#include "editor/view/TextEditView.h"
#include "framework/base/Resources.h"
#include "framework/docview/DocTemplate.h"
#include "framework/docview/MDIFrame.h"
#include "framework/ole/Ole.h"
#include "hexedit/HexEditDoc.h"
#include "hexedit/HexEditView.h"
#include "htmltext/PPMessageBox.h"
#include "search/HexFindTarget.h"
#include "options/PageAssociations.h"
#include "panes/QuickViewDoc.h"
#include "templates/PageTemplates.h"
#include "console/PageTools.h"
#include "res/resource.h"

#include <commctrl.h>
#include <objbase.h>
#include <shellapi.h>

IMPLEMENT_DYNAMIC(CQuilvernApp, CCrashRptApp)

BEGIN_MESSAGE_MAP(CQuilvernApp, CCrashRptApp)
    ON_COMMAND(ID_FILE_NEW, OnFileNew)
    ON_COMMAND(ID_FILE_NEW_SPLIT, OnFileNew)
    ON_COMMAND(ID_FILE_NEW_BINARY, OnFileNewBinary)
    ON_COMMAND(ID_FILE_OPEN, OnFileOpen)
    ON_COMMAND(ID_FILE_OPEN_SPLIT, OnFileOpen)
    ON_COMMAND(ID_FILE_PRINT_SETUP, OnFilePrintSetup)
    ON_COMMAND(ID_APP_EXIT, OnAppExit)
    ON_COMMAND(ID_APP_ABOUT, OnAppAbout)
    ON_COMMAND(ID_TOOLS_OPTIONS, ShowOptions)
END_MESSAGE_MAP()

namespace
{
constexpr DWORD kStartupWaitMs = 5000;

// Holds the start-up mutex while this instance starts; releases it when it owns it.
class CStartupLock
{
public:
    CStartupLock() : m_mutex(::CreateMutexW(nullptr, FALSE, L"QuilvernMutex"))
    {
        if (m_mutex)
        {
            // After the time-out start-up goes on without the lock.
            const DWORD wait = ::WaitForSingleObject(m_mutex.Get(), kStartupWaitMs);
            m_owned = wait == WAIT_OBJECT_0 || wait == WAIT_ABANDONED;
        }
    }
    ~CStartupLock() { Release(); }
    CStartupLock(const CStartupLock&) = delete;
    CStartupLock& operator=(const CStartupLock&) = delete;
    void Release()
    {
        if (m_owned)
            ::ReleaseMutex(m_mutex.Get());
        m_owned = false;
    }

private:
    CObjectHandle m_mutex;
    bool m_owned = false;
};

// The subkeys of the settings key that a crash report leaves out: the FTP accounts and the
// histories of addresses, which may hold passwords.
std::vector<CString> CrashReportExclusions()
{
    return {L"FTP", L"OpenUrlHistory", L"Address"};
}
}

CQuilvernApp* GetQuilvernApp()
{
    return DYNAMIC_DOWNCAST(CQuilvernApp, AfxGetApp());
}

int ReadAppSetting(LPCWSTR name, int defaultValue)
{
    CQuilvernApp* app = GetQuilvernApp();
    return app ? ReadRegDword(HKEY_CURRENT_USER, app->m_strSettingsKey, name, defaultValue) : defaultValue;
}

namespace
{
// Every HTML message box goes through the application object, which tests override.
int RunThroughApp(const PPMessageBoxParams& params, BOOL& checked)
{
    CQuilvernApp* app = GetQuilvernApp();
    return app ? app->DoCheckMessageBox(params, checked) : RunPPMessageBox(params, checked);
}
}

CQuilvernApp::CQuilvernApp() : m_documentHost(*this), m_bufferHost(*this), m_textViewHost(*this), m_strStartFolder(GetCurrentFolder())
{
    MarkStartup(StartupStage::First);
    SetPPMessageBoxRunner(&RunThroughApp);
}

CQuilvernApp::~CQuilvernApp()
{
    SetPPMessageBoxRunner(nullptr);
    UninstallHosts();
}

void CQuilvernApp::UninstallHosts()
{
    if (!m_bHostsInstalled)
        return;
    CDocumentHost::Install(nullptr);
    CBufferHost::Install(nullptr);
    CTextViewHost::Install(nullptr);
    CFindHost::Install(nullptr);
    CPanesHost::Install(nullptr);
    CTemplatesHost::Install(nullptr);
    SetFtpConnectionLender(nullptr);
    // The server records go with the program's windows, not with the static objects.
    m_ftpLender.GetStore().Forget();
    m_bHostsInstalled = FALSE;
}

// --- start-up

void CQuilvernApp::SetCommandLine(LPCWSTR commandLine)
{
    m_arguments.clear();
    m_bCommandLineSet = TRUE;
    int count = 0;
    LPWSTR* arguments = commandLine && *commandLine ? ::CommandLineToArgvW(commandLine, &count) : nullptr;
    for (int i = 1; arguments && i < count; ++i)
        m_arguments.emplace_back(arguments[i]);
    if (arguments)
        ::LocalFree(arguments);
}

void CQuilvernApp::InitSettings()
{
    // The program's own text, never a language pack's: a pack must not move the settings.
    CString key;
    AfxLoadString(IDS_APP_REG_KEY, key);
    m_strSettingsKey = key;
    SetRegistryKey(L"Brasmoor");
}

BOOL CQuilvernApp::InitInstance()
{
    m_strStartFolder = GetCurrentFolder();
    if (!m_bCommandLineSet)
        SetCommandLine(::GetCommandLineW());

    m_bComInitialized = SUCCEEDED(::CoInitialize(nullptr));
    INITCOMMONCONTROLSEX controls = {sizeof(controls), ICC_WIN95_CLASSES};
    ::InitCommonControlsEx(&controls);
    InitSettings();
    SetLanguageFolder(CombinePath(GetModuleFolder(), L"lang"), L"*.lng");
    SetLanguage(ReadSetting(AppSettings::Lang));
    MarkStartup(StartupStage::Language);
    CDpiScaler scaler;
    scaler.SetProcessAwareness(1);
    if (ParseEarlyCommandLine())
        return FALSE;

    CWinApp::InitInstance();
    m_bOleInitialized = AfxOleInit();
    // Nothing can be dropped before the first paint: the windows are handed to OLE after it.
    COleDropTarget::DeferRegistrations();
    EnableShellOpen();
    InstallCrashReporter();
    AddCrashReportRegistryKey(HKEY_CURRENT_USER, m_strSettingsKey, L"settings.reg", CrashReportExclusions());
    RegisterDocTemplates();
    BinaryClipboardFormat(); // the bytes' clipboard format is known before the first copy
    RegisterHexFindTarget();
    CLocWinApp::ApplyLanguage();
    RegisterProjectAndResultTypes();
    RegisterProgressProbe();
    RegisterShortcutProbe();
    RegisterHtmlProbe();
    RegisterTemplatesOptionsPage();
    RegisterAssociationsOptionsPage();
    RegisterToolsOptionsPage();
    MarkStartup(StartupStage::Resources);

    CStartupLock startupLock;
    if (!CreateMainFrame())
        return FALSE;
    MarkStartup(StartupStage::Frame);
    HANDLE appMutex = ::CreateMutexW(nullptr, FALSE, L"QuilvernApp");
    m_bOtherInstanceRunning = appMutex && ::GetLastError() == ERROR_ALREADY_EXISTS;
    m_appMutex.Reset(appMutex);
    IFrameParts* frame = GetFrameParts();
    CWnd* window = m_pMainWnd;
    CXTPControlFavoriteList::InvalidateAll(TRUE);
    frame->LoadUserShortcuts();
    window->DragAcceptFiles(TRUE);
    frame->AddInsertModeKey();
    if (ReadSetting(AppSettings::AutoShowQuickView))
        ShowQuickView(TRUE);
    OpenCommandLineFiles();
    RestoreSession();
    MarkStartup(StartupStage::Documents);
    // The window shows once its documents are in place, never as an empty frame that fills
    // in later, and its status bar says "Ready" from the first picture; the recovery copies,
    // which ask first, come after.
    // The status bar reads the posted text after this function returned: it must outlive it.
    static CLocString ready;
    ready = LoadStringById(AFX_IDS_IDLEMESSAGE);
    window->SendMessage(WM_SETMESSAGESTRING, 0, reinterpret_cast<LPARAM>(static_cast<LPCWSTR>(ready)));
    frame->ShowWithSavedPlacement(m_nCmdShow);
    window->UpdateWindow();
    MarkStartup(StartupStage::Shown);
    RegisterOpenWithEntries();
    OpenRecoveryFiles();
    // Once more when start-up is over: a step above may have left a message of its own.
    window->PostMessage(WM_SETMESSAGESTRING, 0, reinterpret_cast<LPARAM>(static_cast<LPCWSTR>(ready)));
    startupLock.Release();
    ScheduleUpdateCheck();
    m_bStartupDone = TRUE;
    MarkStartup(StartupStage::Started);
    return TRUE;
}

BOOL CQuilvernApp::OnIdle(LONG lCount)
{
    // The loop is idle only when no window of this thread is left to paint.
    if (m_bStartupDone && lCount == 0 && !IsStartupMarked(StartupStage::Painted))
    {
        MarkStartup(StartupStage::Painted);
        COleDropTarget::RegisterDeferred();
    }
    return CCrashRptApp::OnIdle(lCount);
}

BOOL CQuilvernApp::ParseEarlyCommandLine()
{
    for (size_t i = 0; i < m_arguments.size(); ++i)
    {
        const CString& argument = m_arguments[i];
        if (argument.IsEmpty() || (argument[0] != L'-' && argument[0] != L'/'))
            continue;
        const CString option = argument.Mid(1);
        if (option.CompareNoCase(L"u") == 0)
        {
            RemoveOpenWithEntries();
            RemoveShellAssociations();
            m_nEarlyExitCode = 0;
            m_bEarlyExit = TRUE;
            return TRUE;
        }
        if (option.CompareNoCase(L"saveas") == 0)
        {
            // Only a copy that was made counts as done: the elevated caller reads the code.
            m_nEarlyExitCode = i + 2 < m_arguments.size()
                                   ? CopyFileForElevatedSave(m_arguments[i + 1], m_arguments[i + 2])
                                   : ERROR_BAD_ARGUMENTS;
            m_bEarlyExit = TRUE;
            return TRUE;
        }
    }
    return FALSE;
}

void CQuilvernApp::RegisterDocTemplates()
{
    m_pTextDocTemplate = new CMultiDocTemplate(IDR_TEXT_DOC, RUNTIME_CLASS(CTextEditDoc), RUNTIME_CLASS(CChildFrame),
                                               RUNTIME_CLASS(CTextEditView));
    AddDocTemplate(m_pTextDocTemplate);
    m_pHexDocTemplate = new CMultiDocTemplate(IDR_BINARY_DOC, RUNTIME_CLASS(CHexEditDoc), RUNTIME_CLASS(CChildFrame),
                                              RUNTIME_CLASS(CHexEditView));
    AddDocTemplate(m_pHexDocTemplate);
    m_pQuickViewDocTemplate = new CMultiDocTemplate(IDR_TEXT_DOC, RUNTIME_CLASS(CQuickViewDoc),
                                                    RUNTIME_CLASS(CChildFrame), RUNTIME_CLASS(CTextEditView));
    AddDocTemplate(m_pQuickViewDocTemplate);
    m_pDiffDocTemplate = new CMultiDocTemplate(IDR_TEXT_DOC, RUNTIME_CLASS(CDiffDoc), RUNTIME_CLASS(CDiffChildFrame),
                                               RUNTIME_CLASS(CDiffView));
    AddDocTemplate(m_pDiffDocTemplate);

    CDocumentHost::Install(&m_documentHost);
    CBufferHost::Install(&m_bufferHost);
    CTextViewHost::Install(&m_textViewHost);
    CFindHost::Install(&m_findHost);
    CPanesHost::Install(&m_panesHost);
    CTemplatesHost::Install(&m_templatesHost);
    // The FTP browser's server records lend their connections to the ftp URL transfers.
    SetFtpConnectionLender(&m_ftpLender);
    m_bHostsInstalled = TRUE;
}

BOOL CQuilvernApp::CreateMainFrame(LPCWSTR commandBarsFile)
{
    CMDIFrameWnd* frame = NewMainFrame(commandBarsFile ? commandBarsFile : L"");
    m_pMainWnd = frame;
    // A frame that fails to load has deleted itself.
    if (!frame->LoadFrame(IDR_MAINFRAME, WS_OVERLAPPEDWINDOW | FWS_ADDTOTITLE))
    {
        m_pMainWnd = nullptr;
        return FALSE;
    }
    return TRUE;
}

int CQuilvernApp::ExitInstance()
{
    UninstallHosts();
    if (m_bOleInitialized)
        AfxOleTerm();
    m_bOleInitialized = FALSE;
    if (m_bComInitialized)
        ::CoUninitialize();
    m_bComInitialized = FALSE;
    const int code = CCrashRptApp::ExitInstance();
    return m_bEarlyExit ? m_nEarlyExitCode : code;
}

// --- services

IFrameParts* CQuilvernApp::GetFrameParts() const
{
    return dynamic_cast<IFrameParts*>(m_pMainWnd);
}

CMDIFrameWnd* CQuilvernApp::GetMDIFrame() const
{
    return GetFrameParts() ? dynamic_cast<CMDIFrameWnd*>(m_pMainWnd) : nullptr;
}

CString CQuilvernApp::GetAppDataFolder(LPCWSTR sub)
{
    return GetAppDataFolderOfUser(sub);
}

CString CQuilvernApp::GetCrashReportsFolder()
{
    return GetAppDataFolder(L"CrashReports");
}

BOOL CQuilvernApp::SaveFileAsAdministrator(const CString& source, const CString& target)
{
    return RunElevatedCopy(GetModulePath(), source, target, m_pMainWnd ? m_pMainWnd->GetSafeHwnd() : nullptr);
}

CString CQuilvernApp::GetTemplateName(CDocTemplate* docTemplate) const
{
    if (docTemplate && docTemplate == m_pTextDocTemplate)
        return L"text";
    if (docTemplate && docTemplate == m_pHexDocTemplate)
        return L"binary";
    if (docTemplate && docTemplate == m_pQuickViewDocTemplate)
        return L"quickview";
    if (docTemplate && docTemplate == m_pDiffDocTemplate)
        return L"comparison";
    return CString();
}
