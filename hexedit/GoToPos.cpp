/*
 * Runs a dialog that turns a typed number and an origin into an offset. DoDataExchange fills the
 * controls from the members and, on the way back, parses them and computes m_nResult through
 * GoToPosResult. m_bHex tells which base the visible field and the two labels are written in, so
 * the button handlers change it together with those texts. The labels are parsed again when the
 * dialog is read, which is why their base must match.
 */
#include "hexedit/GoToPos.h"

#include "framework/dialogs/DataExchange.h"
#include "framework/win/WndMsgMap.h"
#include "res/HexEditRes.h"
#include "res/resource.h"

#include <algorithm>
#include <cwctype>

IMPLEMENT_DYNAMIC(CGoToPos, CLocDialog)

BEGIN_MESSAGE_MAP(CGoToPos, CLocDialog)
    ON_BN_CLICKED(IDC_GOTOPOS_DECIMAL, OnDecimal)
    ON_BN_CLICKED(IDC_GOTOPOS_HEX, OnHexadecimal)
END_MESSAGE_MAP()

UINT GoToPosResult(UINT value, UINT current, UINT total, int origin)
{
    switch (origin)
    {
    case GoToFromCurrent:
        // Added in 64 bits: 0xFFFFFFF0 + 0x20 would wrap to 0x10 in 32 bits and pass the limit.
        return static_cast<UINT>(std::min<ULONGLONG>(static_cast<ULONGLONG>(current) + value, total));
    case GoToBackFromCurrent:
        return value > current ? 0 : current - value;
    case GoToBackFromEnd:
        return value > total ? 0 : total - value;
    default:
        // A value from the beginning is returned as typed, not limited to total.
        return value;
    }
}

UINT ParseGoToValue(const CString& text, BOOL hex)
{
    const ULONGLONG base = hex ? 16 : 10;
    ULONGLONG value = 0;
    int i = 0;
    while (i < text.GetLength() && std::iswspace(text[i]))
        ++i;
    for (; i < text.GetLength(); ++i)
    {
        const wchar_t ch = text[i];
        int digit = -1;
        if (ch >= L'0' && ch <= L'9')
            digit = ch - L'0';
        else if (hex && ch >= L'a' && ch <= L'f')
            digit = ch - L'a' + 10;
        else if (hex && ch >= L'A' && ch <= L'F')
            digit = ch - L'A' + 10;
        // The first character that is no digit of the base ends the number: "12x4" gives 12, and
        // "1F" read as decimal gives 1.
        if (digit < 0)
            break;
        // The cap after every digit keeps a long text from overflowing 64 bits. It sits one above
        // the largest UINT, and later digits cannot bring it below that, so the result stays
        // 0xFFFFFFFF.
        value = std::min<ULONGLONG>(value * base + static_cast<ULONGLONG>(digit), 0x100000000ull);
    }
    return static_cast<UINT>(std::min<ULONGLONG>(value, 0xFFFFFFFFull));
}

CString FormatGoToValue(UINT value, BOOL hex, BOOL padded)
{
    CString text;
    text.Format(hex ? (padded ? L"%08X" : L"%X") : L"%u", value);
    return text;
}

CGoToPos::CGoToPos(CWnd* pParent) : CLocDialog(IDD_GOTO_OFFSET, pParent) {}

BOOL CGoToPos::OnInitDialog()
{
    const BOOL result = CLocDialog::OnInitDialog();
    // The mask is set before the value, which is padded to fill all eight places.
    m_hexEdit.SetEditMask(L"HHHHHHHH", L"________");
    if (m_bHex)
        m_hexEdit.SetInputData(FormatGoToValue(m_nValue, TRUE, TRUE));
    m_buttons.SetIcons();
    return result;
}

