#include "console/ConsoleView.h"

#include "console/ConsoleHost.h"

#include "core/LocString.h"
#include "framework/win/CmdUI.h"
#include "framework/win/WndMsgMap.h"
#include "res/resource.h"

#include <richedit.h>

#include <algorithm>
#include <cwctype>

IMPLEMENT_DYNAMIC(CConsoleView, COutputView)

BEGIN_MESSAGE_MAP(CConsoleView, COutputView)
    ON_COMMAND(ID_PROCESS_TERMINATE, OnTerminateOrRestart)
    ON_COMMAND(ID_EDIT_CLEAR_ALL, OnClearAndPrompt)
    ON_UPDATE_COMMAND_UI(ID_PROCESS_TERMINATE, OnUpdateTerminateOrRestart)
END_MESSAGE_MAP()

UINT CConsoleView::GetPaneId() const
{
    return ID_PANE_CONSOLE_1 + static_cast<UINT>(GetPaneIndex());
}

int CConsoleView::OnCreate(LPCREATESTRUCT lpCreateStruct)
{
    if (COutputView::OnCreate(lpCreateStruct) == -1)
        return -1;
    StartShell();
    return 0;
}

void CConsoleView::LoadFontAndColors()
{
    CHARFORMAT2W format{};
    format.dwMask = CFM_BOLD | CFM_ITALIC | CFM_UNDERLINE | CFM_STRIKEOUT | CFM_PROTECTED | CFM_LINK | CFM_SIZE |
                    CFM_COLOR | CFM_FACE | CFM_OFFSET | CFM_CHARSET;
    format.dwEffects = CFE_BOLD;
    format.yHeight = 195;
    format.crTextColor = RGB(255, 255, 255);
    format.bPitchAndFamily = 34;
    wcscpy_s(format.szFaceName, L"Courier New");
    SetDefaultCharFormat(format);
    SetBackgroundColor(FALSE, RGB(0, 0, 0));
}

void CConsoleView::StartShell()
{
    CString command = m_shellCommand.IsEmpty() ? FindCommandShell() : m_shellCommand;
    if (command.IsEmpty())
        return;
    m_startTick = ::GetTickCount64();
    ++m_starts;
    StartProcess(command, nullptr, FALSE);
}

void CConsoleView::OnChildEnded()
{
    COutputView::OnChildEnded();
    if (!m_hWnd || CConsoleHost::Current().IsClosing())
        return;
    m_quickEnds = ::GetTickCount64() - m_startTick < kQuickEndMs ? m_quickEnds + 1 : 0;
    if (m_quickEnds >= kMaxQuickEnds)
    {
        m_bGivenUp = TRUE;
        AppendText(L"\n" + std::wstring(LoadStringById(IDS_CONSOLE_NOT_RESTARTED)) + L"\n");
        return;
    }
    StartShell();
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
