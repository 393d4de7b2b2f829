/*
 * Runs the page setup sheet, whose four pages edit a private copy of the owner's print settings.
 * The sheet copies the owner and its printer, then gives each page pointers to those copies and to
 * itself, so edits do not touch the owner directly. Header and footer lines travel apart from the
 * settings: they are seeded into strings on their pages, split into three parts for editing,
 * joined again on exchange, and copied into a settings structure by TakeLines. That call therefore
 * gives current lines only after the pages have exchanged their data.
 */
#include "print/CrystalPageSetup.h"

#include "core/LocMenu.h"
#include "core/ProgramHelp.h"
#include "editor/dialogs/DialogButtons.h"
#include "editor/dialogs/InsertDateDlg.h"
#include "framework/dialogs/CommonDialogs.h"
#include "framework/dialogs/DataExchange.h"
#include "framework/gdi/Gdi.h"
#include "framework/win/WinApp.h"
#include "framework/win/WndMsgMap.h"
#include "print/CrystalPageInfo.h"
#include "print/PrintSettingsTable.h"
#include "res/PageSetupRes.h"
#include "res/resource.h"

#include <algorithm>
#include <cwctype>
#include <tuple>

namespace
{
// The measurement fields in the order of their data exchange.
constexpr int kMarginFields[9] = {IDC_LAYOUT_LEFT,   IDC_LAYOUT_TOP,         IDC_LAYOUT_RIGHT,
                                  IDC_LAYOUT_BOTTOM, IDC_LAYOUT_GUTTER,      IDC_LAYOUT_HEADER,
                                  IDC_LAYOUT_FOOTER, IDC_LAYOUT_INDENT_LEFT, IDC_LAYOUT_INDENT_RIGHT};

// Ties a check box to its bit in the Options word, so that the contents page can exchange all its
// boxes in one loop.
struct SOptionCheck
{
    int id;
    DWORD bit;
};
constexpr SOptionCheck kContentChecks[] = {
    {IDC_CONTENT_TWO_PAGES, PrintTwoUpLandscape}, {IDC_CONTENT_NO_GUTTER_LINE, PrintNoGutterLineLandscape},
    {IDC_CONTENT_WRAP, PrintWrapLines},           {IDC_CONTENT_SYNTAX, PrintSyntaxStyles},
    {IDC_CONTENT_LINE_NUMBERS, PrintLineNumbers}, {IDC_CONTENT_COLOURS, PrintColours},
    {IDC_CONTENT_DOUBLE_SPACING, PrintDoubleSpacing}, {IDC_CONTENT_BOX, PrintEnclosingBox},
};

// The index is the part number used by m_parts.text and m_parts.part: 0 left, 1 centre, 2 right.
constexpr int kPartFields[3] = {IDC_HF_PART_LEFT, IDC_HF_PART_CENTRE, IDC_HF_PART_RIGHT};

// Moves one bit between the options word and a check box. Only that bit changes on saving, so
// pages can share the word: options 5 with bit 4 unchecked becomes 1.
void DDX_Option(CDataExchange* pDX, int id, DWORD& options, DWORD bit)
{
    int checked = (options & bit) ? 1 : 0;
    DDX_Check(pDX, id, checked);
    if (pDX->m_bSaveAndValidate)
        options = checked ? options | bit : options & ~bit;
}

void CopyLine(wchar_t (&target)[kHeaderFooterChars], const CString& line)
{
    // The line is cut to its permitted length first; lstrcpynW then writes at most
    // kHeaderFooterChars - 1 characters and a terminator, so the array cannot overflow.
    lstrcpynW(target, line.Left(kMaxHeaderFooterLine), kHeaderFooterChars);
}

// The field of |-separated text.
CString Field(const CString& text, int index)
{
    // Each turn moves start past one bar. For "A|B|C" and index 1, start becomes 2, the next bar
    // is at 3, and Mid(2, 1) gives "B". With index 3 the bars run out, start turns negative and
    // the result is empty.
    int start = 0;
    for (int i = 0; i < index && start >= 0; ++i)
    {
        start = text.Find(L'|', start);
        if (start >= 0)
            ++start;
    }
    if (start < 0)
        return CString();
    const int end = text.Find(L'|', start);
    return end < 0 ? text.Mid(start) : text.Mid(start, end - start);
}

COLORREF ActiveCaptionColour()
{
    return ::GetSysColor(COLOR_ACTIVECAPTION);
}

// The message that asks a page for its help, and where the help ids of resources begin.
constexpr UINT kCommandHelpMessage = 0x0365;
constexpr DWORD kResourceHelpBase = 0x20000;
}

// --- CMarginEdit

BEGIN_MESSAGE_MAP(CMarginEdit, CEdit)
    ON_WM_CHAR()
