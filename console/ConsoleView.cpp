#include "console/ConsoleView.h"

#include "console/ConsoleHost.h"
#include "console/NameCompletion.h"
#include "console/ToolCommandLine.h"

#include "controls/FolderDialog.h"

#include "core/FileUtil.h"
#include "core/LocString.h"
#include "framework/controls/ImageList.h"
#include "framework/gdi/Gdi.h"
#include "framework/win/CmdUI.h"
#include "framework/win/WndMsgMap.h"
#include "res/resource.h"

#include <richedit.h>

#include <algorithm>
#include <cwctype>
#include <memory>

namespace
{
// Posted by the launcher thread with the new shell.
const UINT WM_SHELL_LAUNCHED = WM_APP + 0x3A3;
} // namespace

struct CConsoleView::SLauncher
{
    HWND hWnd;
    std::wstring commandLine;
    std::wstring folder;
};

IMPLEMENT_DYNAMIC(CConsoleView, COutputView)

BEGIN_MESSAGE_MAP(CConsoleView, COutputView)
    ON_COMMAND(ID_PROCESS_TERMINATE, OnTerminateOrRestart)
    ON_COMMAND(ID_EDIT_CLEAR_ALL, OnClearAndPrompt)
    ON_UPDATE_COMMAND_UI(ID_PROCESS_TERMINATE, OnUpdateTerminateOrRestart)
    ON_COMMAND(ID_CONSOLE_COMPLETE_PATH, OnCompleteCommand)
    ON_COMMAND(ID_CONSOLE_HISTORY, OnHistoryCommand)
    ON_COMMAND(ID_CONSOLE_CHANGE_FOLDER, OnChangeFolder)
    ON_UPDATE_COMMAND_UI(ID_CONSOLE_COMPLETE_PATH, OnUpdateWhileRunning)
    ON_UPDATE_COMMAND_UI(ID_CONSOLE_HISTORY, OnUpdateAlways)
    ON_UPDATE_COMMAND_UI(ID_CONSOLE_CHANGE_FOLDER, OnUpdateWhileRunning)
    ON_MESSAGE(WM_CONSOLE_HISTORY, OnHistoryPopup)
    ON_MESSAGE(WM_CONSOLE_COMPLETE, OnComplete)
    ON_MESSAGE(WM_POPUPLIST_SELECTED, OnPopupChosen)
    ON_MESSAGE(WM_SHELL_LAUNCHED, OnShellLaunched)
END_MESSAGE_MAP()

CConsoleView::~CConsoleView()
{
    EndLauncher();
}

UINT CConsoleView::GetPaneId() const
{
    return ID_PANE_CONSOLE_1 + static_cast<UINT>(GetPaneIndex());
}

int CConsoleView::OnCreate(LPCREATESTRUCT lpCreateStruct)
{
    if (COutputView::OnCreate(lpCreateStruct) == -1)
        return -1;
    CreatePopupList();
    StartShell();
    return 0;
}

void CConsoleView::CreatePopupList()
{
    if (!m_popup.CreatePopup(this, 0))
        return;
    // Folders image 0 and files 1 from the console's pictures, history lines 2 from the
    // panes' strip.
    m_popup.LoadImageList(IDB_CONSOLE_NAMES, RGB(255, 0, 255));
    CImageList panes;
    if (panes.Create(IDB_DOCKING_PANES, 16, 0, RGB(255, 0, 255)))
        if (HICON icon = panes.ExtractIcon(14))
        {
            m_popup.GetImageList().Add(icon);
            ::DestroyIcon(icon);
        }
}

void CConsoleView::GetDefaultLook(CHARFORMATW& format, COLORREF& background) const
{
    COutputView::GetDefaultLook(format, background);
    format.dwEffects &= ~CFE_AUTOCOLOR;
    format.crTextColor = RGB(255, 255, 255);
    background = RGB(0, 0, 0);
}

CString CConsoleView::NextShell(CString& folder)
{
    CString command = m_shellCommand.IsEmpty() ? FindCommandShell() : m_shellCommand;
    folder.Empty();
    if (command.IsEmpty())
        return command;
    if (m_starts > 0)
    {
        // Started again, the shell goes on where the last one was, without its banner (the
        // pane still shows it).
        if (!m_promptFolder.IsEmpty() && IsAccessibleFolder(m_promptFolder))
            folder = m_promptFolder;
        if (m_shellCommand.IsEmpty() && IsCommandShell(command))
            command = L"\"" + command + L"\" /k";
    }
    m_startTick = ::GetTickCount64();
    ++m_starts;
    return command;
}

void CConsoleView::StartShell()
{
    CString folder;
    CString command = NextShell(folder);
    m_bShellExpected = !command.IsEmpty() && StartProcess(command, folder.IsEmpty() ? nullptr : folder.GetString(), FALSE);
}

