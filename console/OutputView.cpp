#include "console/OutputView.h"

#include "console/ConsoleHost.h"
#include "console/ConsoleSettings.h"
#include "console/ConsoleText.h"
#include "console/KeptView.h"

#include "controls/ContextMenu.h"
#include "controls/FolderDialog.h"
#include "core/FileUtil.h"
#include "core/LocMenu.h"
#include "core/LocString.h"
#include "framework/base/AtomicFileWriter.h"
#include "framework/dialogs/CommonDialogs.h"
#include "framework/gdi/Gdi.h"
#include "framework/ole/Clipboard.h"
#include "framework/win/CmdUI.h"
#include "framework/win/WinApp.h"
#include "framework/win/WndMsgMap.h"
#include "kit/MenuAcceleratorText.h"
#include "res/resource.h"

#include <richedit.h>

#include <algorithm>
#include <optional>

namespace
{
// Posted to the pane by a reader when its queue was empty, and by the pane to itself while
// output waits to be shown.
const UINT WM_OUTPUT_NOTICE = WM_APP + 0x3A1;
// Characters appended to the control at once; the turn's clock is read between appends
// (Wine's rich edit appends about half a million characters a second on a busy computer).
const size_t kBatchChars = 2 * 1024;
// At most this much is appended in one turn, so the control's limit can leave room for it.
const size_t kTurnChars = 64 * 1024;
// Characters taken from the readers' queue per turn: a flood can queue far more than the
// pane keeps, and line ends, echo and capture file for all of it at once would hold the
// interface for seconds. A turn's share takes a few milliseconds, still faster than pipes
// deliver.
const size_t kTakeChars = 1024 * 1024;
// How often a flood brings the pane up to date.
const ULONGLONG kFloodShowMs = 100;
// What a flood shows meanwhile: about a screen of the newest lines.
const size_t kPreviewChars = 4 * 1024;
// Output arriving faster than this per show counts as a flood.
const size_t kFloodChars = 16 * 1024;
// The pause after a typed line, and the show of a flood's text once it paused; ids apart
// from the control's own timers.
const UINT_PTR kTypingTimer = 0x51A7;
const UINT_PTR kShowTimer = 0x51A8;
// A turn that let keys and clicks go first; the same for a clear's turn.
const UINT_PTR kInputTimer = 0x51A9;
const UINT_PTR kClearTimer = 0x51AA;
// Posted to the pane for each turn of a stepwise clear.
const UINT WM_CLEAR_TURN = WM_APP + 0x3A2;
// Lines a deletion of output takes at once (see DeleteRange); and a clear spread over
// turns, whose deletions of a full pane each take Wine some milliseconds (see ClearTextFor).
const int kLinesPerDeletion = 400;
const int kLinesPerTimedDeletion = 50;
const DWORD kControlStyle =
    ES_MULTILINE | ES_AUTOVSCROLL | ES_AUTOHSCROLL | ES_WANTRETURN | WS_HSCROLL | WS_VSCROLL | ES_NOHIDESEL;

// While it lives, a pane on the screen that takes much text does not draw: Wine's rich edit
// otherwise redraws and scrolls for every append, which on the screen costs it hundreds of
// milliseconds in a flood. Afterwards the pane, its scroll bars among them, is drawn once.
// A hidden pane is left alone (turning drawing back on would mark it visible), and so is a
// little text (the whole pane drawn again for each prompt would flicker).
class CQuietDrawing
{
public:
    CQuietDrawing(CWnd& wnd, bool bMuch) : m_wnd(wnd), m_bQuiet(bMuch && wnd.IsWindowVisible())
    {
        if (m_bQuiet)
            m_wnd.SetRedraw(FALSE);
    }
    ~CQuietDrawing()
    {
        if (!m_bQuiet)
            return;
        m_wnd.SetRedraw(TRUE);
        m_wnd.RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_FRAME);
    }
    CQuietDrawing(const CQuietDrawing&) = delete;
    CQuietDrawing& operator=(const CQuietDrawing&) = delete;

private:
    CWnd& m_wnd;
    const bool m_bQuiet;
};

// Drops whole lines from the front of text until at most limit characters are left.
void KeepTail(std::wstring& text, size_t limit)
{
    if (text.size() <= limit)
        return;
    size_t cut = text.size() - limit;
    size_t lineEnd = text.find(L'\n', cut - 1);
    text.erase(0, lineEnd == std::wstring::npos ? cut : lineEnd + 1);
}
} // namespace

// Keeps what the user sees over a change of the output: the outermost scope takes the view,
// the changes inside it report to it, and its end puts the view back (CKeptView).
class COutputView::CViewScope
{
public:
    explicit CViewScope(COutputView& pane) : m_pane(pane)
    {
        if (pane.m_pKept || !pane.m_hWnd || pane.m_bEmptying)
            return;
        m_kept.emplace(pane, pane.TextLength() - static_cast<long>(pane.m_inputShown));
        pane.m_pKept = &*m_kept;
    }
    ~CViewScope()
    {
        if (!m_kept)
            return;
        m_pane.m_pKept = nullptr;
        if (m_pane.m_hWnd && !m_pane.m_bEmptying)
            m_kept->Restore(m_pane.InputCaret());
    }
    CViewScope(const CViewScope&) = delete;
    CViewScope& operator=(const CViewScope&) = delete;

private:
    COutputView& m_pane;
    std::optional<CKeptView> m_kept;
};

IMPLEMENT_DYNAMIC(COutputView, CRichEditCtrl)