END_MESSAGE_MAP()

bool CMarginEdit::IsAccepted(UINT ch)
{
    // Backspace arrives as a character message too, so without this the user could not delete with
    // it.
    if (ch == VK_BACK)
        return true;
    // Lowering the case lets "CM" pass as well as "cm". Single characters are judged here, not the
    // whole text, which is parsed when the page exchanges its data.
    const wchar_t lower = static_cast<wchar_t>(towlower(static_cast<wint_t>(ch)));
    return (lower >= L'0' && lower <= L'9') || wcschr(L" .,cminpt\"", lower) != nullptr;
}

void CMarginEdit::OnChar(UINT nChar, UINT nRepCnt, UINT nFlags)
{
    // Zero is ruled out first because wcschr also finds the terminator of its string, so
    // IsAccepted would say yes to it.
    if (nChar != 0 && IsAccepted(nChar))
        CEdit::OnChar(nChar, nRepCnt, nFlags);
}

// --- the page picture

void CCrystalPagePreview::DrawItem(LPDRAWITEMSTRUCT item)
{
    // The picture holds no data of its own: the parent page draws it from its edit fields. Under
    // another kind of parent nothing is drawn.
    auto* layout = dynamic_cast<CCrystalPageLayout*>(GetParent());
    if (!layout)
        return;
    CDC dc;
    dc.Attach(item->hDC);
    layout->DrawPreview(dc, CRect(item->rcItem));
    dc.Detach();
}

// --- what the pages share

BEGIN_MESSAGE_MAP(CCrystalPageSetupPage, CLocPropertyPage)
    ON_MESSAGE(kCommandHelpMessage, OnCommandHelp)
END_MESSAGE_MAP()

int CCrystalPageSetupPage::Say(UINT idPrompt)
{
    return m_pSheet ? m_pSheet->m_owner.Say(idPrompt) : AfxMessageBox(idPrompt);
}

DWORD CCrystalPageSetupPage::GetHelpContext() const
{
    // A page whose m_nIDHelp is 0x64 asks for help context 0x20064.
    return kResourceHelpBase + m_nIDHelp;
}

LRESULT CCrystalPageSetupPage::OnCommandHelp(WPARAM, LPARAM)
{
    ShowProgramHelp(m_hWnd, GetHelpContext());
    return TRUE;
}

void CCrystalPageSetupPage::SetUpButton(CXButton& button, CWnd* page, int id, int picture)
{
    // A button that already has a window is left alone, so the call can be repeated. A negative
    // picture means that no icon is set.
    if (button.m_hWnd || !button.SubclassDlgItem(id, page))
        return;
    if (picture >= 0)
        button.SetIconByIndex(picture);
}

// --- Layout

BEGIN_MESSAGE_MAP(CCrystalPageLayout, CCrystalPageSetupPage)
    ON_BN_CLICKED(IDC_LAYOUT_PRINTER, OnPrinter)
    ON_EN_KILLFOCUS(IDC_LAYOUT_LEFT, OnMarginChanged)
    ON_EN_KILLFOCUS(IDC_LAYOUT_TOP, OnMarginChanged)
    ON_EN_KILLFOCUS(IDC_LAYOUT_RIGHT, OnMarginChanged)
    ON_EN_KILLFOCUS(IDC_LAYOUT_BOTTOM, OnMarginChanged)
    ON_EN_KILLFOCUS(IDC_LAYOUT_GUTTER, OnMarginChanged)
    ON_EN_KILLFOCUS(IDC_LAYOUT_HEADER, OnMarginChanged)
    ON_EN_KILLFOCUS(IDC_LAYOUT_FOOTER, OnMarginChanged)
    ON_EN_KILLFOCUS(IDC_LAYOUT_INDENT_LEFT, OnMarginChanged)
    ON_EN_KILLFOCUS(IDC_LAYOUT_INDENT_RIGHT, OnMarginChanged)
END_MESSAGE_MAP()

CCrystalPageLayout::CCrystalPageLayout() : CCrystalPageSetupPage(IDD_PAGE_LAYOUT)
{
    // The paper of the application's printer, when there is one.
    CDC printer;
    if (CWinApp* app = AfxGetApp(); app && app->CreatePrinterDC(printer))
    {
        POINT size{};
        if (::Escape(printer, GETPHYSPAGESIZE, 0, nullptr, &size) > 0 && size.x > 0 && size.y > 0)
        {
            // Device pixels become twips, 1440 to the inch: 4960 pixels at 600 dpi give 11904. The
            // lower bound of 1 keeps MulDiv from dividing by zero. If the printer gives no usable
            // size, m_paper keeps its initial value.
            const int dpiX = std::max(1, printer.GetDeviceCaps(LOGPIXELSX));
            const int dpiY = std::max(1, printer.GetDeviceCaps(LOGPIXELSY));
            m_paper = CSize(::MulDiv(size.x, 1440, dpiX), ::MulDiv(size.y, 1440, dpiY));
        }
    }
}