void CConsoleView::LaunchShell()
{
    if (m_launcher || !m_hWnd)
        return;
    CString folder;
    CString command = NextShell(folder);
    m_bShellExpected = !command.IsEmpty();
    if (command.IsEmpty())
        return;
    auto* launcher = new SLauncher{m_hWnd, command.GetString(), folder.GetString()};
    m_launcher.Reset(::CreateThread(nullptr, 0, LauncherMain, launcher, 0, nullptr));
    if (m_launcher)
        return;
    // Without a thread the shell is made here, as at the pane's creation.
    delete launcher;
    m_bShellExpected = StartProcess(command, folder.IsEmpty() ? nullptr : folder.GetString(), FALSE);
}

DWORD WINAPI CConsoleView::LauncherMain(LPVOID param)
{
    std::unique_ptr<SLauncher> launcher(static_cast<SLauncher*>(param));
    // Nothing may leave a thread's entry; a launch the pane does not take ends its process.
    try
    {
        LaunchPtr launch = Launch(launcher->commandLine.c_str(), launcher->folder.c_str(), FALSE);
        if (::PostMessageW(launcher->hWnd, WM_SHELL_LAUNCHED, 0, reinterpret_cast<LPARAM>(launch.get())))
            launch.release();
    }
    catch (...)
    {
    }
    return 0;
}

LRESULT CConsoleView::OnShellLaunched(WPARAM, LPARAM lParam)
{
    LaunchPtr launch(reinterpret_cast<SLaunch*>(lParam));
    // The launcher posted as its last step: it has ended, or is about to.
    if (m_launcher)
        ::WaitForSingleObject(m_launcher.Get(), INFINITE);
    m_launcher.Reset();
    m_bShellExpected = !CConsoleHost::Current().IsClosing() && StartLaunched(std::move(launch));
    return 0;
}

void CConsoleView::EndLauncher()
{
    if (!m_launcher)
        return;
    ::WaitForSingleObject(m_launcher.Get(), INFINITE);
    m_launcher.Reset();
    MSG msg;
    while (m_hWnd && ::PeekMessageW(&msg, m_hWnd, WM_SHELL_LAUNCHED, WM_SHELL_LAUNCHED, PM_REMOVE))
        LaunchPtr(reinterpret_cast<SLaunch*>(msg.lParam));
}

void CConsoleView::OnDestroy()
{
    EndLauncher();
    m_typedAhead.clear();
    m_bShellExpected = false;
    COutputView::OnDestroy();
}

bool CConsoleView::IsRestartedAfter(ULONGLONG ranMs) const
{
    return ranMs >= kQuickEndMs || m_quickEnds + 1 < kMaxQuickEnds;
}

bool CConsoleView::TakesInput() const
{
    // Typing goes on from the shell's end, through its restart: what is typed waits for it.
    return IsProcessRunning() || (m_bShellExpected && !CConsoleHost::Current().IsClosing());
}

void CConsoleView::SendToChild(const std::wstring& text)
{
    if (IsProcessRunning())
        WriteProcessInput(text);
    else
        m_typedAhead += text; // the next shell reads it after its prompt
}

void CConsoleView::OnProcessStarted(LPCWSTR commandLine)
{
    COutputView::OnProcessStarted(commandLine);
    if (!m_typedAhead.empty())
        WriteProcessInput(m_typedAhead);
    m_typedAhead.clear();
}

void CConsoleView::OnOutputShown()
{
    // The folder of the prompt the shell waits at: a restart goes on there.
    const std::wstring prompt = PromptBeforeInput();
    if (!prompt.empty() && prompt.back() == L'>')
        m_promptFolder = PromptFolder(prompt).c_str();
}

void CConsoleView::OnChildEnded()
{
    COutputView::OnChildEnded();
    if (!m_hWnd || CConsoleHost::Current().IsClosing())
    {
        m_bShellExpected = false;
        return;
    }
    // The shell's own run time where the system tells it: on a busy computer the start of a
    // process alone can take longer than the limit.
    const ULONGLONG ran = GetLastRunTime() ? GetLastRunTime() : ::GetTickCount64() - m_startTick;
    const bool bRestart = IsRestartedAfter(ran);
    m_quickEnds = ran < kQuickEndMs ? m_quickEnds + 1 : 0;
    if (!bRestart)
    {
        m_bGivenUp = TRUE;
        m_bShellExpected = false;
        m_typedAhead.clear();
        AppendText(L"\n" + std::wstring(LoadStringById(IDS_CONSOLE_NOT_RESTARTED)) + L"\n");
        return;
    }
    // The pane keeps its text: the new shell's prompt follows what the last one showed.
    LaunchShell();
}