BEGIN_MESSAGE_MAP(COutputView, CRichEditCtrl)
    ON_WM_CREATE()
    ON_WM_DESTROY()
    ON_WM_CONTEXTMENU()
    ON_WM_KEYDOWN()
    ON_WM_CHAR()
    ON_WM_TIMER()
    ON_MESSAGE(WM_OUTPUT_NOTICE, OnOutputNotice)
    ON_MESSAGE(WM_CLEAR_TURN, OnClearTurn)
    ON_COMMAND(ID_EDIT_COPY, OnEditCopy)
    ON_COMMAND(ID_EDIT_PASTE, OnEditPaste)
    ON_COMMAND(ID_EDIT_CLEAR_ALL, OnEditClearAll)
    ON_COMMAND(ID_EDIT_SELECT_ALL, OnEditSelectAll)
    ON_COMMAND(ID_OUTPUT_OVERWRITE, OnOverwrite)
    ON_COMMAND(ID_PROCESS_TERMINATE, OnTerminate)
    ON_COMMAND(ID_PROCESS_INTERRUPT, OnInterrupt)
    ON_COMMAND(ID_OUTPUT_COPY_OR_INTERRUPT, OnCopyOrInterrupt)
    ON_COMMAND(ID_FILE_SAVE, OnSave)
    ON_COMMAND(ID_OUTPUT_NEW_DOCUMENT, OnNewDocument)
    ON_COMMAND(ID_OUTPUT_CAPTURE_TO_DOCUMENT, OnCaptureToDocument)
    ON_COMMAND(ID_OUTPUT_IGNORED, OnIgnored)
    ON_COMMAND(ID_EDIT_CUT, OnIgnored)
    ON_COMMAND(ID_EDIT_FIND, OnIgnored)
    ON_UPDATE_COMMAND_UI(ID_EDIT_COPY, OnUpdateCopy)
    ON_UPDATE_COMMAND_UI(ID_EDIT_PASTE, OnUpdatePaste)
    ON_UPDATE_COMMAND_UI(ID_EDIT_CLEAR_ALL, OnUpdateAlways)
    ON_UPDATE_COMMAND_UI(ID_EDIT_SELECT_ALL, OnUpdateAlways)
    ON_UPDATE_COMMAND_UI(ID_FILE_SAVE, OnUpdateAlways)
    ON_UPDATE_COMMAND_UI(ID_OUTPUT_OVERWRITE, OnUpdateOverwrite)
    ON_UPDATE_COMMAND_UI(ID_PROCESS_TERMINATE, OnUpdateTerminate)
    ON_UPDATE_COMMAND_UI(ID_PROCESS_INTERRUPT, OnUpdateTerminate)
    ON_UPDATE_COMMAND_UI(ID_OUTPUT_COPY_OR_INTERRUPT, OnUpdateCopyOrInterrupt)
    ON_UPDATE_COMMAND_UI(ID_OUTPUT_NEW_DOCUMENT, OnUpdateHasText)
    ON_COMMAND(ID_OUTPUT_TEXT_FONT, OnTextFont)
    ON_COMMAND(ID_OUTPUT_BACKGROUND_COLOR, OnBackgroundColor)
    ON_COMMAND(ID_VIEW_WORD_WRAP, OnWordWrap)
    ON_UPDATE_COMMAND_UI(ID_OUTPUT_TEXT_FONT, OnUpdateAlways)
    ON_UPDATE_COMMAND_UI(ID_OUTPUT_BACKGROUND_COLOR, OnUpdateAlways)
    ON_UPDATE_COMMAND_UI(ID_VIEW_WORD_WRAP, OnUpdateWordWrap)
    ON_COMMAND(ID_OUTPUT_INSERT_FOLDER, OnInsertFolder)
    ON_COMMAND(ID_OUTPUT_INSERT_PATHS, OnInsertPaths)
    ON_COMMAND(ID_OUTPUT_INSERT_NAMES, OnInsertNames)
    ON_UPDATE_COMMAND_UI(ID_OUTPUT_INSERT_FOLDER, OnUpdateAlways)
    ON_UPDATE_COMMAND_UI(ID_OUTPUT_INSERT_PATHS, OnUpdateAlways)
    ON_UPDATE_COMMAND_UI(ID_OUTPUT_INSERT_NAMES, OnUpdateAlways)
    // The console's own commands: without effect in an input/output pane.
    ON_COMMAND(ID_CONSOLE_COMPLETE_PATH, OnIgnored)
    ON_COMMAND(ID_CONSOLE_HISTORY, OnIgnored)
    ON_UPDATE_COMMAND_UI(ID_CONSOLE_COMPLETE_PATH, OnUpdateNever)
    ON_UPDATE_COMMAND_UI(ID_CONSOLE_HISTORY, OnUpdateNever)
    ON_UPDATE_COMMAND_UI(ID_CONSOLE_CHANGE_FOLDER, OnUpdateNever)
END_MESSAGE_MAP()

COutputView::COutputView() = default;

COutputView::~COutputView()
{
    // The child's threads call back into this object: they end before it goes.
    StopProcess();
    CloseCapture();
}

BOOL COutputView::Create(CWnd* pParent, UINT nID, DWORD dwStyle)
{
    return CRichEditCtrl::Create(dwStyle | kControlStyle, CRect(0, 0, 0, 0), pParent, nID);
}

BOOL COutputView::PreCreateWindow(CREATESTRUCT& cs)
{
    cs.style |= kControlStyle;
    return CRichEditCtrl::PreCreateWindow(cs);
}

void COutputView::SetProfileKeys(LPCWSTR section, LPCWSTR keyPrefix)
{
    m_section = section;
    m_keyPrefix = keyPrefix;
}

UINT COutputView::GetPaneId() const
{
    return ID_PANE_OUTPUT_1 + static_cast<UINT>(m_paneIndex);
}

int COutputView::OnCreate(LPCREATESTRUCT lpCreateStruct)
{
    if (CRichEditCtrl::OnCreate(lpCreateStruct) == -1)
        return -1;
    m_hAccel = ::LoadAcceleratorsW(AfxGetResourceHandle(), MAKEINTRESOURCEW(IDR_OUTPUT_ACCELERATORS));
    // Room for the kept text and a turn's output on top of it (the control's default is
    // 32,767), and for a long typed line.
    LimitText(static_cast<long>(2 * kMaxChars + kTurnChars));
    SendMessage(EM_SETTEXTMODE, TM_PLAINTEXT | TM_SINGLELEVELUNDO | TM_SINGLECODEPAGE);
    SendMessage(EM_SETUNDOLIMIT, 0);
    m_mark = std::wstring(LoadStringById(IDS_OUTPUT_EARLIER_DROPPED)).substr(0, 200) + L"\n";
    LoadFontAndColors();
    SetReadOnly(TRUE);
    m_bNoticePending = false;
    m_hNotify = m_hWnd;
    return 0;
}

void COutputView::OnDestroy()
{
    // No thread may call back or post once the window is gone.
    StopProcess();
    m_hNotify = nullptr;
    {
        std::lock_guard<std::mutex> lock(m_queueLock);
        m_queue.clear();
        m_queuedChars = 0;
    }
    m_waiting.clear();
    m_bEndWaiting = false;
    m_bClearing = false;
    // A clear's turn still posted finds no window.
    m_bEmptying = false;
    m_afterClear.clear();
    DropTyping();
    CloseCapture();
    m_inputShown = 0;
    m_markShown = 0;
    m_bDropped = false;
    m_bQueueDropped = false;
    CRichEditCtrl::OnDestroy();
    // The table came from the resources: the system frees it with the program.
    m_hAccel = nullptr;
}

void COutputView::GetDefaultLook(CHARFORMATW& format, COLORREF& background) const
{
    format = CHARFORMATW{};
    format.cbSize = sizeof(format);
    format.dwMask = CFM_BOLD | CFM_ITALIC | CFM_UNDERLINE | CFM_STRIKEOUT | CFM_PROTECTED | CFM_LINK | CFM_SIZE |
                    CFM_COLOR | CFM_FACE | CFM_OFFSET | CFM_CHARSET;
    format.dwEffects = CFE_BOLD | CFE_AUTOCOLOR;
    format.yHeight = 195;
    format.bPitchAndFamily = 34;
    wcscpy_s(format.szFaceName, L"Courier New");
    background = RGB(255, 255, 255);
}