BOOL CCrystalPageLayout::OnInitDialog()
{
    // The fields are subclassed before the base class sets up the page, so the margin edits are
    // already in place when it fills them.
    for (int i = 0; i < 9; ++i)
        m_edits[i].SubclassDlgItem(kMarginFields[i], this);
    m_picture.SubclassDlgItem(IDC_LAYOUT_PICTURE, this);
    SetUpButton(m_printerButton, this, IDC_LAYOUT_PRINTER);
    CCrystalPageSetupPage::OnInitDialog();
    if (m_pPrinter)
        SetDlgItemText(IDC_LAYOUT_PRINTER_NAME, m_pPrinter->GetPrinterName());
    return TRUE;
}

void CCrystalPageLayout::DoDataExchange(CDataExchange* pDX)
{
    SPrintSettings& s = m_pInfo->m_settings;
    // Pairs with kMarginFields by index, so a new field must take the same position in both arrays
    // and raise the count of 9 in the loops.
    Measurement* const fields[9] = {&s.MarginLeft,   &s.MarginTop,    &s.MarginRight, &s.MarginBottom, &s.GutterSize,
                                    &s.HeaderHeight, &s.FooterHeight, &s.BodyLeft,    &s.BodyRight};
    for (int i = 0; i < 9; ++i)
    {
        HWND field = pDX->PrepareEditCtrl(kMarginFields[i]);
        if (!pDX->m_bSaveAndValidate)
        {
            SetWindowMeasurement(field, *fields[i]);
            continue;
        }
        // The text is parsed into a local value, and Fail leaves by an exception as in MFC, so a
        // bad entry does not overwrite its setting. Fields before it are already stored: an error
        // in the third leaves the new left and top margins in the copy.
        Measurement value = 0;
        if (!GetWindowMeasurement(field, &value))
        {
            Say(IDS_PAGE_BAD_MEASUREMENT);
            pDX->Fail();
        }
        *fields[i] = value;
    }
    DDX_Check(pDX, IDC_LAYOUT_DEFAULT_PRINTER, m_bDefaultPrinter);
}

void CCrystalPageLayout::OnPrinter()
{
    if (m_pPrinter && m_pPrinter->PrinterDialog(m_hWnd))
        SetDlgItemText(IDC_LAYOUT_PRINTER_NAME, m_pPrinter->GetPrinterName());
}

void CCrystalPageLayout::OnMarginChanged()
{
    // Repainting is enough, since DrawPreview reads the texts of the fields itself. No data
    // exchange is forced, so half-finished input brings no message when the focus moves.
    if (m_picture.m_hWnd)
        m_picture.Invalidate();
}

// Fits the paper into r and places the text area on it. With r 200 by 160 and paper of 12000 by
// 16000 twips, the sheet is 160 high and 160 * 12000 / 16000 = 120 wide, centred from x 40 to 160.
// Its text area starts 10 pixels in, at 50, and a left margin of 1500 twips adds 1500 * 120 /
// 12000 = 15, giving 65.
void CCrystalPageLayout::PreviewAreas(const CRect& r, CSize paper, const CRect& marginsTwips, CRect& sheet,
                                      CRect& text)
{
    paper.cx = std::max<LONG>(1, paper.cx);
    paper.cy = std::max<LONG>(1, paper.cy);
    // A portrait paper takes the full height, a landscape one the full width (square pixels
    // on the screens this runs on).
    int width, height;
    if (paper.cx < paper.cy)
    {
        height = r.Height();
        width = ::MulDiv(height, paper.cx, paper.cy);
    }
    else
    {
        width = r.Width();
        height = ::MulDiv(width, paper.cy, paper.cx);
    }
    sheet = CRect(CPoint(r.left + (r.Width() - width) / 2, r.top + (r.Height() - height) / 2), CSize(width, height));
    text = sheet;
    text.DeflateRect(10, 10);
    // A rectangle without area has no scale for the margins, so the text area is emptied and
    // DrawPreview skips its lines. Wide margins can also leave a width or height of zero or less,
    // which the caller tests for.
    if (width <= 0 || height <= 0)
    {
        text = CRect();
        return;
    }
    text.left += ::MulDiv(marginsTwips.left, width, paper.cx);
    text.right -= ::MulDiv(marginsTwips.right, width, paper.cx);
    text.top += ::MulDiv(marginsTwips.top, height, paper.cy);
    text.bottom -= ::MulDiv(marginsTwips.bottom, height, paper.cy);
}