void CGoToPos::DoDataExchange(CDataExchange* pDX)
{
    CLocDialog::DoDataExchange(pDX);
    DDX_Control(pDX, IDC_GOTOPOS_HEX_VALUE, m_hexEdit);
    m_buttons.Exchange(pDX);
    if (!pDX->m_bSaveAndValidate)
    {
        CheckRadioButton(IDC_GOTOPOS_DECIMAL, IDC_GOTOPOS_HEX, m_bHex ? IDC_GOTOPOS_HEX : IDC_GOTOPOS_DECIMAL);
        if (m_bHex)
            m_hexEdit.SetInputData(FormatGoToValue(m_nValue, TRUE, TRUE));
        else
            SetDlgItemText(IDC_GOTOPOS_DEC_VALUE, FormatGoToValue(m_nValue, FALSE));
        SetDlgItemText(IDC_GOTOPOS_CURRENT, FormatGoToValue(m_nCurrent, m_bHex));
        SetDlgItemText(IDC_GOTOPOS_TOTAL, FormatGoToValue(m_nTotal, m_bHex));
        // The four origin buttons need consecutive ids in GoToOrigin order; the loop that reads
        // them back relies on the same order. The clamp keeps a stray m_nOrigin on one of them.
        CheckRadioButton(IDC_GOTOPOS_BEGINNING, IDC_GOTOPOS_END_BACK,
                         IDC_GOTOPOS_BEGINNING + std::clamp(m_nOrigin, 0, 3));
        ShowBase();
        return;
    }
    // Read first, since the base decides which field holds the value and how all three numbers are
    // parsed.
    m_bHex = IsDlgButtonChecked(IDC_GOTOPOS_HEX) == BST_CHECKED;
    CString text;
    if (m_bHex)
        text = m_hexEdit.GetInputData();
    else
        GetDlgItemText(IDC_GOTOPOS_DEC_VALUE, text);
    m_nValue = ParseGoToValue(text, m_bHex);
    GetDlgItemText(IDC_GOTOPOS_CURRENT, text);
    m_nCurrent = ParseGoToValue(text, m_bHex);
    GetDlgItemText(IDC_GOTOPOS_TOTAL, text);
    m_nTotal = ParseGoToValue(text, m_bHex);
    m_nOrigin = GoToFromBeginning;
    for (int origin = GoToFromBeginning; origin <= GoToBackFromEnd; ++origin)
        if (IsDlgButtonChecked(IDC_GOTOPOS_BEGINNING + origin) == BST_CHECKED)
            m_nOrigin = origin;
    m_nResult = GoToPosResult(m_nValue, m_nCurrent, m_nTotal, m_nOrigin);
}

void CGoToPos::ShowBase()
{
    ::ShowWindow(::GetDlgItem(m_hWnd, IDC_GOTOPOS_DEC_VALUE), m_bHex ? SW_HIDE : SW_SHOW);
    ::ShowWindow(::GetDlgItem(m_hWnd, IDC_GOTOPOS_HEX_VALUE), m_bHex ? SW_SHOW : SW_HIDE);
}

// Reads each label in the base being left, so it must run just once per change: 255 becomes "FF",
// but "FF" read as decimal again would give 0.
void CGoToPos::ConvertLabels(BOOL toHex)
{
    for (int id : {IDC_GOTOPOS_CURRENT, IDC_GOTOPOS_TOTAL})
    {
        CString text;
        GetDlgItemText(id, text);
        SetDlgItemText(id, FormatGoToValue(ParseGoToValue(text, !toHex), toHex));
    }
}

void CGoToPos::OnDecimal()
{
    // A click on the base already shown must stop here, or the hidden field's old value would
    // replace the typed one.
    if (!m_bHex)
        return;
    m_bHex = FALSE;
    SetDlgItemText(IDC_GOTOPOS_DEC_VALUE, FormatGoToValue(ParseGoToValue(m_hexEdit.GetInputData(), TRUE), FALSE));
    ConvertLabels(FALSE);
    ShowBase();
}

void CGoToPos::OnHexadecimal()
{
    if (m_bHex)
        return;
    m_bHex = TRUE;
    CString text;
    GetDlgItemText(IDC_GOTOPOS_DEC_VALUE, text);
    m_hexEdit.SetInputData(FormatGoToValue(ParseGoToValue(text, FALSE), TRUE, TRUE));
    ConvertLabels(TRUE);
    ShowBase();
}