void COutputView::LoadFontAndColors()
{
    static_assert(sizeof(CHARFORMATW) == ConsoleSettings::Font.nMaxLength, "the font value holds a CHARFORMATW");
    static_assert(sizeof(COLORREF) == ConsoleSettings::BkColor.nMaxLength, "the colour value holds a COLORREF");
    CHARFORMATW format;
    COLORREF background;
    GetDefaultLook(format, background);
    if (AfxGetApp() && !m_keyPrefix.IsEmpty())
    {
        CHARFORMATW stored{};
        if (ReadSettingBytesNamed(ConsoleSettings::Font, m_keyPrefix + ConsoleSettings::Font.name, &stored) != 0)
        {
            format = stored;
            format.cbSize = sizeof(format);
            format.szFaceName[LF_FACESIZE - 1] = 0;
        }
        COLORREF color = 0;
        if (ReadSettingBytesNamed(ConsoleSettings::BkColor, m_keyPrefix + ConsoleSettings::BkColor.name, &color) != 0)
            background = color;
    }
    ShowLook(format, background);
}

void COutputView::ShowLook(CHARFORMATW format, COLORREF background)
{
    m_background = background;
    if (!m_hWnd)
        return;
    format.cbSize = sizeof(format);
    SendMessage(EM_SETCHARFORMAT, SCF_DEFAULT, reinterpret_cast<LPARAM>(&format));
    SendMessage(EM_SETCHARFORMAT, SCF_ALL, reinterpret_cast<LPARAM>(&format));
    SetBackgroundColor(FALSE, background);
}

CHARFORMATW COutputView::GetTextFont() const
{
    CHARFORMATW format{};
    format.cbSize = sizeof(format);
    SendMessage(EM_GETCHARFORMAT, SCF_DEFAULT, reinterpret_cast<LPARAM>(&format));
    return format;
}

BOOL COutputView::SetTextFont(const CHARFORMATW& format)
{
    ShowLook(format, m_background);
    CHARFORMATW stored = GetTextFont();
    return !m_keyPrefix.IsEmpty() && AfxGetApp() &&
           WriteSettingBytesNamed(ConsoleSettings::Font, m_keyPrefix + ConsoleSettings::Font.name, &stored);
}

BOOL COutputView::SetBackground(COLORREF color)
{
    ShowLook(GetTextFont(), color);
    return !m_keyPrefix.IsEmpty() && AfxGetApp() &&
           WriteSettingBytesNamed(ConsoleSettings::BkColor, m_keyPrefix + ConsoleSettings::BkColor.name, &color);
}

void COutputView::OnTextFont()
{
    CHARFORMATW format = GetTextFont();
    LOGFONTW font{};
    {
        CClientDC dc(this);
        font.lfHeight = -::MulDiv(format.yHeight, dc.GetDeviceCaps(LOGPIXELSY), 1440);
    }
    font.lfWeight = (format.dwEffects & CFE_BOLD) ? FW_BOLD : FW_NORMAL;
    font.lfItalic = (format.dwEffects & CFE_ITALIC) ? TRUE : FALSE;
    font.lfUnderline = (format.dwEffects & CFE_UNDERLINE) ? TRUE : FALSE;
    font.lfStrikeOut = (format.dwEffects & CFE_STRIKEOUT) ? TRUE : FALSE;
    font.lfCharSet = format.bCharSet;
    font.lfPitchAndFamily = format.bPitchAndFamily;
    wcscpy_s(font.lfFaceName, format.szFaceName);
    CFontDialog dialog(&font, CF_EFFECTS | CF_SCREENFONTS, nullptr, this);
    dialog.m_cf.rgbColors = (format.dwEffects & CFE_AUTOCOLOR) ? ::GetSysColor(COLOR_WINDOWTEXT) : format.crTextColor;
    if (dialog.DoModal() != IDOK)
        return;
    dialog.GetCurrentFont(&font);
    format.dwMask |= CFM_BOLD | CFM_ITALIC | CFM_UNDERLINE | CFM_STRIKEOUT | CFM_SIZE | CFM_COLOR | CFM_FACE |
                     CFM_CHARSET;
    format.dwEffects &= ~(CFE_BOLD | CFE_ITALIC | CFE_UNDERLINE | CFE_STRIKEOUT | CFE_AUTOCOLOR);
    format.dwEffects |= (font.lfWeight >= FW_SEMIBOLD ? CFE_BOLD : 0) | (font.lfItalic ? CFE_ITALIC : 0) |
                        (font.lfUnderline ? CFE_UNDERLINE : 0) | (font.lfStrikeOut ? CFE_STRIKEOUT : 0);
    format.yHeight = dialog.GetSize() * 2; // tenths of a point to twips
    format.crTextColor = dialog.GetColor();
    format.bCharSet = font.lfCharSet;
    format.bPitchAndFamily = font.lfPitchAndFamily;
    wcscpy_s(format.szFaceName, font.lfFaceName);
    if (!SetTextFont(format))
        AfxMessageBox(LoadStringById(IDS_OUTPUT_NOT_STORED), MB_ICONEXCLAMATION);
}

void COutputView::OnBackgroundColor()
{
    CColorDialog dialog(m_background, CC_FULLOPEN, this);
    if (dialog.DoModal() == IDOK && !SetBackground(dialog.GetColor()))
        AfxMessageBox(LoadStringById(IDS_OUTPUT_NOT_STORED), MB_ICONEXCLAMATION);
}

void COutputView::OnWordWrap()
{
    // Long lines wrap at the window's edge, or run on past it (a target device line width
    // of 0 wraps, 1 does not).
    m_bWordWrap = !m_bWordWrap;
    SendMessage(EM_SETTARGETDEVICE, 0, m_bWordWrap ? 0 : 1);
    PlaceCaret();
}

void COutputView::OnUpdateWordWrap(CCmdUI* pCmdUI)
{
    pCmdUI->SetCheck(m_bWordWrap ? 1 : 0);
}

// --- output

void COutputView::OnProcessStopped()
{
    // Whatever an earlier child left is shown, and its end handled, before the next child
    // starts: handling an end stops the child, which StartProcess's lock would not allow
    // once it is taken.
    FlushOutput();
}

void COutputView::OnProcessStarted(LPCWSTR)
{
    DropTyping();
    if (ClearsOnStart())
        ClearText();
    if (m_hWnd && !IsWindowVisible() && GetPaneId() <= ID_PANE_OUTPUT_2)
        CConsoleHost::Current().ShowPane(GetPaneId(), TRUE);
}

void COutputView::OnProcessOutput(const std::wstring& text)
{
    // Line ends are made here, on the reader's thread: a piece never ends in the CR of a
    // CR LF (the decoder holds it back), so each piece can be done alone.
    std::wstring piece = TakeSpareText();
    NormalizeLineEnds(text, piece);
    Queue({std::move(piece), false});
}