void CCrystalPageLayout::DrawPreview(CDC& dc, const CRect& r)
{
    // Reads the field as it stands, not the stored setting, so the picture follows edits not yet
    // saved. Text that is no measurement counts as a margin of 0.
    auto margin = [&](int id) {
        Measurement value = 0;
        return m_hWnd && GetDlgItemMeasurement(m_hWnd, id, &value) ? MeasurementTwips(value) : 0;
    };
    const CRect margins(margin(IDC_LAYOUT_LEFT), margin(IDC_LAYOUT_TOP), margin(IDC_LAYOUT_RIGHT),
                        margin(IDC_LAYOUT_BOTTOM));
    CRect sheet, text;
    PreviewAreas(r, m_paper, margins, sheet, text);
    dc.FillSolidRect(r, ::GetSysColor(COLOR_3DFACE));
    // The fold grows with the picture: 10 pixels at a height of 160, and never under 2.
    const int fold = std::max(2, r.Height() / 15);

    // The shadow, then the paper with its folded corner.
    dc.FillSolidRect(CRect(sheet.left + 6, sheet.bottom, sheet.right + 3, sheet.bottom + 3), RGB(128, 128, 128));
    dc.FillSolidRect(CRect(sheet.right, sheet.top + 6, sheet.right + 3, sheet.bottom + 3), RGB(128, 128, 128));
    // Five points leave out the top left corner. Polygon closes the shape from the last point to
    // the first, which draws the slanted edge; the two lines after it add the turned-down flap.
    const POINT outline[] = {{sheet.left + fold, sheet.top}, {sheet.right - 1, sheet.top},
                             {sheet.right - 1, sheet.bottom - 1}, {sheet.left, sheet.bottom - 1},
                             {sheet.left, sheet.top + fold}};
    CBrush paper(::GetSysColor(COLOR_WINDOW));
    CPen black(PS_SOLID, 1, RGB(0, 0, 0));
    // The brush and pen are declared before the objects that select them. Destruction runs in
    // reverse, so both selections end while their brush and pen still exist.
    const CSelectObject brush(dc, paper);
    CSelectObject pen(dc, black);
    ::Polygon(dc, outline, 5);
    ::MoveToEx(dc, sheet.left, sheet.top + fold, nullptr);
    ::LineTo(dc, sheet.left + fold, sheet.top + fold);
    ::LineTo(dc, sheet.left + fold, sheet.top);

    // Grey text lines every 4 pixels in paragraphs of five.
    if (text.Width() > 0 && text.Height() > 0)
    {
        CPen grey(PS_SOLID, 1, ActiveCaptionColour());
        pen.Select(grey);
        const int indent = sheet.Width() / 10;
        const int lastEnd = text.left + sheet.Width() / 3;
        int line = 0;
        for (int y = text.top + 2; y < text.bottom; y += 4, ++line)
        {
            const int inParagraph = line % 6;
            if (inParagraph == 5)
                continue; // the gap between paragraphs
            int left = text.left + (inParagraph == 0 ? indent : 0);
            if (y <= sheet.top + fold)
                left = std::max<int>(left, sheet.left + fold + 2); // clear of the fold
            const int right = inParagraph == 4 ? std::min<int>(text.right, lastEnd) : text.right;
            if (right > left)
            {
                ::MoveToEx(dc, left, y, nullptr);
                ::LineTo(dc, right, y);
            }
        }
        pen.Select(black); // before the grey pen goes
    }
}

// --- Content

BEGIN_MESSAGE_MAP(CCrystalPageContents, CCrystalPageSetupPage)
    ON_COMMAND_RANGE(IDC_CONTENT_PORTRAIT_FONT, IDC_CONTENT_LANDSCAPE_FONT, OnFont)
END_MESSAGE_MAP()

CCrystalPageContents::CCrystalPageContents() : CCrystalPageSetupPage(IDD_PAGE_CONTENTS) {}

BOOL CCrystalPageContents::OnInitDialog()
{
    SetUpButton(m_fontButtons[0], this, IDC_CONTENT_PORTRAIT_FONT);
    SetUpButton(m_fontButtons[1], this, IDC_CONTENT_LANDSCAPE_FONT);
    return CCrystalPageSetupPage::OnInitDialog();
}

void CCrystalPageContents::DoDataExchange(CDataExchange* pDX)
{
    for (const SOptionCheck& check : kContentChecks)
        DDX_Option(pDX, check.id, m_pInfo->m_settings.Options, check.bit);
}

