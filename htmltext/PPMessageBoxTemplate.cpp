// The HTML message box's dialog: an empty in-memory template whose buttons, check box and
// label are made and placed here, and whose HTML areas and backgrounds are painted here.
#include "htmltext/PPMessageBoxTemplate.h"

#include "core/DpiScaler.h"
#include "core/LocString.h"
#include "core/ProgramHelp.h"
#include "framework/gdi/DrawnText.h"
#include "framework/gdi/Gdi.h"
#include "framework/gdi/Types.h"

#include <algorithm>
#include <cstddef>

namespace
{
const UINT_PTR kCountdownTimer = 1;
// The three HTML drawers are given this message in OnInitDialog to ask for a redraw. It leads to
// Paint without a paint DC, which copies the HTML rows and leaves the control row alone.
const UINT kRepaintMessage = WM_APP + 100;
// The check box has control id 0: its clicks reach WM_COMMAND as id 0, which ends nothing.
const int kCheckBoxId = 0;

// A memory DC for a scope.
class CMemoryDCHandle
{
public:
    // A null reference gives a DC compatible with the screen. Creation can fail, so callers test
    // Get() before drawing.
    explicit CMemoryDCHandle(HDC reference) : m_hDC(::CreateCompatibleDC(reference)) {}
    ~CMemoryDCHandle()
    {
        if (m_hDC)
            ::DeleteDC(m_hDC);
    }
    CMemoryDCHandle(const CMemoryDCHandle&) = delete;
    CMemoryDCHandle& operator=(const CMemoryDCHandle&) = delete;
    HDC Get() const { return m_hDC; }

private:
    HDC m_hDC;
};

// The buttons of each set; 0 ends the row. Yes to all and No to all are added by flag.
struct ButtonSet
{
    // The sets use three ids at most, so the remaining zero ends the loop in CreateControls.
    int ids[4];
    // Whether Esc and the close box may end the box. It is true for sets with a Cancel button and
    // also for OK alone, where closing the box answers IDCANCEL although no such button is shown.
    bool cancelAllowed;
};
// Indexed by flags & MB_TYPEMASK, which gives 0 to 15, so sixteen entries keep any flag word
// inside the array. The order must follow the values of the MB_ and PPMB_ set constants:
// PPMB_CONTINUEABORT is 7 and takes the eighth entry. The entries after the tenth are zero: an
// empty row with cancel not allowed.
const ButtonSet kButtonSets[16] = {
    {{IDOK}, true},
    {{IDOK, IDCANCEL}, true},
    {{IDABORT, IDRETRY, IDIGNORE}, false},
    {{IDYES, IDNO, IDCANCEL}, true},
    {{IDYES, IDNO}, false},
    {{IDRETRY, IDCANCEL}, true},
    {{IDCANCEL, IDTRYAGAIN, IDCONTINUE}, true},
    {{IDCONTINUE, IDABORT}, false},
    {{IDSKIP, IDSKIPALL, IDCANCEL}, true},
    {{IDIGNORE, IDIGNOREALL, IDCANCEL}, true},
};

LPCWSTR SystemIconOf(DWORD iconBits)
{
    switch (iconBits)
    {
    case MB_ICONHAND:
        return IDI_ERROR;
    case MB_ICONQUESTION:
        return IDI_QUESTION;
    case MB_ICONEXCLAMATION:
        return IDI_WARNING;
    case MB_ICONASTERISK:
        return IDI_INFORMATION;
    // No icon bits, or bits that name no system icon, mean a box without an icon column.
    default:
        return nullptr;
    }
}

// Builds the default button's countdown text: "OK" with 5 seconds left becomes "OK = 5".
CString WithCounter(const CString& text, int counter)
{
    CString shown;
    shown.Format(L"%s = %d", static_cast<LPCWSTR>(text), counter);
    return shown;
}

// Measures one line in the font selected into hdc, so the caller must select the dialog font
// first. An empty text or a failed call counts as zero wide and zero high.
SIZE TextExtent(HDC hdc, const CString& text)
{
    SIZE size = {};
    ::GetTextExtentPoint32W(hdc, text, text.GetLength(), &size);
    return size;
}

// The work area of the monitor the window (or the primary one) is on.
CRect WorkAreaOf(HWND window)
{
    MONITORINFO info = {sizeof(info)};
    HMONITOR monitor = ::MonitorFromWindow(window, MONITOR_DEFAULTTOPRIMARY);
    if (monitor && ::GetMonitorInfoW(monitor, &info))
        return CRect(info.rcWork);
    // Reached when the monitor cannot be queried; the primary monitor's work area stands in.
    CRect area;
    ::SystemParametersInfoW(SPI_GETWORKAREA, 0, &area, 0);
    return area;
}
}

// Does what needs no window: default modules, caption, font, icon and scaled distances. Texts are
// measured and windows made later, in OnInitDialog, once the dialog exists.
CPPMessageBoxTemplate::CPPMessageBoxTemplate(const PPMessageBoxParams& params) : m_params(params)
{
    if (!m_params.stringModule)
        m_params.stringModule = AfxGetInstanceHandle();
    if (!m_params.iconModule)
        m_params.iconModule = AfxGetInstanceHandle();
    m_caption = LoadText(m_params.caption);

    NONCLIENTMETRICSW metrics = {};
    metrics.cbSize = offsetof(NONCLIENTMETRICSW, lfMessageFont) + sizeof(LOGFONTW); // without the padded border
    if (::SystemParametersInfoW(SPI_GETNONCLIENTMETRICS, metrics.cbSize, &metrics, 0))
        m_font.Reset(::CreateFontIndirectW(&metrics.lfMessageFont));
    // Without the message font the stock GUI font serves. Stock objects need no deleting, but
    // deleting one does no harm, so the same holder can keep either kind.
    if (!m_font)
        m_font.Reset(::GetStockObject(DEFAULT_GUI_FONT));

    const DWORD iconBits = m_params.flags & MB_ICONMASK;
    // MB_USERICON loads from iconModule; the other icon values name system icons. Both ways yield
    // a shared icon, which must not be destroyed with DestroyIcon.
    if (iconBits == MB_USERICON)
    {
        if (m_params.userIcon)
            m_icon = static_cast<HICON>(::LoadImageW(m_params.iconModule, m_params.userIcon, IMAGE_ICON, 0, 0,
                                                     LR_DEFAULTSIZE | LR_SHARED));
    }
    else if (LPCWSTR name = SystemIconOf(iconBits))
        m_icon = ::LoadIconW(nullptr, name);
    // Registers the handle with the message drawer, because OnInitDialog writes the icon into the
    // message's HTML as an <icon handle=...> tag.
    if (m_icon)
        m_messageDrawer.AddImageHandle(m_icon);

    CDpiScaler scaler(m_params.owner);
    // The members start as unscaled distances and are scaled in place, so this must run once per
    // object and before CreateControls measures with them.
    for (int* value : {&m_gap, &m_margin, &m_checkIndent, &m_checkSize, &m_buttonSpacing, &m_verticalSpacing})
        *value = scaler.Scale(*value, FALSE);
}