std::wstring COutputView::TakeSpareText()
{
    std::lock_guard<std::mutex> lock(m_queueLock);
    if (m_spareTexts.empty())
        return {};
    std::wstring text = std::move(m_spareTexts.back());
    m_spareTexts.pop_back();
    return text;
}

void COutputView::KeepSpareText(std::wstring text)
{
    // A few, one per reader and per piece in hand, and only the large ones worth keeping.
    const size_t kSpares = 4, kWorthKeeping = 16 * 1024;
    if (m_spareTexts.size() < kSpares && text.capacity() >= kWorthKeeping)
    {
        text.clear();
        m_spareTexts.push_back(std::move(text));
    }
}

void COutputView::OnProcessEnded()
{
    Queue({std::wstring(), true});
}

void COutputView::Queue(SQueued item)
{
    {
        std::lock_guard<std::mutex> lock(m_queueLock);
        m_queuedChars += item.text.size();
        m_queue.push_back(std::move(item));
        // Without a capture file only the last m_maxChars characters can reach the pane: older
        // pieces go here, so a flood faster than the interface never piles up in memory.
        // More than m_maxChars stay, so the pane still starts at a whole line.
        while (!m_bCapturing && m_queue.size() > 1 && !m_queue.front().bEnd &&
               m_queuedChars - m_queue.front().text.size() > m_maxChars)
        {
            m_queuedChars -= m_queue.front().text.size();
            KeepSpareText(std::move(m_queue.front().text));
            m_queue.pop_front();
            m_bQueueDropped = true;
        }
    }
    PostNotice();
}

void COutputView::PostNotice()
{
    // One notice waits at a time: more would each keep a chain of turns going, and a
    // message posted meanwhile would wait behind all of them.
    if (m_bNoticePending.exchange(true))
        return;
    HWND hWnd = m_hNotify.load();
    if (!hWnd || !::PostMessageW(hWnd, WM_OUTPUT_NOTICE, 0, 0))
        m_bNoticePending = false;
}

bool COutputView::IsQueued()
{
    std::lock_guard<std::mutex> lock(m_queueLock);
    return !m_queue.empty();
}

bool COutputView::TakeQueue(ULONGLONG deadline, size_t& taken)
{
    taken = 0;
    if (m_bQueueDropped.exchange(false))
        m_bDropped = m_bGapBeforeWaiting = true;
    for (;;)
    {
        SQueued item;
        {
            std::lock_guard<std::mutex> lock(m_queueLock);
            if (m_queue.empty())
                return false;
            // One piece at least, so that every turn moves on.
            if (taken && (taken >= kTakeChars || ::GetTickCount64() >= deadline))
                return true;
            item = std::move(m_queue.front());
            m_queue.pop_front();
            m_queuedChars -= item.text.size();
        }
        if (item.bEnd)
        {
            m_bEndWaiting = true;
            continue;
        }
        taken += item.text.size();
        std::wstring text = m_input.FilterOutput(std::move(item.text));
        WriteCapture(text);
        // What the pane would drop at once is never kept for the control.
        const size_t before = m_waiting.size() + text.size();
        if (text.size() >= OutputRoom())
            m_waiting.swap(text);
        else
            m_waiting += text;
        KeepOutputTail(m_waiting, OutputRoom());
        if (m_waiting.size() < before)
            m_bDropped = m_bGapBeforeWaiting = true;
        std::lock_guard<std::mutex> lock(m_queueLock);
        KeepSpareText(std::move(text));
    }
}

bool COutputView::DeferBehindInput(UINT_PTR timer)
{
    // The system hands out posted messages before input: a chain of turns would keep a
    // click on Terminate Process waiting. A timer is given out only after the input.
    return HIWORD(::GetQueueStatus(QS_INPUT)) != 0 && SetTimer(timer, USER_TIMER_MINIMUM, nullptr);
}

LRESULT COutputView::OnOutputNotice(WPARAM, LPARAM)
{
    // Keys and clicks go first; the notice stays pending meanwhile, so the readers post none.
    if (!DeferBehindInput(kInputTimer))
        ShowTurn();
    return 0;
}

void COutputView::ShowTurn()
{
    // Output shows once the pane is empty; until then the notice stays pending, so the
    // readers post none, and the clear's end posts it.
    if (m_bEmptying)
        return;
    m_bNoticePending = false;
    const ULONGLONG start = ::GetTickCount64();
    size_t taken = 0;
    const bool bMore = TakeQueue(start + kTurnMs / 2, taken);
    // In a flood most of what the pane could show now is pushed out by what follows: it is
    // brought up to date a few times a second, and at once when the output pauses (the
    // show timer's turn takes nothing new).
    const bool bArriving = taken > 0 || bMore || IsQueued();
    const bool bFlood = bArriving && m_waiting.size() > kFloodChars;
    bool bDeferred = false;
    if (!m_waiting.empty())
    {
        if (!bFlood || start - m_lastShown >= kFloodShowMs)
        {
            if (bFlood && m_waiting.size() >= OutputRoom())
                ShowPreview();
            else
                ShowWaiting(kTurnChars, start + kTurnMs);
            // Notices follow each other meanwhile, and the system paints only between them.
            if (bFlood && IsWindowVisible())
                UpdateWindow();
            // The interval runs from the end of the show: drawing a screen of text can take
            // Wine longer than the interval itself.
            m_lastShown = ::GetTickCount64();
        }
        else
        {
            bDeferred = SetTimer(kShowTimer, static_cast<UINT>(kFloodShowMs - (start - m_lastShown)), nullptr) != 0;
        }
    }
    if (bMore || IsQueued() || (!m_waiting.empty() && !bDeferred))
    {
        PostNotice();
        return;
    }
    if (!m_waiting.empty())
        return; // the show timer comes back for it
    OnOutputShown();
    if (m_bEndWaiting)
        EndChild();
}

void COutputView::EndChild()
{
    m_bEndWaiting = false;
    std::wstring held = m_input.ReleaseHeldOutput();
    if (!held.empty())
        AppendText(held);
    OnChildEnded();
}

void COutputView::FlushOutput()
{
    if (!m_hWnd)
        return;
    bool bMore = true;
    while (bMore)
    {
        size_t taken = 0;
        bMore = TakeQueue(MAXULONGLONG, taken);
        ShowWaiting(m_waiting.size(), MAXULONGLONG);
    }
    if (!m_bEmptying)
        OnOutputShown();
    if (m_bEndWaiting)
        EndChild();
}

void COutputView::ShowPreview()
{
    // A hidden pane has nothing to show before the flood pauses.
    if (!IsWindowVisible())
        return;
    size_t from = m_waiting.size() > kPreviewChars ? m_waiting.size() - kPreviewChars : 0;
    if (from)
    {
        const size_t lineEnd = m_waiting.find(L'\n', from - 1);
        if (lineEnd != std::wstring::npos && lineEnd + 1 < m_waiting.size())
            from = lineEnd + 1;
    }
    // The output shown before (an earlier preview, or what the waiting text pushes out)
    // goes in the same call that puts the preview in.
    ReplaceOutput(m_waiting.c_str() + from);
    m_previewShown = m_waiting.size() - from;
}