void CConsoleView::SendInputLine()
{
    std::wstring word = m_input.GetLine();
    auto blank = [](wchar_t ch) { return iswspace(ch) != 0; };
    word.erase(word.begin(), std::find_if_not(word.begin(), word.end(), blank));
    word.erase(std::find_if_not(word.rbegin(), word.rend(), blank).base(), word.end());
    const bool bClear = _wcsicmp(word.c_str(), L"cls") == 0;
    if (_wcsicmp(word.c_str(), L"exit") == 0)
    {
        // The shell keeps running: it gets an empty line, and the word stays in the pane.
        m_input.Clear();
        MirrorInputLine(0);
    }
    COutputView::SendInputLine();
    // cls goes to the shell too; the pane empties before the shell's next output shows.
    if (bClear)
        OnEditClearAll();
}

void CConsoleView::OnClearAndPrompt()
{
    OnEditClearAll();
    TypeText(L"\n");
}

void CConsoleView::OnTerminateOrRestart()
{
    if (IsProcessRunning())
    {
        OnTerminate();
        return;
    }
    if (m_bGivenUp)
    {
        m_bGivenUp = FALSE;
        m_quickEnds = 0;
        StartShell();
    }
}

void CConsoleView::OnUpdateTerminateOrRestart(CCmdUI* pCmdUI)
{
    pCmdUI->Enable(IsProcessRunning() || m_bGivenUp);
}

// --- the list of earlier lines and of names

CRect CConsoleView::CursorScreenRect()
{
    const long at = TextLength() - static_cast<long>(m_input.GetLine().size()) + static_cast<long>(m_input.GetCursor());
    CPoint point = PosFromChar(at);
    ClientToScreen(&point);
    CHARFORMATW format = GetTextFont();
    CClientDC dc(this);
    const int height = std::max(1, ::MulDiv(format.yHeight, dc.GetDeviceCaps(LOGPIXELSY), 1440));
    return CRect(point.x, point.y, point.x + 1, point.y + height);
}

void CConsoleView::OnHistoryCommand()
{
    PostMessage(WM_CONSOLE_HISTORY);
}

void CConsoleView::OnCompleteCommand()
{
    PostMessage(WM_CONSOLE_COMPLETE);
}

LRESULT CConsoleView::OnHistoryPopup(WPARAM, LPARAM)
{
    if (!m_popup.m_hWnd)
        return 0;
    m_popup.DeleteAllItems();
    // Earlier lines in the order they were sent, the oldest first.
    m_popup.SetSorted(FALSE);
    const auto& history = m_input.GetHistory();
    m_popup.AddStringList(std::vector<CString>(history.begin(), history.end()), 2);
    // Without lines the list stays closed.
    const std::wstring typed = m_input.GetLine().substr(0, m_input.GetCursor());
    m_popup.ShowPopup(CursorScreenRect(), typed.c_str(), L"", 0);
    return 0;
}

LRESULT CConsoleView::OnComplete(WPARAM, LPARAM)
{
    if (IsProcessRunning())
        CompleteFileName();
    return 0;
}

BOOL CConsoleView::CompleteFileName()
{
    if (TextLength() == 0)
        return FALSE;
    const SNameCompletion completion =
        CompleteName(m_input.GetLine(), m_input.GetCursor(), LastParagraph(MAX_PATH + static_cast<long>(m_input.GetLine().size())));
    if (completion.kind == SNameCompletion::Kind::Single)
    {
        const size_t old = InputShown();
        m_input.EraseBeforeCursor(completion.replaceFrom);
        m_input.Insert(completion.text);
        MirrorInputLine(old);
        return TRUE;
    }
    if (completion.kind == SNameCompletion::Kind::Choice && m_popup.m_hWnd)
    {
        m_popup.DeleteAllItems();
        m_popup.SetSorted(TRUE);
        m_popup.AddStringList(completion.files, 1);
        m_popup.AddStringList(completion.folders, 0);
        m_popup.ShowPopup(CursorScreenRect(), completion.prefix.c_str(), completion.baseLine.c_str(),
                          static_cast<int>(completion.insertAt));
    }
    return FALSE;
}

LRESULT CConsoleView::OnPopupChosen(WPARAM, LPARAM)
{
    CString line;
    int caret = 0;
    m_popup.ApplySelection(line, caret);
    const size_t old = InputShown();
    m_input.SetLine(line.GetString(), static_cast<size_t>(std::max(caret, 0)));
    MirrorInputLine(old);
    SetFocus();
    return 0;
}

// --- the current folder

void CConsoleView::OnChangeFolder()
{
    CFolderDialog dialog(static_cast<LPCTSTR>(nullptr), nullptr, this);
    if (dialog.DoModal() == IDOK)
        ChangeCurrentFolder(dialog.GetFolderPath());
}

void CConsoleView::ChangeCurrentFolder(const CString& folder)
{
    if (!IsProcessRunning())
        return;
    // A half-typed line would run together with the commands.
    const size_t old = InputShown();
    m_input.Clear();
    MirrorInputLine(old);
    TypeText(ChangeFolderCommands(folder.GetString()));
}

void CConsoleView::OnUpdateWhileRunning(CCmdUI* pCmdUI)
{
    pCmdUI->Enable(IsProcessRunning());
}