CPPMessageBoxTemplate::~CPPMessageBoxTemplate()
{
    DestroyControls();
    m_messageDrawer.ClearImageHandles();
}

// Builds the template, runs the modal loop and answers the id given to EndDialog. Memory that
// cannot be had answers IDCANCEL; a dialog that cannot be created answers what
// DialogBoxIndirectParamW returns.
int CPPMessageBoxTemplate::DoModal()
{
    // DLGTEMPLATE, then no menu, the standard class and an empty title (three zero words).
    CGlobalHandle memory(::GlobalAlloc(GMEM_MOVEABLE | GMEM_ZEROINIT, 36));
    if (!memory)
        return IDCANCEL;
    {
        CGlobalLock lock(memory.Get());
        // DLGTEMPLATE takes 18 bytes and the three zero words 6, so 24 of the 36 zeroed bytes are
        // read. The control count also stays zero: no child comes from the template.
        auto* dialog = static_cast<DLGTEMPLATE*>(lock.Get());
        if (!dialog)
            return IDCANCEL;
        dialog->style = WS_POPUP | WS_VISIBLE | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME | DS_CENTER;
        // A provisional size in dialog units. OnInitDialog sets the real one in pixels after
        // measuring the contents.
        dialog->cx = 100;
        dialog->cy = 100;
    }
    // The block is moveable, so it stays locked while the dialog is created from the pointer.
    CGlobalLock lock(memory.Get());
    const INT_PTR result = ::DialogBoxIndirectParamW(AfxGetInstanceHandle(), static_cast<DLGTEMPLATE*>(lock.Get()),
                                                     m_params.owner, &PPMessageBoxDlgProc,
                                                     reinterpret_cast<LPARAM>(this));
    return static_cast<int>(result);
}

INT_PTR CALLBACK CPPMessageBoxTemplate::PPMessageBoxDlgProc(HWND hwnd, UINT message, WPARAM wParam,
                                                           LPARAM lParam)
{
    // A C++ exception must not pass through the system's window code, so it is caught here,
    // whatever message raised it.
    try
    {
        if (message == WM_INITDIALOG)
        {
            ::SetWindowLongPtrW(hwnd, GWLP_USERDATA, lParam);
            auto* box = reinterpret_cast<CPPMessageBoxTemplate*>(lParam);
            box->m_hwnd = hwnd;
            box->OnInitDialog();
            // Zero keeps the dialog manager from setting the focus itself; PlaceControls has
            // already chosen it.
            return 0;
        }
        auto* box = reinterpret_cast<CPPMessageBoxTemplate*>(::GetWindowLongPtrW(hwnd, GWLP_USERDATA));
        // Messages that arrive before WM_INITDIALOG find no object pointer and get the default
        // handling.
        return box ? box->HandleMessage(message, wParam, lParam) : 0;
    }
    catch (...)
    {
        // A box that cannot go on ends as a cancel would.
        ::EndDialog(hwnd, IDCANCEL);
        return 0;
    }
}

INT_PTR CPPMessageBoxTemplate::HandleMessage(UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message)
    {
    case WM_DESTROY:
        // The children still exist at this point. The handles are cleared here, so the
        // destructor's own DestroyControls call finds nothing left to do.
        DestroyControls();
        return 0;
    case WM_PAINT:
    {
        const CPaintDCHandle painting(m_hwnd);
        HDC hdc = painting.Get();
        Paint(hdc);
        return 1;
    }
    case WM_ERASEBKGND:
        // Paint covers the whole client area from a bitmap, so erasing first would only add
        // flicker.
        return 1;
    case WM_CTLCOLORSTATIC:
        ::SetBkMode(reinterpret_cast<HDC>(wParam), TRANSPARENT);
        // With the null brush and transparent text mode the check box and its label draw over the
        // painted background instead of a grey block. For this message the dialog procedure's
        // return value is itself the brush.
        return reinterpret_cast<INT_PTR>(::GetStockObject(NULL_BRUSH));
    case WM_SETCURSOR:
    {
        POINT point;
        ::GetCursorPos(&point);
        ::ScreenToClient(m_hwnd, &point);
        // The first shown area whose drawer takes the point ends the test. The More drawer is
        // asked only while unfolded, since its area is outside the window otherwise. The answer
        // also goes to DWLP_MSGRESULT, where a dialog passes message results; zero lets the system
        // set the usual cursor.
        const BOOL set = (m_headerHeight > 0 && m_headerDrawer.OnSetCursor(point)) ||
                         (m_messageHeight > 0 && m_messageDrawer.OnSetCursor(point)) ||
                         (m_unfolded && m_moreHeight > 0 && m_moreDrawer.OnSetCursor(point));
        ::SetWindowLongPtrW(m_hwnd, DWLP_MSGRESULT, set);
        return set;
    }
    case WM_LBUTTONDOWN:
    {
        const POINT point = CPoint(lParam);
        if (m_headerHeight > 0)
            m_headerDrawer.OnLButtonDown(point);
        if (m_messageHeight > 0)
            m_messageDrawer.OnLButtonDown(point);
        if (m_unfolded && m_moreHeight > 0)
            m_moreDrawer.OnLButtonDown(point);
        return 0;
    }
    case WM_TIMER:
        if (wParam != kCountdownTimer)
            return 0;
        OnTimer();
        return 1;
    case kRepaintMessage:
        Paint(nullptr);
        return 1;
    case WM_COMMAND:
        // The notification code in the high word is ignored, which lets OnTimer press the default
        // button with a code of its own.
        OnCommand(LOWORD(wParam));
        return 1;
    default:
        return 0;
    }
}