void COutputView::ReplaceOutput(const std::wstring& text)
{
    if (m_bEmptying)
    {
        m_bDropped = m_bDropped || !m_afterClear.empty();
        m_afterClear = text;
        return;
    }
    CQuietDrawing quiet(*this, true);
    CViewScope keep(*this);
    const long outputEnd = TextLength() - static_cast<long>(m_inputShown);
    m_bDropped = m_bDropped || outputEnd > static_cast<long>(m_markShown);
    DeleteRange(0, outputEnd);
    m_bGapBeforeWaiting = false;
    m_markShown = 0;
    ReplaceRange(0, 0, text.c_str());
    ShowMark();
    PlaceCaret();
}

void COutputView::DropPreview()
{
    if (!m_previewShown || !m_hWnd)
        return;
    const long outputEnd = TextLength() - static_cast<long>(m_inputShown);
    ReplaceRange(std::max(static_cast<long>(m_markShown), outputEnd - static_cast<long>(m_previewShown)), outputEnd,
                 L"");
    m_previewShown = 0;
}

void COutputView::ShowWaiting(size_t maxChars, ULONGLONG deadline)
{
    if (m_waiting.empty() || !m_hWnd)
        return;
    if (m_bEmptying)
    {
        // All of it, as a flush shows it: it goes before anything put in after it.
        m_afterClear += m_waiting;
        m_waiting.clear();
        KeepOutputTail(m_afterClear, OutputRoom());
        return;
    }
    CQuietDrawing quiet(*this, m_previewShown != 0 || m_waiting.size() > kFloodChars);
    CViewScope keep(*this);
    DropPreview();
    size_t shown = 0;
    // What the pane drops once the waiting text is in goes first, while the least text
    // stands behind it: Wine's rich edit deletes the oldest lines at a cost that grows
    // with the text after them. When the waiting text fills the pane, that is all of it.
    // After a gap nothing shown so far may stay: it is older than what went.
    TrimControl(m_bGapBeforeWaiting ? m_maxChars : m_waiting.size());
    m_bGapBeforeWaiting = false;
    // Pieces of whole lines where there are any, until the turn's time or share is used.
    do
    {
        size_t cut = std::min({kBatchChars, maxChars - shown, m_waiting.size()});
        if (cut < m_waiting.size())
        {
            const size_t lineEnd = m_waiting.rfind(L'\n', cut - 1);
            if (lineEnd != std::wstring::npos)
                cut = lineEnd + 1;
        }
        InsertOutput(m_waiting.substr(0, cut));
        m_waiting.erase(0, cut);
        shown += cut;
    } while (!m_waiting.empty() && shown < maxChars && ::GetTickCount64() < deadline);
    TrimControl(0);
    PlaceCaret();
}

void COutputView::InsertOutput(const std::wstring& text)
{
    const long at = TextLength() - static_cast<long>(m_inputShown);
    ReplaceRange(at, at, text.c_str());
}

void COutputView::ReplaceRange(long from, long to, const wchar_t* text)
{
    const long before = m_pKept ? TextLength() : 0;
    if (m_pKept)
        m_pKept->BeforeChange(from);
    SetSel(from, to);
    ReplaceSel(text);
    if (m_pKept)
        m_pKept->AfterChange(from, to, TextLength() - before + (to - from));
}

void COutputView::AppendText(const std::wstring& text)
{
    if (!m_hWnd || text.empty())
        return;
    if (m_bEmptying)
    {
        m_afterClear += text;
        KeepOutputTail(m_afterClear, OutputRoom());
        return;
    }
    CViewScope keep(*this);
    DropPreview();
    InsertOutput(text);
    TrimControl(0);
    PlaceCaret();
}

void COutputView::TrimControl(size_t incoming)
{
    const long limit = static_cast<long>(m_maxChars);
    const long length = TextLength();
    const long mark = static_cast<long>(m_markShown);
    const long outputEnd = length - static_cast<long>(m_inputShown);
    long total = length + static_cast<long>(incoming);
    // The mark takes its room as soon as anything goes.
    if (!m_markShown && (m_bDropped || total > limit))
        total += static_cast<long>(m_mark.size());
    if (total > limit && outputEnd > mark)
    {
        // Whole lines after the mark go, in one deletion; never the input line.
        const long excess = total - limit;
        const long cut = mark + excess < outputEnd ? PastLineEnd(mark + excess - 1, outputEnd) : outputEnd;
        ReplaceRange(mark, cut, L"");
        m_bDropped = true;
    }
    ShowMark();
}

long COutputView::PastLineEnd(long from, long to) const
{
    // Lines are short: a few characters are read at a time.
    const long kChunk = 1024;
    std::wstring chunk;
    for (long at = from; at < to; at += kChunk)
    {
        const long end = std::min(to, at + kChunk);
        chunk.assign(static_cast<size_t>(end - at) + 1, L'\0');
        TEXTRANGEW range{{at, end}, chunk.data()};
        const long got = static_cast<long>(SendMessage(EM_GETTEXTRANGE, 0, reinterpret_cast<LPARAM>(&range)));
        chunk.resize(static_cast<size_t>(std::max(got, 0L)));
        const size_t lineEnd = chunk.find_first_of(L"\r\n");
        if (lineEnd != std::wstring::npos)
            return at + static_cast<long>(lineEnd) + 1;
        if (got <= 0)
            break;
    }
    return from + 1;
}

void COutputView::ShowMark()
{
    if (!m_bDropped || m_markShown || m_bEmptying || !m_hWnd)
        return;
    ReplaceRange(0, 0, m_mark.c_str());
    m_markShown = m_mark.size();
}

size_t COutputView::OutputRoom() const
{
    return m_maxChars > 2 * m_mark.size() ? m_maxChars - m_mark.size() : m_maxChars / 2;
}

void COutputView::KeepOutputTail(std::wstring& text, size_t limit)
{
    const size_t before = text.size();
    KeepTail(text, limit);
    m_bDropped = m_bDropped || text.size() < before;
}

void COutputView::ClearText()
{
    ClearStepwise(true);
}

long COutputView::TextLength() const
{
    GETTEXTLENGTHEX length{GTL_NUMCHARS | GTL_PRECISE, 1200};
    return static_cast<long>(SendMessage(EM_GETTEXTLENGTHEX, reinterpret_cast<WPARAM>(&length)));
}

std::wstring COutputView::LastParagraph(long maxChars) const
{
    std::wstring text;
    if (m_bEmptying)
    {
        text = GetPaneText();
        text.erase(0, text.size() - std::min(text.size(), static_cast<size_t>(std::max(maxChars, 0L))));
    }
    else
    {
        const long length = TextLength();
        const long from = std::max(0L, length - maxChars);
        text.assign(static_cast<size_t>(length - from) + 1, L'\0');
        TEXTRANGEW range{{from, length}, text.data()};
        long got = static_cast<long>(SendMessage(EM_GETTEXTRANGE, 0, reinterpret_cast<LPARAM>(&range)));
        text.resize(static_cast<size_t>(std::max(got, 0L)));
    }
    const size_t lineEnd = text.find_last_of(L"\r\n");
    return lineEnd == std::wstring::npos ? text : text.substr(lineEnd + 1);
}