void CCrystalPageContents::OnFont(UINT id)
{
    LOGFONTW& font = id == IDC_CONTENT_PORTRAIT_FONT ? m_pInfo->m_settings.PortraitFont : m_pInfo->m_settings.LandscapeFont;
    LOGFONTW shown = font;
    CClientDC screen(nullptr);
    // The setting holds the height in twips, while the dialog expects pixels, negative for
    // character height. On a 96 dpi screen 240 twips are shown as -16. The work is done on a copy,
    // so cancelling leaves the setting alone.
    shown.lfHeight = -std::abs(TwipsToDevice(screen, std::abs(font.lfHeight)));
    CFontDialog dialog(&shown, CF_FIXEDPITCHONLY | CF_INITTOLOGFONTSTRUCT | CF_SCREENFONTS, nullptr, this);
    if (dialog.DoModal() != IDOK)
        return;
    // This writes a pixel height straight into the setting, so the conversion back to twips must
    // follow at once.
    dialog.GetCurrentFont(&font);
    font.lfHeight = -std::abs(DeviceToTwips(screen, std::abs(font.lfHeight)));
}

// --- Header and Footer

BEGIN_MESSAGE_MAP(CCrystalPageHeadFoot, CCrystalPageSetupPage)
    ON_COMMAND_RANGE(IDC_HF_LINE1, IDC_HF_LINE2, OnLine)
    ON_BN_CLICKED(IDC_HF_DEFAULTS, OnDefaults)
    ON_COMMAND_RANGE(IDC_HF_CODES_LEFT, IDC_HF_CODES_RIGHT, OnCodes)
    ON_COMMAND_RANGE(IDC_HF_TIME_CODES, IDC_HF_DATE_CODES, OnCodes)
    ON_BN_CLICKED(IDC_HF_FONT_LEFT, OnFontLeft)
    ON_BN_CLICKED(IDC_HF_FONT_CENTRE, OnFontCentre)
    ON_BN_CLICKED(IDC_HF_FONT_RIGHT, OnFontRight)
    ON_COMMAND_RANGE(IDC_HF_SYSTEM_TIME, IDC_HF_FILE_TIME, OnTimeSource)
END_MESSAGE_MAP()

CCrystalPageHeadFoot::CCrystalPageHeadFoot(DWORD disableBit, DWORD separatorBit)
    : CCrystalPageSetupPage(IDD_PAGE_HEADFOOT), m_disableBit(disableBit), m_separatorBit(separatorBit)
{
}

BOOL CCrystalPageHeadFoot::OnInitDialog()
{
    // The code menus show the menu picture instead of a text.
    const struct
    {
        int id;
        int picture;
    } buttons[9] = {{IDC_HF_DEFAULTS, -1},
                    {IDC_HF_CODES_LEFT, CDialogButtons::kMenuPicture},
                    {IDC_HF_CODES_CENTRE, CDialogButtons::kMenuPicture},
                    {IDC_HF_CODES_RIGHT, CDialogButtons::kMenuPicture},
                    {IDC_HF_TIME_CODES, CDialogButtons::kMenuPicture},
                    {IDC_HF_DATE_CODES, CDialogButtons::kMenuPicture},
                    {IDC_HF_FONT_LEFT, -1},
                    {IDC_HF_FONT_CENTRE, -1},
                    {IDC_HF_FONT_RIGHT, -1}};
    for (int i = 0; i < 9; ++i)
        SetUpButton(m_buttons[i], this, buttons[i].id, buttons[i].picture);
    CCrystalPageSetupPage::OnInitDialog();
    CheckDlgButton(IDC_HF_DISABLE, (m_pInfo->m_settings.Options & m_disableBit) ? BST_CHECKED : BST_UNCHECKED);
    CheckDlgButton(IDC_HF_DISABLE_SEPARATOR, (m_pInfo->m_settings.Options & m_separatorBit) ? BST_CHECKED : BST_UNCHECKED);
    // The two formats are filled in here because DoDataExchange handles them only when saving.
    SetDlgItemText(IDC_HF_TIME_FORMAT, m_pInfo->m_timeFormat);
    SetDlgItemText(IDC_HF_DATE_FORMAT, m_pInfo->m_dateFormat);
    // The limit holds for each part alone. The three parts are later joined into one line, which
    // CopyLine cuts to its permitted length.
    for (int field : kPartFields)
        SendDlgItemMessage(field, EM_LIMITTEXT, kMaxHeaderFooterLine);
    m_shownLine = 0;
    CheckRadioButton(IDC_HF_LINE1, IDC_HF_LINE2, IDC_HF_LINE1);
    LoadShownLine();
    return TRUE;
}