// --- texts

CString CPPMessageBoxTemplate::LoadText(LPCWSTR textOrId) const
{
    return LoadPPMessageBoxText(m_params, textOrId);
}

CString CPPMessageBoxTemplate::GetButtonText(DWORD id) const
{
    return GetPPMessageBoxButtonText(m_params, id);
}

// --- building

void CPPMessageBoxTemplate::OnInitDialog()
{
    // The time-out wins when both periods are given, and zero means no countdown. This must
    // precede CreateControls, which writes the counter into the default button's text.
    m_counter = m_params.timeoutSeconds > 0 ? m_params.timeoutSeconds
                                            : (m_params.disabledSeconds > 0 ? m_params.disabledSeconds : 0);
    for (CPPHtmlDrawer* drawer : {&m_headerDrawer, &m_messageDrawer, &m_moreDrawer})
        drawer->SetCallbackRepaint(m_hwnd, kRepaintMessage, 0);

    m_messageText = LoadText(m_params.text);
    // Wrapped before the icon table is added, so that the alignment applies to the text cell and
    // the icon stays at the left.
    if (m_params.flags & MB_RIGHT)
        m_messageText = L"<right>" + m_messageText + L"</right>";
    if (m_icon)
    {
        // The icon becomes part of the message's HTML, in a cell as wide as a system icon, so
        // measuring, drawing and clipping treat both as one. The message goes in as an argument,
        // so percent signs in it are not read as format codes.
        CString wrapped;
        wrapped.Format(L"<table cellpadding=%d><tr><td width=%d><icon handle=0x%llX></td><td>%s</td></tr></table>",
                       m_gap, ::GetSystemMetrics(SM_CXICON),
                       static_cast<unsigned long long>(reinterpret_cast<UINT_PTR>(m_icon)),
                       static_cast<LPCWSTR>(m_messageText));
        m_messageText = wrapped;
    }

    // Answers the size of the whole folded window, frame and caption included, and fills the area
    // heights, the button list and m_cancelAllowed that the steps below rely on.
    SIZE size = CreateControls();

    // The box stays on its monitor's work area: a message too large for it is clipped (it
    // loses rows from its bottom and columns from its right), the controls stay visible.
    const CRect work = WorkAreaOf(m_params.owner ? m_params.owner : m_hwnd);
    if (size.cy > work.Height())
    {
        // The message gives way first, then the header. With a work area 1040 high and a box of
        // 1300 the excess is 260: a message of 900 shrinks to 640 and the header is kept, while a
        // message of 200 shrinks to 0 and the header loses the other 60.
        const int excess = size.cy - work.Height();
        const int fromMessage = std::min(excess, m_messageHeight);
        m_messageHeight -= fromMessage;
        m_headerHeight -= std::min(excess - fromMessage, m_headerHeight);
        size.cy = work.Height();
    }
    size.cx = std::min<LONG>(size.cx, work.Width());

    if (!m_cancelAllowed)
        EnableClose(FALSE);
    CString caption = m_caption;
    // With the countdown in the caption the buttons other than Help are disabled, so closing is
    // blocked as well. Otherwise just the default button waits, and closing is blocked only where
    // that button is Cancel, as it would give the same answer early. OnTimer lifts the block if
    // the set allows cancelling.
    if (m_params.disabledSeconds > 0)
    {
        if (m_params.countdownInCaption)
        {
            // The format text is used with the caption first and the seconds second, so a
            // replacement text must take a string and then an integer in that order.
            caption.Format(m_countdownFormat, static_cast<LPCWSTR>(m_caption), m_counter);
            EnableClose(FALSE);
        }
        else if (DefaultButtonId() == IDCANCEL)
            EnableClose(FALSE);
    }
    ::SetWindowTextW(m_hwnd, caption);

    // Centred on the owner, or on the screen, then held inside the work area.
    CRect around(0, 0, ::GetSystemMetrics(SM_CXSCREEN), ::GetSystemMetrics(SM_CYSCREEN));
    if (HWND parent = ::GetParent(m_hwnd))
        ::GetWindowRect(parent, &around);
    int left = around.left + (around.Width() - size.cx) / 2;
    int top = around.top + (around.Height() - size.cy) / 2;
    // The far edge is applied first and the near edge last. An owner spanning 1000 to 1400 and a
    // box 600 wide give 900; with the work area ending at 1366 that becomes 766. The size was cut
    // to the work area above, so both edges can be met.
    left = std::max<int>(work.left, std::min(left, static_cast<int>(work.right) - static_cast<int>(size.cx)));
    top = std::max<int>(work.top, std::min(top, static_cast<int>(work.bottom) - static_cast<int>(size.cy)));
    ::SetWindowPos(m_hwnd, nullptr, left, top, size.cx, size.cy, SWP_NOZORDER | SWP_NOACTIVATE);
    m_width = size.cx;

    // Must follow the resize, as the controls are placed from the client rectangle.
    PlaceControls();

    if (m_params.flags & MB_TOPMOST)
        ::SetWindowPos(m_hwnd, HWND_TOPMOST, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
    if (m_params.flags & MB_SETFOREGROUND)
        ::SetForegroundWindow(m_hwnd);
    // One tick a second. Without a time-out or a disabled period no timer is started.
    if (m_counter != 0)
        ::SetTimer(m_hwnd, kCountdownTimer, 1000, nullptr);
}

// Measures the areas from top to bottom and makes the child windows: widths are combined by
// maximum, heights by sum. The HTML texts are prepared here and Paint draws the prepared result,
// so the drawers are not laid out again for each repaint. The controls get their positions later,
// in PlaceControls.
SIZE CPPMessageBoxTemplate::CreateControls()
{
    // Removes the windows of an earlier call, so that the lists and handles start empty.
    DestroyControls();
    CClientDCHandle screen(nullptr);
    HDC hdc = screen.Get();
    // The measures below are right only with the dialog font selected, the same one the buttons
    // and Paint use.
    CSelectObject selectFont(hdc, m_font.Get());
    HFONT font = static_cast<HFONT>(m_font.Get());
    SIZE size = {0, 0};

    // Header.
    m_headerHeight = 0;
    if (m_params.headerHeight != 0)
    {
        m_headerHeight = static_cast<int>(m_params.headerHeight);
        m_headerText = LoadText(m_params.headerText);
        if (!m_headerText.IsEmpty())
        {
            SIZE text = {};
            m_headerDrawer.PrepareOutput(hdc, m_headerText, &text);
            size.cx = std::max<LONG>(size.cx, text.cx + 2 * m_margin);
            // The given height is a minimum. With 40 asked for, a text 50 high and a margin of 10
            // the header becomes 70 high.
            m_headerHeight = std::max<int>(m_headerHeight, text.cy + 2 * m_margin);
        }
        m_headerTitle = LoadText(m_params.headerArea.title);
        if (m_params.headerArea.separatorStyle != 0)
            size.cx = std::max<LONG>(size.cx, TextExtent(hdc, m_headerTitle).cx + 2 * m_gap);
        size.cy += m_headerHeight;
    }

    // Message.
    m_messageHeight = 0;
    if (!m_messageText.IsEmpty())
    {
        SIZE text = {};
        m_messageDrawer.PrepareOutput(hdc, m_messageText, &text);
        m_messageHeight = text.cy + 2 * m_margin;
        size.cx = std::max<LONG>(size.cx, text.cx + 2 * m_margin);
        size.cy += m_messageHeight;
    }

    // More information: not part of the folded window.
    m_moreText = LoadText(m_params.moreInfoText);
    m_moreHeight = 0;
    if (!m_moreText.IsEmpty())
    {
        SIZE text = {};
        m_moreDrawer.PrepareOutput(hdc, m_moreText, &text);
        m_moreHeight = text.cy + 2 * m_margin;
        // The width counts although the height does not: the box is wide enough from the start,
        // and unfolding changes its height alone.
        size.cx = std::max<LONG>(size.cx, text.cx + 2 * m_margin);
    }
    m_moreTitle = LoadText(m_params.moreInfoArea.title);

    // Controls.
    m_controlsHeight = m_verticalSpacing;
    if (m_params.controlsArea.effect >= 0 || m_params.controlsArea.separatorStyle != 0)
    {
        m_controlsHeight += m_verticalSpacing;
        m_controlsTitle = LoadText(m_params.controlsArea.title);
        size.cx = std::max<LONG>(size.cx, TextExtent(hdc, m_controlsTitle).cx + 2 * m_gap);
    }

    if (m_params.flags & PPMB_DONOTSHOWAGAIN)
    {
        m_controlsHeight += m_verticalSpacing + m_checkSize;
        const CString label = GetPPMessageBoxCheckText(m_params);
        SIZE text = TextExtent(hdc, label);
        // As wide as the label is drawn, which may pass its measure: its last letters stay.
        text.cx = AfxDrawnTextWidth(font, label, DT_LEFT | DT_SINGLELINE | DT_NOPREFIX, 0);
        size.cx = std::max<LONG>(size.cx, text.cx + 20 + 2 * m_checkIndent);
        // The children are created in tab order: the check box first, then the buttons from left
        // to right.
        m_checkBox = ::CreateWindowExW(0, L"BUTTON", L"", WS_CHILD | WS_VISIBLE | WS_TABSTOP | BS_AUTOCHECKBOX, 0, 0,
                                       m_checkSize, m_checkSize, m_hwnd, reinterpret_cast<HMENU>(static_cast<INT_PTR>(kCheckBoxId)),
                                       AfxGetInstanceHandle(), nullptr);
        if (m_checkBox && (m_params.flags & PPMB_CHECKBOXCHECKED))
            ::SendMessageW(m_checkBox, BM_SETCHECK, BST_CHECKED, 0);
        // The label is a control of its own, so clicking it does not tick the box. SS_NOPREFIX
        // shows an ampersand as written, in step with the DT_NOPREFIX measure above.
        m_checkLabel = ::CreateWindowExW(0, L"STATIC", label, WS_CHILD | WS_VISIBLE | SS_NOPREFIX, 0, 0, text.cx,
                                         m_checkSize, m_hwnd, reinterpret_cast<HMENU>(static_cast<INT_PTR>(-1)),
                                         AfxGetInstanceHandle(), nullptr);
        if (m_checkLabel)
            ::SendMessageW(m_checkLabel, WM_SETFONT, reinterpret_cast<WPARAM>(font), FALSE);
    }

    // The row: the custom lines or the set, then Help, Report and More.
    std::vector<std::pair<int, CString>> row;
    const DWORD set = m_params.flags & MB_TYPEMASK;
    CString custom = LoadText(m_params.customButtons);
    // Stays off for custom buttons: Esc and the close box then do nothing, and the user must press
    // a button.
    m_cancelAllowed = FALSE;
    if (!custom.IsEmpty())
    {
        custom.Remove(L'\r');
        // The added line end lets the loop treat the last line like the others. "Save\r\nDiscard"
        // becomes "Save\nDiscard\n" and yields IDCUSTOM1 "Save" and IDCUSTOM2 "Discard". Empty
        // lines are skipped without using up an id, and lines after the fourth button are ignored.
        custom += L'\n';
        int start = 0;
        for (int end = custom.Find(L'\n'); end >= 0 && row.size() < 4; start = end + 1, end = custom.Find(L'\n', start))
            if (end > start)
                row.emplace_back(IDCUSTOM1 + static_cast<int>(row.size()), custom.Mid(start, end - start));
    }
    else
    {
        m_cancelAllowed = kButtonSets[set].cancelAllowed;
        for (int id : kButtonSets[set].ids)
        {
            if (id == 0)
                break;
            row.emplace_back(id, GetButtonText(id));
            // The extra buttons follow their plain ones: MB_YESNOCANCEL with both flags gives Yes,
            // Yes to all, No, No to all, Cancel.
            if (set == MB_YESNO || set == MB_YESNOCANCEL)
            {
                if (id == IDYES && (m_params.flags & PPMB_YESTOALL))
                    row.emplace_back(IDYESTOALL, GetButtonText(IDYESTOALL));
                if (id == IDNO && (m_params.flags & PPMB_NOTOALL))
                    row.emplace_back(IDNOTOALL, GetButtonText(IDNOTOALL));
            }
        }
    }
    if (m_params.flags & MB_HELP)
        row.emplace_back(IDHELP, GetButtonText(IDHELP));
    // The report is a message to the owner, so without an owner the button is left out.
    if (m_params.reportMessage != 0 && m_params.owner)
        row.emplace_back(IDREPORT, GetButtonText(IDREPORT));
    if (!m_moreText.IsEmpty())
    {
        m_moreButtonText = GetButtonText(IDMOREINFO);
        m_lessButtonText = GetButtonText(IDLESSINFO);
        row.emplace_back(IDMOREINFO, m_moreButtonText);
    }

    // The default number counts positions in the finished row, added buttons included:
    // MB_DEFBUTTON2 (0x100) gives index 1, which is Yes to all when that button follows Yes. A
    // number past the end falls back to the first button, so the index is valid whenever the row
    // is not empty.
    m_defaultIndex = static_cast<int>((m_params.flags >> 8) & 0xF);
    if (m_defaultIndex >= static_cast<int>(row.size()))
        m_defaultIndex = 0;
    m_countdownFormat = GetButtonText(PPMB_COUNTDOWNFORMATID);

    m_buttonWidth = 0;
    m_buttonHeight = 0;
    for (size_t i = 0; i < row.size(); ++i)
    {
        const auto& [id, text] = row[i];
        SIZE extent = TextExtent(hdc, text);
        // This button changes its text when pressed, so it is measured for the wider of the two.
        if (id == IDMOREINFO)
        {
            const SIZE less = TextExtent(hdc, m_lessButtonText);
            extent.cx = std::max<LONG>(extent.cx, less.cx);
            extent.cy = std::max<LONG>(extent.cy, less.cy);
        }
        // All the buttons share the largest size needed. Text 45 wide and 13 high gives a button
        // of 80 by 23, and text 90 wide gives 160; 80 by 23 is also the minimum set after the
        // loop. The texts are measured without the counter.
        m_buttonWidth = std::max(m_buttonWidth, ::MulDiv(extent.cx, 80, 45));
        m_buttonHeight = std::max(m_buttonHeight, ::MulDiv(extent.cy, 23, 13));

        const bool isDefault = static_cast<int>(i) == m_defaultIndex;
        DWORD style = WS_CHILD | WS_VISIBLE | WS_TABSTOP;
        CString shown = text;
        // Help is never created disabled, so it can be read during the waiting period. As the
        // default button it carries the counter, unless a disabled period alone is counted in the
        // caption.
        if (id == IDHELP)
        {
            if (isDefault)
            {
                style |= BS_DEFPUSHBUTTON;
                m_defaultText = text;
                if (m_params.timeoutSeconds > 0 || (m_params.disabledSeconds > 0 && !m_params.countdownInCaption))
                    shown = WithCounter(text, m_counter);
            }
        }
        else if (m_params.disabledSeconds > 0 && m_params.countdownInCaption)
        {
            style |= WS_DISABLED;
            if (isDefault)
                m_defaultText = text;
        }
        else if (isDefault)
        {
            m_defaultText = text;
            // A disabled button is not given the default look yet; OnTimer sets it when the wait
            // is over.
            if (m_params.disabledSeconds <= 0)
                style |= BS_DEFPUSHBUTTON;
            if (m_counter != 0)
                shown = WithCounter(text, m_counter);
            if (m_params.disabledSeconds > 0)
                style |= WS_DISABLED;
        }
        HWND button = CreateButton(id, shown, style);
        // One entry per row item, even if the window could not be made, so that m_defaultIndex
        // means the same button in both lists.
        m_buttons.emplace_back(id, button);
    }
    m_buttonWidth = std::max(m_buttonWidth, 80);
    m_buttonHeight = std::max(m_buttonHeight, 23);

    const int count = static_cast<int>(m_buttons.size());
    // Spacing on both sides of every button: three buttons of 80 with a spacing of 10 need 280.
    size.cx = std::max<LONG>(size.cx, count * (m_buttonWidth + m_buttonSpacing) + m_buttonSpacing);
    m_controlsHeight += m_buttonHeight;
    size.cy += m_controlsHeight;

    // Up to here the size was that of the client area; the frame and caption make it the window
    // size that SetWindowPos expects.
    size.cx += 2 * ::GetSystemMetrics(SM_CXDLGFRAME);
    size.cy += ::GetSystemMetrics(SM_CYCAPTION) + 2 * ::GetSystemMetrics(SM_CYDLGFRAME);
    return size;
}

HWND CPPMessageBoxTemplate::CreateButton(int id, const CString& text, DWORD style)
{
    HWND button = ::CreateWindowExW(0, L"BUTTON", text, style, 0, 0, 0, 0, m_hwnd,
                                    reinterpret_cast<HMENU>(static_cast<INT_PTR>(id)), AfxGetInstanceHandle(), nullptr);
    if (button)
        ::SendMessageW(button, WM_SETFONT, reinterpret_cast<WPARAM>(m_font.Get()), FALSE);
    return button;
}

// Lays out from the bottom edge upwards, with the button row and check box in the order
// PPMB_CHECKBOXBELOW asks for. It relies on the shared button size from CreateControls and also
// chooses the first focus.
void CPPMessageBoxTemplate::PlaceControls()
{
    CRect client;
    ::GetClientRect(m_hwnd, &client);
    // The More area hangs below the controls, so it is taken off to find the bottom of the folded
    // box.
    if (m_unfolded)
        client.bottom -= m_moreHeight;

    int bottom = client.bottom - m_verticalSpacing;
    if (m_checkBox && (m_params.flags & PPMB_CHECKBOXBELOW))
        bottom -= m_verticalSpacing + m_checkSize;
    const int top = bottom - m_buttonHeight;
    const int count = static_cast<int>(m_buttons.size());
    // Without the outer spacings: three buttons of 80 with a spacing of 10 make 260. In a client
    // area 400 wide the row starts at 10 when left-aligned, at 130 when right-aligned and at 70
    // when centred.
    const int rowWidth = count * (m_buttonWidth + m_buttonSpacing) - m_buttonSpacing;
    int left = client.left + (client.Width() - rowWidth) / 2;
    if (m_params.buttonAlignment == 0)
        left = client.left + m_buttonSpacing;
    else if (m_params.buttonAlignment == 1)
        left = client.right - m_buttonSpacing - rowWidth;
    for (const auto& [id, button] : m_buttons)
    {
        ::SetWindowPos(button, nullptr, left, top, m_buttonWidth, m_buttonHeight, SWP_NOZORDER | SWP_NOACTIVATE);
        left += m_buttonWidth + m_buttonSpacing;
    }
    if (HWND focus = m_buttons.empty() ? nullptr : m_buttons[m_defaultIndex].second)
    {
        // A disabled window cannot take the keyboard, so a waiting default button gets neither
        // focus nor the default id here.
        if (::IsWindowEnabled(focus))
        {
            ::SendMessageW(m_hwnd, DM_SETDEFID, static_cast<WPARAM>(m_buttons[m_defaultIndex].first), 0);
            ::SetFocus(focus);
        }
    }

    if (m_checkBox)
    {
        int checkBottom = client.bottom - m_verticalSpacing;
        if (!(m_params.flags & PPMB_CHECKBOXBELOW))
            checkBottom -= m_verticalSpacing + m_buttonHeight;
        const int checkTop = checkBottom - m_checkSize;
        ::SetWindowPos(m_checkBox, nullptr, client.left + m_checkIndent, checkTop, m_checkSize, m_checkSize,
                       SWP_NOZORDER | SWP_NOACTIVATE);
        CRect label;
        ::GetWindowRect(m_checkLabel, &label);
        const int labelLeft = client.left + m_checkIndent + m_checkSize + m_checkSize / 2;
        // In a box cut to the work area the label is cut at the client edge.
        const int labelWidth = std::min<int>(label.Width(), client.right - labelLeft);
        ::SetWindowPos(m_checkLabel, nullptr, labelLeft, checkTop, labelWidth, label.Height(),
                       SWP_NOZORDER | SWP_NOACTIVATE);
        // With no enabled default button the check box takes the focus, so the keyboard has a
        // place to start.
        if (m_buttons.empty() || !::IsWindowEnabled(m_buttons[m_defaultIndex].second))
            ::SetFocus(m_checkBox);
    }
}

// May be called repeatedly: the list is emptied and the handles are nulled. IsWindow guards
// against children that are already gone or were never made.
void CPPMessageBoxTemplate::DestroyControls()
{
    for (auto& [id, button] : m_buttons)
        if (::IsWindow(button))
            ::DestroyWindow(button);
    m_buttons.clear();
    for (HWND* window : {&m_checkBox, &m_checkLabel})
    {
        if (*window && ::IsWindow(*window))
            ::DestroyWindow(*window);
        *window = nullptr;
    }
}

// Greying SC_CLOSE in the system menu also disables the caption's close button. Esc does not pass
// through this menu; OnCommand decides about it.
void CPPMessageBoxTemplate::EnableClose(BOOL enable)
{
    if (HMENU menu = ::GetSystemMenu(m_hwnd, FALSE))
        ::EnableMenuItem(menu, SC_CLOSE, MF_BYCOMMAND | (enable ? MF_ENABLED : MF_GRAYED));
}

int CPPMessageBoxTemplate::DefaultButtonId() const
{
    // An empty row answers 0, the check box's id, which OnCommand ignores.
    return m_buttons.empty() ? 0 : m_buttons[m_defaultIndex].first;
}

// --- countdown and commands

void CPPMessageBoxTemplate::OnTimer()
{
    // A box without buttons has nothing to enable or press: its countdown just stops.
    HWND defaultButton = m_buttons.empty() ? nullptr : m_buttons[m_defaultIndex].second;
    // The tick that finds 1 ends the countdown, so zero is not shown: from 3 the ticks show 2,
    // then 1, and the third one finishes after three seconds.
    if (m_counter > 1)
    {
        --m_counter;
        if (m_params.disabledSeconds > 0 && m_params.countdownInCaption)
        {
            CString caption;
            caption.Format(m_countdownFormat, static_cast<LPCWSTR>(m_caption), m_counter);
            ::SetWindowTextW(m_hwnd, caption);
        }
        else if (defaultButton)
            ::SetWindowTextW(defaultButton, WithCounter(m_defaultText, m_counter));
        return;
    }
    m_counter = 0;
    ::KillTimer(m_hwnd, kCountdownTimer);
    // The end of a disabled period enables the buttons and leaves the box open, while a time-out
    // without one presses the default button.
    if (m_params.disabledSeconds > 0)
    {
        // The close box was greyed for the wait; it comes back only for sets that can be
        // cancelled.
        if (m_cancelAllowed)
            EnableClose(TRUE);
        if (m_params.countdownInCaption)
        {
            ::SetWindowTextW(m_hwnd, m_caption);
            for (const auto& [id, button] : m_buttons)
                if (button != defaultButton)
                    ::EnableWindow(button, TRUE);
        }
        else if (defaultButton)
            ::SetWindowTextW(defaultButton, m_defaultText);
        if (defaultButton)
        {
            ::EnableWindow(defaultButton, TRUE);
            ::SendMessageW(m_hwnd, DM_SETDEFID, static_cast<WPARAM>(DefaultButtonId()), 0);
            ::SendMessageW(defaultButton, BM_SETSTYLE, BS_DEFPUSHBUTTON, TRUE);
        }
    }
    else if (m_params.timeoutSeconds > 0 && defaultButton)
    {
        ::SetWindowTextW(defaultButton, m_defaultText);
        ::SendMessageW(m_hwnd, WM_COMMAND, MAKEWPARAM(DefaultButtonId(), 0x8000), 0);
    }
}

void CPPMessageBoxTemplate::OnCommand(int id)
{
    // Esc and the close box arrive as IDCANCEL even when the row has no Cancel button, so sets
    // that demand an answer drop it here.
    if (id == kCheckBoxId || (id == IDCANCEL && !m_cancelAllowed))
        return;
    switch (id)
    {
    case IDHELP:
        ShowProgramHelp(m_hwnd, m_params.helpContext);
        return;
    case IDREPORT:
        // The owner is disabled while the box is modal, but a sent message still reaches it. The
        // box stays open and waits until the owner has handled it.
        if (m_params.reportMessage != 0 && m_params.owner)
            ::SendMessageW(m_params.owner, m_params.reportMessage, 0, 0);
        return;
    case IDLESSINFO:
    case IDMOREINFO:
        ToggleMoreInfo();
        return;
    default:
        break;
    }
    ::KillTimer(m_hwnd, kCountdownTimer);
    // The tick must be read before the dialog ends, because the check box is destroyed with the
    // window.
    m_checked = m_checkBox && ::SendMessageW(m_checkBox, BM_GETCHECK, 0, 0) == BST_CHECKED;
    ::EndDialog(m_hwnd, id);
}

// Grows or shrinks the window at its bottom edge. The controls are placed from the top of that
// added strip, so they keep their positions and need no new layout.
void CPPMessageBoxTemplate::ToggleMoreInfo()
{
    m_unfolded = !m_unfolded;
    CRect window;
    ::GetWindowRect(m_hwnd, &window);
    const int height = window.Height() + (m_unfolded ? m_moreHeight : -m_moreHeight);
    ::SetWindowPos(m_hwnd, nullptr, 0, 0, window.Width(), height, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    for (const auto& [id, button] : m_buttons)
        if (id == IDMOREINFO)
            ::SetWindowTextW(button, m_unfolded ? m_lessButtonText : m_moreButtonText);
    ::InvalidateRect(m_hwnd, nullptr, FALSE);
}

// --- painting

void CPPMessageBoxTemplate::Paint(HDC hdc)
{
    CClientDCHandle own(hdc ? nullptr : m_hwnd);
    HDC target = hdc ? hdc : own.Get();
    if (!target)
        return;
    CRect picture;
    ::GetClientRect(m_hwnd, &picture);
    // The picture has the unfolded size in both states: a folded client of 300 with 120 of More
    // gives 420, the same as unfolded. The cached background therefore survives folding.
    if (!m_unfolded)
        picture.bottom += m_moreHeight;
    if (picture.IsRectEmpty())
        return;
    if (!m_background || m_backgroundSize != picture.Size())
        BuildBackground(target, picture);

    CMemoryDCHandle backgroundDC(target);
    CMemoryDCHandle drawDC(target);
    CGdiHandle drawing(::CreateCompatibleBitmap(target, picture.Width(), picture.Height()));
    if (!backgroundDC.Get() || !drawDC.Get() || !drawing)
        return;
    // The destructors run in reverse order, so the selections must be declared after the bitmap
    // and the DCs they use. The background is copied, not drawn on, because it is kept for the
    // next repaint.
    CSelectObject selectBackground(backgroundDC.Get(), m_background.Get());
    CSelectObject selectDrawing(drawDC.Get(), drawing.Get());
    ::BitBlt(drawDC.Get(), 0, 0, picture.Width(), picture.Height(), backgroundDC.Get(), 0, 0, SRCCOPY);
    CSelectObject selectFont(drawDC.Get(), m_font.Get());

    // Each text is clipped to its area: a box held inside the work area may be too small.
    auto drawText = [&](CPPHtmlDrawer& drawer, CRect area, bool bottomMargin) {
        CRect inner = area;
        inner.DeflateRect(m_margin, m_margin, m_margin, bottomMargin ? m_margin : 0);
        if (inner.IsRectEmpty())
            return;
        // Saved and restored for each text, so the clip of one area does not cut the next.
        const CSaveDC saved(drawDC.Get());
        ::IntersectClipRect(drawDC.Get(), area.left, area.top, area.right, area.bottom);
        drawer.DrawPreparedOutput(drawDC.Get(), &inner);
    };
    if (m_headerHeight > 0 && !m_headerText.IsEmpty())
        drawText(m_headerDrawer, CRect(0, 0, picture.right, m_headerHeight), true);
    if (m_messageHeight > 0)
        drawText(m_messageDrawer, CRect(0, MessageTop(), picture.right, ControlsTop()), true);
    const int moreTop = ControlsTop() + m_controlsHeight;
    if (m_unfolded && m_moreHeight > 0)
        drawText(m_moreDrawer, CRect(0, moreTop, picture.right, moreTop + m_moreHeight), false);

    if (hdc)
        ::BitBlt(target, 0, 0, picture.Width(), picture.Height(), drawDC.Get(), 0, 0, SRCCOPY);
    else
    {
        // Hover repaints copy the HTML rows only, so the buttons do not flicker.
        ::BitBlt(target, 0, 0, picture.Width(), ControlsTop(), drawDC.Get(), 0, 0, SRCCOPY);
        if (m_unfolded)
            ::BitBlt(target, 0, moreTop, picture.Width(), m_moreHeight, drawDC.Get(), 0, moreTop, SRCCOPY);
    }
}

// Paints the parts that do not change with the mouse, and Paint keeps the bitmap until the size
// changes. The window fill comes first, then each area's fill and its separator, so later steps
// lie on top. If the bitmap cannot be made, the next Paint tries again.
void CPPMessageBoxTemplate::BuildBackground(HDC reference, const CRect& picture)
{
    m_background.Reset(::CreateCompatibleBitmap(reference, picture.Width(), picture.Height()));
    m_backgroundSize = picture.Size();
    CMemoryDCHandle memory(reference);
    if (!m_background || !memory.Get())
        return;
    CSelectObject select(memory.Get(), m_background.Get());
    HDC hdc = memory.Get();
    CPPDrawManager* draw = m_messageDrawer.GetDrawManager();
    auto fill = [&](const PPMessageBoxArea& area, const CRect& rect) {
        draw->FillWithEffect(hdc, area.effect, &rect, area.colourBegin, area.colourMid, area.colourEnd, 0, 0);
    };
    if (m_params.windowArea.effect >= 0)
        fill(m_params.windowArea, picture);
    else
    {
        CGdiHandle face(::CreateSolidBrush(::GetSysColor(COLOR_BTNFACE)));
        ::FillRect(hdc, &picture, static_cast<HBRUSH>(face.Get()));
    }
    CSelectObject selectFont(hdc, m_font.Get());
    if (m_headerHeight > 0)
    {
        const CRect header(0, 0, picture.right, m_headerHeight);
        if (m_params.headerArea.effect >= 0)
            fill(m_params.headerArea, header);
        // The header's line runs along its last row, while the other two areas have theirs at the
        // top.
        if (m_params.headerArea.separatorStyle != 0)
            DrawSeparator(hdc, CRect(0, header.bottom - 1, picture.right, header.bottom), m_params.headerArea.separatorStyle,
                          m_headerTitle, m_params.headerArea.titleAlignment);
    }
    const CRect controls(0, ControlsTop(), picture.right, ControlsTop() + m_controlsHeight);
    if (m_params.controlsArea.effect >= 0)
        fill(m_params.controlsArea, controls);
    if (m_params.controlsArea.separatorStyle != 0)
        DrawSeparator(hdc, controls, m_params.controlsArea.separatorStyle, m_controlsTitle,
                      m_params.controlsArea.titleAlignment);
    // Painted even while folded, since the cached picture already includes this strip.
    if (m_moreHeight > 0)
    {
        const CRect more(0, controls.bottom, picture.right, picture.bottom);
        if (m_params.moreInfoArea.effect >= 0)
            fill(m_params.moreInfoArea, more);
        if (m_params.moreInfoArea.separatorStyle != 0)
            DrawSeparator(hdc, more, m_params.moreInfoArea.separatorStyle, m_moreTitle,
                          m_params.moreInfoArea.titleAlignment);
    }
}

// Draws the line at rect.top with the title centred vertically on it and a gap beside the text.
// For a width of 400, a gap of 10 and a title of 80, a left title at 10 leaves a line from 100 to
// 390, a right title at 310 leaves 10 to 300, and a centred one at 160 leaves 10 to 150 and 250 to
// 390.
void CPPMessageBoxTemplate::DrawSeparator(HDC hdc, const CRect& rect, int style, const CString& title, int alignment)
{
    int lineLeft = rect.left + m_gap;
    int lineRight = rect.right - m_gap;
    // A second piece of line, right of a centred title.
    int secondLeft = 0;
    int secondRight = 0;
    // An empty title or an alignment outside 0 to 2 leaves the line whole.
    if (!title.IsEmpty() && alignment >= 0 && alignment <= 2)
    {
        const SIZE text = TextExtent(hdc, title);
        int x = lineLeft;
        if (alignment == 0)
            lineLeft += text.cx + m_gap;
        else if (alignment == 1)
        {
            x = lineRight - text.cx;
            lineRight = x - m_gap;
        }
        else
        {
            x = rect.left + (rect.Width() - text.cx) / 2;
            secondLeft = x + text.cx + m_gap;
            secondRight = lineRight;
            lineRight = x - m_gap;
        }
        ::DrawStateW(hdc, nullptr, nullptr, reinterpret_cast<LPARAM>(title.GetString()), title.GetLength(), x,
                     rect.top - text.cy / 2, text.cx, text.cy, DST_TEXT | DSS_DISABLED);
    }
    auto line = [&](int from, int to) {
        // Skips the unused second piece, which is 0 to 0, and pieces that a wide title has
        // squeezed out.
        if (to <= from)
            return;
        if (style == 1)
        {
            // An etched edge is two rows high, a dark one and a light one, so the rectangle needs
            // both.
            CRect edge(from, rect.top, to, rect.top + 2);
            ::DrawEdge(hdc, &edge, EDGE_ETCHED, BF_TOP);
        }
        else if (style == 2 || style == 3)
            m_messageDrawer.GetDrawManager()->DrawLine(hdc, from, rect.top, to, rect.top,
                                                       style == 2 ? RGB(0, 0, 0) : RGB(255, 255, 255), 1, 1);
    };
    line(lineLeft, lineRight);
    line(secondLeft, secondRight);
}