std::wstring COutputView::PromptBeforeInput() const
{
    std::wstring line = LastParagraph(MAX_PATH + static_cast<long>(m_inputShown));
    line.erase(line.size() - std::min(line.size(), m_inputShown));
    return line;
}

CPoint COutputView::PosFromChar(long index) const
{
    return RichEditPosFromChar(*this, index);
}

std::wstring COutputView::GetTopLineText() const
{
    const int line = static_cast<int>(SendMessage(EM_GETFIRSTVISIBLELINE));
    const long from = LineIndex(line);
    long to = line + 1 < GetLineCount() ? LineIndex(line + 1) : TextLength();
    if (from < 0 || to <= from)
        return std::wstring();
    std::wstring text(static_cast<size_t>(to - from) + 1, L'\0');
    TEXTRANGEW range{{from, to}, text.data()};
    const long got = static_cast<long>(SendMessage(EM_GETTEXTRANGE, 0, reinterpret_cast<LPARAM>(&range)));
    text.resize(static_cast<size_t>(std::max(got, 0L)));
    while (!text.empty() && (text.back() == L'\r' || text.back() == L'\n'))
        text.pop_back();
    return text;
}

BOOL COutputView::IsShowingEnd() const
{
    return RichEditShowsEnd(*this);
}

std::wstring COutputView::GetPaneText() const
{
    if (m_bEmptying)
        return (m_bDropped ? m_mark : std::wstring()) + m_afterClear +
               (m_bInputAfterClear ? m_input.GetLine() : std::wstring());
    const long length = TextLength();
    std::wstring text(static_cast<size_t>(length) + 1, L'\0');
    TEXTRANGEW range{{0, length}, text.data()};
    long got = static_cast<long>(SendMessage(EM_GETTEXTRANGE, 0, reinterpret_cast<LPARAM>(&range)));
    text.resize(static_cast<size_t>(std::max(got, 0L)));
    for (wchar_t& ch : text)
        if (ch == L'\r')
            ch = L'\n';
    return text;
}

void COutputView::OnChildEnded()
{
    DropTyping();
    if (m_bEndLine)
        AppendText(L"\n" + std::wstring(LoadStringById(IDS_OUTPUT_TERMINATED)) + L"\n");
    CConsoleHost& host = CConsoleHost::Current();
    if (m_bClosePaneOnEnd && !host.IsClosing())
        host.ShowPane(GetPaneId(), FALSE);
    StopProcess();
    const bool bToDocument = m_hCapture != INVALID_HANDLE_VALUE && m_bCaptureToDocument;
    CloseCapture();
    if (bToDocument)
        PostMessage(WM_COMMAND, ID_OUTPUT_CAPTURE_TO_DOCUMENT);
    else
        m_capturePath.Empty();
    m_bCaptureToDocument = FALSE;
}

// --- capture

BOOL COutputView::CaptureOutputToFile(LPCWSTR path)
{
    CloseCapture();
    m_capturePath.Empty();
    m_hCapture = ::CreateFileW(path, GENERIC_WRITE, FILE_SHARE_READ, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL,
                               nullptr);
    if (m_hCapture == INVALID_HANDLE_VALUE)
        return FALSE;
    m_capturePath = path;
    m_bCapturing = true;
    DWORD written = 0;
    ::WriteFile(m_hCapture, "\xEF\xBB\xBF", 3, &written, nullptr);
    return TRUE;
}

BOOL COutputView::CaptureOutputToNewDocument()
{
    wchar_t folder[MAX_PATH + 1] = L"", path[MAX_PATH + 1] = L"";
    if (!::GetTempPathW(MAX_PATH, folder) || !::GetTempFileNameW(folder, L"qvo", 0, path))
        return FALSE;
    if (!CaptureOutputToFile(path))
    {
        ::DeleteFileW(path);
        return FALSE;
    }
    m_bCaptureToDocument = TRUE;
    return TRUE;
}

void COutputView::WriteCapture(const std::wstring& text)
{
    if (m_hCapture == INVALID_HANDLE_VALUE || text.empty())
        return;
    std::wstring crlf;
    crlf.reserve(text.size() + 64);
    for (wchar_t ch : text)
    {
        if (ch == L'\n')
            crlf += L'\r';
        crlf += ch;
    }
    std::string bytes = EncodeInput(crlf, CP_UTF8);
    DWORD written = 0;
    ::WriteFile(m_hCapture, bytes.data(), static_cast<DWORD>(bytes.size()), &written, nullptr);
}

void COutputView::CloseCapture()
{
    m_bCapturing = false;
    if (m_hCapture != INVALID_HANDLE_VALUE)
        ::CloseHandle(m_hCapture);
    m_hCapture = INVALID_HANDLE_VALUE;
}

void COutputView::OnCaptureToDocument()
{
    CString path = m_capturePath;
    m_capturePath.Empty();
    if (path.IsEmpty())
        return;
    CWaitCursor wait;
    CConsoleHost::Current().OpenModifiedDocumentFromFile(path);
    ::DeleteFileW(path);
}

// --- input

void COutputView::PlaceCaret()
{
    // Placed once the pane is empty, or when a kept view goes back.
    if (m_bEmptying || m_pKept)
        return;
    const long at = InputCaret();
    SetSel(at, at);
    SendMessage(EM_SCROLLCARET);
}

long COutputView::InputCaret() const
{
    return TextLength() - static_cast<long>(m_inputShown) + static_cast<long>(m_input.GetCursor());
}

void COutputView::MirrorInputLine(size_t oldLength)
{
    if (m_bEmptying)
    {
        // The control forgot its copy: the whole line comes back once the pane is empty.
        m_bInputAfterClear = true;
        return;
    }
    const long end = TextLength();
    ReplaceRange(end - static_cast<long>(oldLength), end, m_input.GetLine().c_str());
    m_inputShown = m_input.GetLine().size();
    PlaceCaret();
}

void COutputView::SendInputLine()
{
    if (m_bEmptying)
    {
        // The line stays in the conversation as far as the pane would show it.
        m_afterClear += (m_bInputAfterClear ? m_input.GetLine() : std::wstring()) + L"\n";
        SendToChild(m_input.Send());
        return;
    }
    std::wstring sent = m_input.Send();
    // Output still waiting goes after the line, a flood's preview of it too.
    DropPreview();
    // The typed line stays in the pane as part of the conversation.
    m_inputShown = 0;
    const long end = TextLength();
    ReplaceRange(end, end, L"\n");
    SendToChild(sent);
    PlaceCaret();
}