BOOL CCrystalPageHeadFoot::OnSetActive()
{
    // The header and footer pages share the time option.
    const bool system = (m_pInfo->m_settings.Options & PrintSystemTime) != 0;
    // Set on every activation and not just at the start, because the other page may have changed
    // the shared bit in the meantime.
    CheckRadioButton(IDC_HF_SYSTEM_TIME, IDC_HF_FILE_TIME, system ? IDC_HF_SYSTEM_TIME : IDC_HF_FILE_TIME);
    return CCrystalPageSetupPage::OnSetActive();
}

void CCrystalPageHeadFoot::OnTimeSource(UINT id)
{
    // Written at once instead of at the data exchange, so the other page finds the new choice as
    // soon as it is activated.
    if (id == IDC_HF_SYSTEM_TIME)
        m_pInfo->m_settings.Options |= PrintSystemTime;
    else
        m_pInfo->m_settings.Options &= ~PrintSystemTime;
}

void CCrystalPageHeadFoot::DoDataExchange(CDataExchange* pDX)
{
    DDX_Option(pDX, IDC_HF_DISABLE, m_pInfo->m_settings.Options, m_disableBit);
    DDX_Option(pDX, IDC_HF_DISABLE_SEPARATOR, m_pInfo->m_settings.Options, m_separatorBit);
    if (pDX->m_bSaveAndValidate)
    {
        // Only the shown line has to be fetched from the fields; OnLine has already stored the
        // other one in m_line.
        StoreShownLine();
        GetDlgItemText(IDC_HF_TIME_FORMAT, m_pInfo->m_timeFormat);
        GetDlgItemText(IDC_HF_DATE_FORMAT, m_pInfo->m_dateFormat);
    }
}

void CCrystalPageHeadFoot::LoadShownLine()
{
    // The split runs even without a window, so m_parts matches the shown line before the fields
    // exist.
    m_parts = LoadLine(m_line[m_shownLine]);
    if (!m_hWnd)
        return;
    for (int i = 0; i < 3; ++i)
        SetDlgItemText(kPartFields[i], m_parts.text[i]);
}

void CCrystalPageHeadFoot::StoreShownLine()
{
    // Only the texts come from the fields. Fonts and colours are already in m_parts, where
    // ChoosePartFont put them, and StoreLine joins both. m_parts must have been loaded from the
    // same line, or the fonts of another line would be stored with it.
    if (m_hWnd)
        for (int i = 0; i < 3; ++i)
            GetDlgItemText(kPartFields[i], m_parts.text[i]);
    m_line[m_shownLine] = StoreLine(m_parts);
}

void CCrystalPageHeadFoot::OnLine(UINT id)
{
    const int line = id == IDC_HF_LINE2 ? 1 : 0;
    if (line == m_shownLine)
        return;
    // The old line must be stored before m_shownLine changes, or its text would end up in the slot
    // of the new one.
    StoreShownLine();
    CheckRadioButton(IDC_HF_LINE1, IDC_HF_LINE2, id);
    m_shownLine = line;
    LoadShownLine();
}

void CCrystalPageHeadFoot::OnDefaults()
{
    // Both lines are reset, including the hidden one. The fields are not stored first, since
    // LoadShownLine replaces what they show.
    ResetLines();
    LoadShownLine();
}

LPCWSTR CCrystalPageHeadFoot::CodeOfCommand(UINT id)
{
    switch (id)
    {
    case ID_PAGECODE_FILE_NAME: return L"&F";
    case ID_PAGECODE_FILE_PATH: return L"&H";
    case ID_PAGECODE_PAGE: return L"&P";
    case ID_PAGECODE_PAGES: return L"&N";
    case ID_PAGECODE_DATE: return L"&D";
    case ID_PAGECODE_TIME: return L"&T";
    case ID_TIMECODE_LOCALE: return L"%X";
    case ID_TIMECODE_AM_PM: return L"%p";
    case ID_TIMECODE_HOUR_12: return L"%H";
    case ID_TIMECODE_HOUR_24: return L"%I";
    case ID_TIMECODE_MINUTES: return L"%M";
    case ID_TIMECODE_SECONDS: return L"%S";
    case ID_TIMECODE_ZONE_SHORT: return L"%z";
    case ID_TIMECODE_ZONE_LONG: return L"%Z";
    case ID_TIMECODE_PERCENT: return L"%%";
    // Commands not listed above are looked up in the codes of the date dialog. ShowCodes inserts
    // nothing if the result is null.
    default: return CInsertDateDlg::CodeOfCommand(id);
    }
}

void CCrystalPageHeadFoot::OnCodes(UINT id)
{
    switch (id)
    {
    case IDC_HF_TIME_CODES: ShowCodes(1, id, IDC_HF_TIME_FORMAT); break;
    case IDC_HF_DATE_CODES: ShowCodes(2, id, IDC_HF_DATE_FORMAT); break;
    // The ids of the three code buttons must be consecutive and in the order of kPartFields, as
    // their distance from IDC_HF_CODES_LEFT is the index. The first argument is the position of
    // the popup in the menu resource.
    default: ShowCodes(0, id, kPartFields[id - IDC_HF_CODES_LEFT]); break;
    }
}

