/*
 * Lets the user build a date format and shows a live sample of it. Typing, picking a list entry
 * and appending a code from the menu each end in RefreshSample, which also decides whether OK is
 * enabled. These paths differ in where the format comes from: the edit, the selected list entry,
 * or the edit plus a code. The history is loaded at initialisation and saved by the OK handler.
 */
#include "editor/dialogs/InsertDateDlg.h"

#include "core/LocDDX.h"
#include "core/LocMenu.h"
#include "core/TimeCodes.h"
#include "framework/dialogs/DataExchange.h"
#include "framework/base/Time.h"
#include "res/resource.h"

IMPLEMENT_DYNAMIC(CInsertDateDlg, CLocDialog)

BEGIN_MESSAGE_MAP(CInsertDateDlg, CLocDialog)
    ON_CBN_EDITCHANGE(IDC_DATE_FORMAT, OnFormatEdited)
    ON_CBN_SELCHANGE(IDC_DATE_FORMAT, OnFormatSelected)
    ON_BN_CLICKED(IDC_DATE_CODES, OnCodesMenu)
END_MESSAGE_MAP()

namespace
{
const wchar_t kHistorySection[] = L"CustomizedDateHistory";
const wchar_t kHistoryPrefix[] = L"CustomizedDate";
// GetSubMenu counts from 0, so this is the third popup of the code menu resource; reordering its
// popups means changing this number.
const int kCodesPopup = 2;
}

CInsertDateDlg::CInsertDateDlg(CWnd* pParent) : CLocDialog(IDD_INSERT_DATE, pParent), m_comboFormat(FALSE) {}

LPCWSTR CInsertDateDlg::CodeOfCommand(UINT nCommand)
{
    static const struct
    {
        UINT command;
        LPCWSTR code;
    } kCodes[] = {
        {ID_DATECODE_LOCALE_DATE, L"%x"},       {ID_DATECODE_LOCALE_LONG_DATE, L"%D"},
        {ID_DATECODE_DAY, L"%d"},               {ID_DATECODE_MONTH, L"%m"},
        {ID_DATECODE_MONTH_SHORT, L"%b"},       {ID_DATECODE_MONTH_LONG, L"%B"},
        {ID_DATECODE_YEAR_SHORT, L"%y"},        {ID_DATECODE_YEAR, L"%Y"},
        {ID_DATECODE_WEEKDAY_SHORT, L"%a"},     {ID_DATECODE_WEEKDAY_LONG, L"%A"},
        {ID_DATECODE_WEEKDAY_NUMBER, L"%w"},    {ID_DATECODE_WEEK_OF_YEAR, L"%W"},
        {ID_DATECODE_DAY_OF_YEAR, L"%j"},       {ID_DATECODE_PERCENT, L"%%"},
    };
    for (const auto& entry : kCodes)
        if (entry.command == nCommand)
            return entry.code;
    return nullptr;
}

void CInsertDateDlg::DoDataExchange(CDataExchange* pDX)
{
    CLocDialog::DoDataExchange(pDX);
    // One control ID serves two exchanges: this one binds the combo object, which LoadHistory
    // needs later, and the next moves its text.
    DDX_Control(pDX, IDC_DATE_FORMAT, m_comboFormat);
    LocDDX_TextString(pDX, IDC_DATE_FORMAT, m_strFormat);
    m_buttons.Exchange(pDX);
    DDX_Control(pDX, IDC_DATE_CODES, m_btnCodes);
}

BOOL CInsertDateDlg::OnInitDialog()
{
    CLocDialog::OnInitDialog();
    m_buttons.SetIcons();
    m_btnCodes.SetIconByIndex(CDialogButtons::kMenuPicture);
    // The last format used wins over a preset one; without history the preset stays.
    m_comboFormat.LoadHistory(kHistorySection, kHistoryPrefix, TRUE, nullptr);
    // The format is read from the control, not from m_strFormat, because loading the history may
    // have replaced the text since the exchange.
    CString format;
    GetDlgItemText(IDC_DATE_FORMAT, format);
    RefreshSample(format);
    return TRUE;
}

// An empty format disables OK and clears the sample without calling the formatter.
void CInsertDateDlg::RefreshSample(const CString& format)
{
    ::EnableWindow(::GetDlgItem(m_hWnd, IDOK), !format.IsEmpty());
    SetDlgItemText(IDC_DATE_SAMPLE, format.IsEmpty() ? CString() : FormatTimeCodes(CTime::GetCurrentTime(), format));
}

void CInsertDateDlg::OnFormatEdited()
{
    CString format;
    GetDlgItemText(IDC_DATE_FORMAT, format);
    RefreshSample(format);
}

void CInsertDateDlg::OnFormatSelected()
{
    // While the selection changes the edit still shows the old text: read the entry.
    HWND combo = ::GetDlgItem(m_hWnd, IDC_DATE_FORMAT);
    // With no selection or an empty entry the format stays empty, so the refresh below disables
    // OK.
    const LRESULT index = ::SendMessageW(combo, CB_GETCURSEL, 0, 0);
    CString format;
    if (index != CB_ERR)
    {
        const int length = static_cast<int>(::SendMessageW(combo, CB_GETLBTEXTLEN, index, 0));
        if (length > 0)
        {
            ::SendMessageW(combo, CB_GETLBTEXT, index, reinterpret_cast<LPARAM>(format.GetBufferSetLength(length + 1)));
            format.ReleaseBuffer();
        }
    }
    RefreshSample(format);
}

void CInsertDateDlg::AppendCode(UINT nCommand)
{
    LPCWSTR code = CodeOfCommand(nCommand);
    if (!code)
        return;
    CString format;
    GetDlgItemText(IDC_DATE_FORMAT, format);
    // The code goes to the end of the text, not to the caret: "%d/" with the month command becomes
    // "%d/%m".
    format += code;
    SetDlgItemText(IDC_DATE_FORMAT, format);
    // Refreshing here avoids relying on an edit notification for text that the program itself has
    // set.
    RefreshSample(format);
}

void CInsertDateDlg::OnCodesMenu()
{
    CLocMenu menu;
    if (!menu.LoadMenu(IDR_CODE_MENUS))
        return;
    CMenu* popup = menu.GetSubMenu(kCodesPopup);
    if (!popup)
        return;
    RECT button;
    ::GetWindowRect(::GetDlgItem(m_hWnd, IDC_DATE_CODES), &button);
    // TPM_RETURNCMD hands back the chosen command instead of sending it to the dialog. A dismissed
    // menu gives 0, which has no code, so AppendCode changes nothing.
    const UINT command = static_cast<UINT>(
        popup->TrackPopupMenu(TPM_LEFTALIGN | TPM_TOPALIGN | TPM_RETURNCMD | TPM_NONOTIFY, button.right, button.top, this));
    AppendCode(command);
}

void CInsertDateDlg::OnOK()
{
    // The history is saved before the base handler gets to close the dialog.
    m_comboFormat.SaveHistory(TRUE);
    CLocDialog::OnOK();
}