void COutputView::SendToChild(const std::wstring& text)
{
    WriteProcessInput(text);
}

void COutputView::TypeText(const std::wstring& text)
{
    if (!TakesInput())
        return;
    if (!m_typingLeft.empty())
    {
        m_typingLeft += text;
        return;
    }
    TypeNow(text);
}

void COutputView::TypeNow(const std::wstring& text)
{
    for (size_t i = 0; i < text.size(); ++i)
    {
        const wchar_t ch = text[i];
        if (ch == L'\n')
        {
            SendInputLine();
            if (i + 1 < text.size())
            {
                m_typingLeft = text.substr(i + 1);
                if (!SetTimer(kTypingTimer, kTypingPauseMs, nullptr))
                    m_typingLeft.clear();
            }
            return;
        }
        if (ch != L'\r')
        {
            const size_t old = m_inputShown;
            m_input.Insert(std::wstring(1, ch));
            MirrorInputLine(old);
        }
    }
}

void COutputView::OnTimer(UINT_PTR nIDEvent)
{
    if (nIDEvent == kShowTimer)
    {
        KillTimer(kShowTimer);
        PostNotice();
        return;
    }
    if (nIDEvent == kInputTimer)
    {
        KillTimer(kInputTimer);
        ShowTurn();
        return;
    }
    if (nIDEvent == kClearTimer)
    {
        KillTimer(kClearTimer);
        ContinueClear();
        return;
    }
    if (nIDEvent != kTypingTimer)
    {
        CRichEditCtrl::OnTimer(nIDEvent);
        return;
    }
    KillTimer(kTypingTimer);
    std::wstring left;
    left.swap(m_typingLeft);
    if (TakesInput())
        TypeNow(left);
}

void COutputView::DropTyping()
{
    m_typingLeft.clear();
    if (m_hWnd)
        KillTimer(kTypingTimer);
}

BOOL COutputView::PreTranslateMessage(MSG* pMsg)
{
    if (m_hAccel && pMsg->message >= WM_KEYFIRST && pMsg->message <= WM_KEYLAST &&
        ::TranslateAcceleratorW(m_hWnd, m_hAccel, pMsg))
        return TRUE;
    return CRichEditCtrl::PreTranslateMessage(pMsg);
}

void COutputView::OnKeyDown(UINT nChar, UINT nRepCnt, UINT nFlags)
{
    const bool bModifier = ::GetKeyState(VK_SHIFT) < 0 || ::GetKeyState(VK_CONTROL) < 0 || ::GetKeyState(VK_MENU) < 0;
    if (!TakesInput() || bModifier || nChar == VK_SHIFT || nChar == VK_CONTROL || nChar == VK_MENU)
    {
        CRichEditCtrl::OnKeyDown(nChar, nRepCnt, nFlags);
        return;
    }
    const size_t old = m_inputShown;
    if (m_input.OnKey(nChar))
        MirrorInputLine(old);
    else
        PlaceCaret();
}

void COutputView::OnChar(UINT nChar, UINT, UINT)
{
    if (!TakesInput())
        return;
    if (nChar == L'\r' || nChar == L'\n')
    {
        SendInputLine();
        return;
    }
    if (nChar < L' ' && nChar != L'\b')
        return;
    const size_t old = m_inputShown;
    m_input.OnChar(static_cast<wchar_t>(nChar));
    MirrorInputLine(old);
}

// --- commands

void COutputView::OnContextMenu(CWnd*, CPoint)
{
    CLocMenu menu;
    if (!menu.LoadMenu(IDR_OUTPUT_MENU))
        return;
    CMenu* popup = menu.GetSubMenu(GetMenuIndex());
    if (!popup)
        return;
    AddAcceleratorTextsToMenu(popup->m_hMenu, m_hAccel);
    CXTPContextMenu::TrackContextMenu(popup, this);
}

void COutputView::OnEditCopy()
{
    Copy();
}

bool COutputView::HasSelection() const
{
    CHARRANGE range{};
    GetSel(range);
    return range.cpMin != range.cpMax;
}

void COutputView::OnCopyOrInterrupt()
{
    // Ctrl+C with nothing selected is what it is in a console window.
    if (HasSelection())
        Copy();
    else
        Interrupt(ConsoleSignal::CtrlC);
}

void COutputView::OnInterrupt()
{
    Interrupt(ConsoleSignal::CtrlBreak);
}

void COutputView::Interrupt(ConsoleSignal signal)
{
    // The child's own answer (an end, a prompt, a question) shows as its output.
    if (!InterruptProcess(signal))
        ::MessageBeep(MB_ICONEXCLAMATION);
}

void COutputView::OnEditPaste()
{
    if (!TakesInput())
        return;
    CString text;
    if (AfxGetClipboardText(text, m_hWnd))
        TypeText(std::wstring(static_cast<LPCWSTR>(text), static_cast<size_t>(text.GetLength())));
}

void COutputView::OnEditClearAll()
{
    // The input line, its cursor and the history stay; the control forgets its copy.
    ClearStepwise(false);
}

void COutputView::ClearStepwise(bool bShowInput)
{
    if (!m_hWnd)
        return;
    // What was put in since the clear began goes with the rest, and a new beginning is whole.
    m_afterClear.clear();
    m_bDropped = false;
    m_bInputAfterClear = bShowInput;
    if (m_bEmptying)
        return;
    m_bEmptying = true;
    ContinueClear();
}

void COutputView::ContinueClear()
{
    if (!m_bEmptying || !m_hWnd)
        return;
    if (!ClearTextFor(::GetTickCount64() + kTurnMs))
    {
        if (PostClearTurn())
            return;
        // Without a next turn the rest goes now.
        ClearTextFor(MAXULONGLONG);
    }
    FinishClear();
}

bool COutputView::PostClearTurn()
{
    return DeferBehindInput(kClearTimer) || PostMessage(WM_CLEAR_TURN);
}

LRESULT COutputView::OnClearTurn(WPARAM, LPARAM)
{
    ContinueClear();
    return 0;
}

void COutputView::FinishClear()
{
    m_bEmptying = false;
    m_waiting.insert(0, m_afterClear);
    m_afterClear.clear();
    KeepOutputTail(m_waiting, OutputRoom());
    if (m_bInputAfterClear && !m_input.GetLine().empty())
        MirrorInputLine(0);
    // Output that came meanwhile shows in the turns as usual.
    m_bNoticePending = false;
    PostNotice();
}

void COutputView::DeleteRange(long from, long to)
{
    // Wine's rich edit deletes each line at a cost that grows with the text after it: a full
    // pane emptied in one call takes seconds. From the end of the range, a few lines at a
    // time, the lines deleted have little after them.
    while (to > from)
        to = DeleteLinesBefore(from, to, kLinesPerDeletion);
}

long COutputView::DeleteLinesBefore(long from, long to, int lines)
{
    const int line = std::max(0, static_cast<int>(LineFromChar(to - 1)) - lines);
    const long lineStart = line > 0 ? static_cast<long>(LineIndex(line)) : 0;
    const long cut = std::min(to - 1, std::max(from, lineStart));
    ReplaceRange(cut, to, L"");
    return cut;
}