void CCrystalPageHeadFoot::ShowCodes(int popup, int button, int field)
{
    CLocMenu menu;
    if (!menu.LoadMenu(IDR_CODE_MENUS))
        return;
    CMenu* codes = menu.GetSubMenu(popup);
    if (!codes)
        return;
    RECT at;
    ::GetWindowRect(::GetDlgItem(m_hWnd, button), &at);
    // TPM_RETURNCMD makes the call return the chosen id instead of sending a command, so the code
    // can go to the field that belongs to the button. Zero means that nothing was chosen.
    const UINT command = static_cast<UINT>(
        codes->TrackPopupMenu(TPM_LEFTALIGN | TPM_TOPALIGN | TPM_RETURNCMD | TPM_NONOTIFY, at.right, at.top, this));
    if (LPCWSTR code = command ? CodeOfCommand(command) : nullptr)
    {
        // The code replaces the selection, or goes in at the caret if nothing is selected. TRUE
        // lets the user undo it, and the focus then returns to the field for further typing.
        SendDlgItemMessage(field, EM_REPLACESEL, TRUE, reinterpret_cast<LPARAM>(code));
        ::SetFocus(::GetDlgItem(m_hWnd, field));
    }
}

void CCrystalPageHeadFoot::OnFontLeft()
{
    // The change stays in m_parts until StoreShownLine joins it with the texts, so it is kept when
    // the user switches lines.
    ChoosePartFont(m_parts.part[0], this);
}

void CCrystalPageHeadFoot::OnFontCentre()
{
    ChoosePartFont(m_parts.part[1], this);
}

void CCrystalPageHeadFoot::OnFontRight()
{
    ChoosePartFont(m_parts.part[2], this);
}

CCrystalPageHeader::CCrystalPageHeader() : CCrystalPageHeadFoot(PrintNoHeader, PrintNoHeaderLine) {}

void CCrystalPageHeader::ResetLines()
{
    m_line[0] = PrintSettings::HeaderLine1.strDefault;
    m_line[1] = PrintSettings::HeaderLine2.strDefault;
}

CCrystalPageFooter::CCrystalPageFooter() : CCrystalPageHeadFoot(PrintNoFooter, PrintNoFooterLine)
{
    // Header and footer share one dialog template, so the footer brings its own texts in one
    // |-separated string: field 0 is the title, 1 and 2 label the check boxes.
    m_strCaption = Field(CString(MAKEINTRESOURCEW(IDS_PAGE_FOOTER_TEXTS)), 0);
    m_psp.pszTitle = m_strCaption;
    m_psp.dwFlags |= PSP_USETITLE;
}

void CCrystalPageFooter::ResetLines()
{
    m_line[0] = PrintSettings::FooterLine1.strDefault;
    m_line[1] = PrintSettings::FooterLine2.strDefault;
}

BOOL CCrystalPageFooter::Localize()
{
    CCrystalPageHeadFoot::Localize();
    const CString texts(MAKEINTRESOURCEW(IDS_PAGE_FOOTER_TEXTS));
    m_strCaption = Field(texts, 0);
    // pszTitle points into the buffer of m_strCaption, which the assignment above may have
    // replaced, so the pointer must be set again each time.
    m_psp.pszTitle = m_strCaption;
    // The page may be localized before its window exists; the title can be set then, but the check
    // boxes cannot.
    if (m_hWnd)
    {
        SetDlgItemText(IDC_HF_DISABLE, Field(texts, 1));
        SetDlgItemText(IDC_HF_DISABLE_SEPARATOR, Field(texts, 2));
    }
    return TRUE;
}

BOOL ChoosePartFont(HeaderFooterPart& part, CWnd* owner)
{
    LOGFONTW font{};
    lstrcpynW(font.lfFaceName, part.face, LF_FACESIZE);
    CClientDC screen(nullptr);
    // part.size is in tenths of a point, each worth 2 twips. A size of 120 is 12 points or 240
    // twips, which is 16 pixels at 96 dpi.
    font.lfHeight = -TwipsToDevice(screen, 2 * part.size);
    font.lfWeight = part.bold ? FW_BOLD : FW_NORMAL;
    font.lfItalic = part.italic;
    font.lfUnderline = part.underline;
    font.lfStrikeOut = part.strikeOut;
    CFontDialog dialog(&font, CF_EFFECTS | CF_INITTOLOGFONTSTRUCT | CF_SCREENFONTS, nullptr, owner);
    dialog.m_cf.rgbColors = part.colour;
    // Nothing has been written to part so far, so cancelling keeps the old font and colour.
    if (dialog.DoModal() != IDOK)
        return FALSE;
    LOGFONTW chosen{};
    dialog.GetCurrentFont(&chosen);
    lstrcpynW(part.face, chosen.lfFaceName, 32);
    // GetSize gives tenths of a point, the unit of part.size, so the size needs no conversion back
    // from pixels.
    part.size = dialog.GetSize();
    part.bold = chosen.lfWeight == FW_BOLD;
    part.italic = chosen.lfItalic != 0;
    part.strikeOut = chosen.lfStrikeOut != 0;
    part.underline = chosen.lfUnderline != 0;
    part.colour = dialog.GetColor();
    return TRUE;
}

// --- the sheet

BEGIN_MESSAGE_MAP(CCrystalPageSetup, CLocPropertySheet)
    ON_COMMAND(kPageSetupHelpCommand, OnHelp)
    ON_MESSAGE(WM_HELP, OnHelpKey)
END_MESSAGE_MAP()

CCrystalPageSetup::CCrystalPageSetup(CCrystalPageInfo& owner, CWnd* parent)
    : CLocPropertySheet(IDS_PAGE_SETUP, parent), m_owner(owner), m_info(std::make_unique<CCrystalPageInfo>(nullptr, nullptr))
{
    m_psh.dwFlags |= PSH_NOAPPLYNOW;
    m_psh.dwFlags &= ~PSH_HASHELP;
    // The pages work on this copy, made without a view or source of its own, so leaving the sheet
    // by Cancel needs no undoing.
    m_info->CopyFrom(owner);
    m_printer.CopyFrom(owner.m_printer);
    for (CCrystalPageSetupPage* page :
         std::initializer_list<CCrystalPageSetupPage*>{&m_layout, &m_contents, &m_header, &m_footer})
    {
        // These are plain pointers into the sheet, which owns the copies as well as the pages.
        // They are set before AddPage, as the pages use m_pInfo without testing it.
        page->m_pInfo = m_info.get();
        page->m_pPrinter = &m_printer;
        page->m_pSheet = this;
        page->m_psp.dwFlags &= ~PSP_HASHELP;
    }
    m_layout.m_bDefaultPrinter = owner.m_bDefaultPrinter;
    // The pages edit the lines as strings of their own, so they are seeded here and do not follow
    // later changes to m_info.
    m_header.m_line[0] = owner.m_settings.HeaderLine1;
    m_header.m_line[1] = owner.m_settings.HeaderLine2;
    m_footer.m_line[0] = owner.m_settings.FooterLine1;
    m_footer.m_line[1] = owner.m_settings.FooterLine2;
    AddPage(&m_layout);
    AddPage(&m_contents);
    AddPage(&m_header);
    AddPage(&m_footer);
}

CCrystalPageSetup::~CCrystalPageSetup() = default;

void CCrystalPageSetup::TakeLines(SPrintSettings& settings) const
{
    // Reads the stored lines, not the edit fields. A page that was never opened still holds the
    // owner's lines, so they pass through, cut only if too long.
    CopyLine(settings.HeaderLine1, m_header.m_line[0]);
    CopyLine(settings.HeaderLine2, m_header.m_line[1]);
    CopyLine(settings.FooterLine1, m_footer.m_line[0]);
    CopyLine(settings.FooterLine2, m_footer.m_line[1]);
}

BOOL CCrystalPageSetup::OnInitDialog()
{
    // The base class runs first, and each button is then taken over only if it exists in the sheet
    // and has not been subclassed already.
    const BOOL result = CLocPropertySheet::OnInitDialog();
    for (auto [button, id, picture] : {std::tuple<CXButton*, int, int>{&m_okButton, IDOK, CDialogButtons::kOkPicture},
                                       {&m_cancelButton, IDCANCEL, CDialogButtons::kCancelPicture}})
        if (!button->m_hWnd && ::GetDlgItem(m_hWnd, id) && button->SubclassDlgItem(id, this))
            button->SetIconByIndex(picture);
    return result;
}

void CCrystalPageSetup::OnHelp()
{
    // The sheet has no help topic of its own. The active page answers the message in OnCommandHelp
    // with its own context, and without a page window nothing happens.
    if (CPropertyPage* page = CPropertySheet::GetActivePage(); page && page->m_hWnd)
        page->SendMessage(kCommandHelpMessage);
}

LRESULT CCrystalPageSetup::OnHelpKey(WPARAM, LPARAM)
{
    // F1 anywhere in the sheet is its Help command.
    SendMessage(WM_COMMAND, kPageSetupHelpCommand);
    return TRUE;
}