BOOL COutputView::ClearTextFor(ULONGLONG deadline)
{
    if (!m_hWnd)
        return TRUE;
    // The input line's copy goes with the rest; the next start puts it back.
    m_inputShown = 0;
    m_previewShown = 0;
    m_markShown = 0;
    long to = TextLength();
    if (to > 0 && !m_bClearing && IsWindowVisible())
    {
        // Not drawn until empty: the pane would show its text going from the end upwards.
        SetRedraw(FALSE);
        m_bClearing = true;
    }
    if (to > 0)
        do
            to = DeleteLinesBefore(0, to, kLinesPerTimedDeletion);
        while (to > 0 && ::GetTickCount64() < deadline);
    if (to > 0)
        return FALSE;
    if (m_bClearing)
    {
        m_bClearing = false;
        SetRedraw(TRUE);
        RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_FRAME);
    }
    return TRUE;
}

void COutputView::OnEditSelectAll()
{
    SetSel(0, -1);
}

void COutputView::OnOverwrite()
{
    m_input.SetOverwrite(!m_input.IsOverwrite());
}

void COutputView::OnTerminate()
{
    CWaitCursor wait;
    StopProcessAtOnce();
    ShowEndOfFlood();
}

void COutputView::ShowEndOfFlood()
{
    if (!m_hWnd)
        return;
    // Everything the stopped child left goes through the echo filter and the capture file;
    // its end comes with it.
    for (size_t taken = 0; TakeQueue(MAXULONGLONG, taken);)
        continue;
    if (m_waiting.size() > kFloodChars)
    {
        // Wine's rich edit takes seconds for a pane's worth of text; the user asked for the
        // end, so only the newest lines are shown, in place of all earlier output.
        KeepOutputTail(m_waiting, kPreviewChars);
        ReplaceOutput(m_waiting);
        m_waiting.clear();
        m_previewShown = 0;
    }
    else if (!m_waiting.empty())
    {
        // The rest at once, drawn once: pieces drawn one by one take a pane on the screen
        // a tenth of a second each. A pane that empties is not drawn already.
        CQuietDrawing quiet(*this, !m_bEmptying);
        ShowWaiting(m_waiting.size(), MAXULONGLONG);
    }
    PostNotice();
}

BOOL COutputView::SaveText(LPCWSTR path) const
{
    try
    {
        CAtomicFileWriter writer(path);
        std::string bytes = EncodeForFile(GetPaneText());
        writer.GetFile().Write(bytes.data(), static_cast<UINT>(bytes.size()));
        writer.Commit();
        return TRUE;
    }
    catch (CFileException&)
    {
        return FALSE;
    }
}

void COutputView::OnSave()
{
    CFileDialog dialog(FALSE, L"txt", nullptr, OFN_HIDEREADONLY | OFN_OVERWRITEPROMPT | OFN_EXPLORER,
                       L"*.txt|*.txt|*.*|*.*||", this);
    if (dialog.DoModal() != IDOK)
        return;
    if (!SaveText(dialog.GetPathName()))
        AfxMessageBox(LoadStringById(AFX_IDP_FAILED_TO_SAVE_DOC), MB_ICONEXCLAMATION);
}

void COutputView::OnNewDocument()
{
    CWaitCursor wait;
    wchar_t folder[MAX_PATH + 1] = L"", path[MAX_PATH + 1] = L"";
    if (!::GetTempPathW(MAX_PATH, folder) || !::GetTempFileNameW(folder, L"qvx", 0, path))
        return;
    CScratchFile scratch(path);
    std::string bytes = EncodeForFile(GetPaneText());
    HANDLE file = ::CreateFileW(path, GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE)
        return;
    DWORD written = 0;
    const BOOL bWritten = ::WriteFile(file, bytes.data(), static_cast<DWORD>(bytes.size()), &written, nullptr);
    ::CloseHandle(file);
    if (bWritten && written == bytes.size())
        CConsoleHost::Current().OpenModifiedDocumentFromFile(path);
}

void COutputView::InsertPaths(const std::vector<CString>& paths, BOOL bNamesOnly)
{
    const size_t old = m_inputShown;
    for (const CString& path : paths)
    {
        // Without a short form (gone meanwhile, or a file system that has none) the path
        // goes in as it stands, quoted when it holds a blank.
        CString shortPath = GetShortPath(path);
        if (shortPath.IsEmpty())
            shortPath = path;
        m_input.InsertName((bNamesOnly ? GetPathFileName(shortPath) : shortPath).GetString());
    }
    MirrorInputLine(old);
}

void COutputView::OnInsertFolder()
{
    CFolderDialog dialog(static_cast<LPCTSTR>(nullptr), nullptr, this);
    if (dialog.DoModal() == IDOK)
        InsertPaths({dialog.GetFolderPath()}, FALSE);
}

void COutputView::InsertChosenFiles(BOOL bNamesOnly)
{
    CFileDialog dialog(TRUE, nullptr, nullptr,
                       OFN_ALLOWMULTISELECT | OFN_HIDEREADONLY | OFN_FILEMUSTEXIST | OFN_EXPLORER | OFN_LONGNAMES |
                           OFN_ENABLESIZING,
                       L"*.*|*.*||", this);
    if (dialog.DoModal() == IDOK)
        InsertPaths(dialog.GetPathNames(), bNamesOnly);
}

void COutputView::OnInsertPaths()
{
    InsertChosenFiles(FALSE);
}

void COutputView::OnInsertNames()
{
    InsertChosenFiles(TRUE);
}

void COutputView::OnUpdateCopy(CCmdUI* pCmdUI)
{
    pCmdUI->Enable(HasSelection());
}

void COutputView::OnUpdateCopyOrInterrupt(CCmdUI* pCmdUI)
{
    pCmdUI->Enable(HasSelection() || IsProcessRunning());
}

void COutputView::OnUpdatePaste(CCmdUI* pCmdUI)
{
    pCmdUI->Enable(TakesInput() && CClipboard::Offers(CF_UNICODETEXT));
}

void COutputView::OnUpdateOverwrite(CCmdUI* pCmdUI)
{
    pCmdUI->SetCheck(m_input.IsOverwrite() ? 1 : 0);
}

void COutputView::OnUpdateTerminate(CCmdUI* pCmdUI)
{
    pCmdUI->Enable(IsProcessRunning());
}

void COutputView::OnUpdateHasText(CCmdUI* pCmdUI)
{
    pCmdUI->Enable(m_bEmptying ? !GetPaneText().empty() : TextLength() > 0);
}

void COutputView::OnUpdateNever(CCmdUI* pCmdUI)
{
    pCmdUI->Enable(FALSE);
}

void COutputView::OnUpdateAlways(CCmdUI* pCmdUI)
{
    pCmdUI->Enable(TRUE);
}
