/*
 * Moves values between a dialog's controls and variables, in the direction held by the exchange
 * object, and checks what was read. The DDX_ functions find their control through PrepareCtrl or
 * PrepareEditCtrl, which remember it in the CDataExchange. The DDV_ functions take no control id
 * and rely on that memory, so a check must directly follow the DDX_ call of its value. Integer
 * text passes through 64-bit templates and AfxParseInt or AfxParseUInt. A refused value shows a
 * prompt, then Fail moves the focus and throws, which ends the exchange at the first bad value;
 * variables read before it keep their new values.
 */
#include "framework/dialogs/DataExchange.h"

#include "framework/controls/Controls.h"
#include "framework/res/FrameworkRes.h"

#include <cerrno>
#include <climits>
#include <cwchar>
#include <cwctype>
#include <type_traits>

HWND CDataExchange::PrepareCtrl(int nIDC)
{
    HWND hWnd = ::GetDlgItem(m_pDlgWnd->m_hWnd, nIDC);
    if (!hWnd)
        AfxThrowInvalidArgException();
    m_idLastControl = hWnd;
    // Cleared here so that a button or list after an edit control does not inherit its flag;
    // PrepareEditCtrl sets it again after this call.
    m_bEditLastControl = FALSE;
    return hWnd;
}

HWND CDataExchange::PrepareEditCtrl(int nIDC)
{
    HWND hWnd = PrepareCtrl(nIDC);
    m_bEditLastControl = TRUE;
    return hWnd;
}

void CDataExchange::Fail()
{
    // Only a read sends the user back to a control; while filling, the exception alone is raised.
    if (m_bSaveAndValidate && m_idLastControl)
    {
        ::SendMessageW(m_pDlgWnd->m_hWnd, WM_NEXTDLGCTL, reinterpret_cast<WPARAM>(m_idLastControl), TRUE);
        // Selecting the whole text lets the next keystroke replace the refused entry.
        if (m_bEditLastControl)
            ::SendMessageW(m_idLastControl, EM_SETSEL, 0, -1);
    }
    AfxThrowUserException();
}

namespace
{
CString ControlText(HWND hWnd)
{
    return CWnd::FromHandle(hWnd)->GetWindowText();
}

const wchar_t* SkipBlanks(const wchar_t* p)
{
    while (*p && std::iswspace(*p))
        p++;
    return p;
}

bool OnlyBlanksLeft(const wchar_t* p)
{
    return *SkipBlanks(p) == 0;
}

// The prompt comes before Fail, because Fail throws and because the focus it sets has to outlast
// the message box. Callers rely on this not returning: the assignment after a failed parse is
// never reached.
[[noreturn]] void FailWith(CDataExchange* pDX, UINT nIDPrompt)
{
    AfxMessageBox(nIDPrompt, MB_ICONEXCLAMATION);
    pDX->Fail();
}

// Shared by the signed DDX_Text overloads, which pass the limits of their own type. Text is parsed
// into a local first, so a refused entry leaves the variable as it was.
template <typename T>
void ExchangeSigned(CDataExchange* pDX, int nIDC, T& value, long long minVal, long long maxVal)
{
    HWND hWnd = pDX->PrepareEditCtrl(nIDC);
    if (pDX->m_bSaveAndValidate)
    {
        long long parsed = 0;
        if (!AfxParseInt(ControlText(hWnd), minVal, maxVal, parsed))
            FailWith(pDX, AFX_IDP_PARSE_INT);
        // The narrowing loses nothing, since the parser has already held the number within the
        // limits of T: "32768" for a short is refused before this line.
        value = static_cast<T>(parsed);
    }
    else
    {
        CString text;
        // The cast matches the argument to the 64-bit format; a plain int or short would not have
        // the size that %I64d reads.
        text.Format(L"%I64d", static_cast<long long>(value));
        ::SetWindowTextW(hWnd, text);
    }
}

// The unsigned counterpart of ExchangeSigned. The prompt is a parameter because a BYTE has its
// own: "256" is refused with AFX_IDP_PARSE_BYTE, while the wider types use AFX_IDP_PARSE_UINT.
template <typename T>
void ExchangeUnsigned(CDataExchange* pDX, int nIDC, T& value, unsigned long long maxVal, UINT nIDPrompt)
{
    HWND hWnd = pDX->PrepareEditCtrl(nIDC);
    if (pDX->m_bSaveAndValidate)
    {
        unsigned long long parsed = 0;
        if (!AfxParseUInt(ControlText(hWnd), maxVal, parsed))
            FailWith(pDX, nIDPrompt);
        value = static_cast<T>(parsed);
    }
    else
    {
        CString text;
        text.Format(L"%I64u", static_cast<unsigned long long>(value));
        ::SetWindowTextW(hWnd, text);
    }
}

// Refuses a value outside [minVal, maxVal] with the range prompt; format prints one bound
// (as a 64-bit number of T's signedness).
template <typename T>
void CheckRange(CDataExchange* pDX, T value, T minVal, T maxVal, const wchar_t* format)
{
    // Filling the dialog is not checked, so an out-of-range initial value is still displayed. On a
    // read the DDX_ call has already stored the value, so the variable keeps it even when this
    // check refuses it.
    if (!pDX->m_bSaveAndValidate || (value >= minVal && value <= maxVal))
        return;
    using Wide = typename std::conditional<std::is_signed<T>::value, long long, unsigned long long>::type;
    CString lo, hi, prompt;
    lo.Format(format, static_cast<Wide>(minVal));
    hi.Format(format, static_cast<Wide>(maxVal));
    prompt.FormatMessage(AFX_IDP_PARSE_INT_RANGE, lo.GetString(), hi.GetString());
    AfxMessageBox(prompt, MB_ICONEXCLAMATION, AFX_IDP_PARSE_INT_RANGE);
    pDX->Fail();
}
}

// Skips blanks, takes one optional sign, collects the digits as an unsigned magnitude and applies
// the sign last. For example "  -12 " gives magnitude 12 and result -12. The output is written
// only on success.
bool AfxParseInt(const wchar_t* text, long long minVal, long long maxVal, long long& value)
{
    const wchar_t* p = SkipBlanks(text);
    bool negative = false;
    if (*p == L'-' || *p == L'+')
        negative = *p++ == L'-';
    // Refuses empty text, a lone sign and a blank after the sign, as in "- 5".
    if (!std::iswdigit(*p))
        return false;
    unsigned long long magnitude = 0;
    for (; *p >= L'0' && *p <= L'9'; p++)
    {
        magnitude = magnitude * 10 + static_cast<unsigned>(*p - L'0');
        if (magnitude > static_cast<unsigned long long>(LLONG_MAX) + 1)
            return false;
    }
    // Anything but blanks after the digits refuses the text, so "12a" and "1.5" fail. A digit from
    // another script passes iswdigit but stops the loop above, and is refused here too.
    if (!OnlyBlanksLeft(p))
        return false;
    long long result;
    // The magnitude of LLONG_MIN is one more than LLONG_MAX, so it cannot be converted and then
    // negated; it is mapped directly.
    if (negative)
        result = magnitude == static_cast<unsigned long long>(LLONG_MAX) + 1 ? LLONG_MIN : -static_cast<long long>(magnitude);
    else
    {
        if (magnitude > static_cast<unsigned long long>(LLONG_MAX))
            return false;
        result = static_cast<long long>(magnitude);
    }
    if (result < minVal || result > maxVal)
        return false;
    value = result;
    return true;
}

// Accepts a plus sign but no minus, so "-1" stops at the digit test instead of wrapping to a large
// number. The output is written only on success.
bool AfxParseUInt(const wchar_t* text, unsigned long long maxVal, unsigned long long& value)
{
    const wchar_t* p = SkipBlanks(text);
    if (*p == L'+')
        p++;
    if (!std::iswdigit(*p))
        return false;
    unsigned long long result = 0;
    for (; *p >= L'0' && *p <= L'9'; p++)
    {
        unsigned digit = static_cast<unsigned>(*p - L'0');
        // Tests before multiplying, so the result cannot wrap. With 1844674407370955161 collected,
        // a further 5 gives exactly ULLONG_MAX and passes; a further 6 lowers the bound to
        // 1844674407370955160 and is refused.
        if (result > (ULLONG_MAX - digit) / 10)
            return false;
        result = result * 10 + digit;
    }
    if (!OnlyBlanksLeft(p) || result > maxVal)
        return false;
    value = result;
    return true;
}

void DDX_Text(CDataExchange* pDX, int nIDC, int& value) { ExchangeSigned(pDX, nIDC, value, INT_MIN, INT_MAX); }
void DDX_Text(CDataExchange* pDX, int nIDC, long& value) { ExchangeSigned(pDX, nIDC, value, LONG_MIN, LONG_MAX); }
void DDX_Text(CDataExchange* pDX, int nIDC, short& value) { ExchangeSigned(pDX, nIDC, value, SHRT_MIN, SHRT_MAX); }
void DDX_Text(CDataExchange* pDX, int nIDC, UINT& value) { ExchangeUnsigned(pDX, nIDC, value, UINT_MAX, AFX_IDP_PARSE_UINT); }
void DDX_Text(CDataExchange* pDX, int nIDC, DWORD& value) { ExchangeUnsigned(pDX, nIDC, value, 0xFFFFFFFFu, AFX_IDP_PARSE_UINT); }
void DDX_Text(CDataExchange* pDX, int nIDC, BYTE& value) { ExchangeUnsigned(pDX, nIDC, value, 255, AFX_IDP_PARSE_BYTE); }

void DDX_Text(CDataExchange* pDX, int nIDC, double& value)
{
    HWND hWnd = pDX->PrepareEditCtrl(nIDC);
    if (pDX->m_bSaveAndValidate)
    {
        // The named copy must outlive the parsing, as start and end point into its buffer.
        CString text = ControlText(hWnd);
        const wchar_t* start = SkipBlanks(text);
        wchar_t* end = nullptr;
        // wcstod sets errno on a range error but does not clear it on success, so an old ERANGE
        // would refuse a good number.
        errno = 0;
        double parsed = std::wcstod(start, &end);
        // Refuses three cases: no number at all, a number too large for a double such as "1e999",
        // and text left over as in "1.5x".
        if (end == start || errno == ERANGE || !OnlyBlanksLeft(end))
            FailWith(pDX, AFX_IDP_PARSE_REAL);
        value = parsed;
    }
    else
    {
        CString text;
        // Fifteen significant digits show 0.1 as "0.1" without binary noise. A value needing more
        // digits is rounded, so filling and then reading can change it slightly.
        text.Format(L"%.*g", 15, value);
        ::SetWindowTextW(hWnd, text);
    }
}

void DDX_Text(CDataExchange* pDX, int nIDC, CString& value)
{
    HWND hWnd = pDX->PrepareEditCtrl(nIDC);
    if (pDX->m_bSaveAndValidate)
        value = ControlText(hWnd);
    else
        ::SetWindowTextW(hWnd, value);
}

// Values are the button states 0 (unchecked), 1 (checked) and 2 (indeterminate); any other value
// is shown as unchecked.
void DDX_Check(CDataExchange* pDX, int nIDC, int& value)
{
    HWND hWnd = pDX->PrepareCtrl(nIDC);
    if (pDX->m_bSaveAndValidate)
        value = static_cast<int>(::SendMessageW(hWnd, BM_GETCHECK, 0, 0));
    else
        ::SendMessageW(hWnd, BM_SETCHECK, value < 0 || value > 2 ? 0 : value, 0);
}

// Walks the sibling windows in z-order, which for a dialog template is the order of its controls.
// Reading starts from -1, which remains if no button is checked. Filling sets or clears each radio
// button of the group, so -1 clears them all.
void DDX_Radio(CDataExchange* pDX, int nIDC, int& value)
{
    HWND hWnd = pDX->PrepareCtrl(nIDC);
    if (pDX->m_bSaveAndValidate)
        value = -1;
    // The group runs from the first button to the next control with WS_GROUP.
    int index = 0;
    for (HWND h = hWnd; h; h = ::GetWindow(h, GW_HWNDNEXT))
    {
        // The first button is exempt because it normally carries WS_GROUP itself.
        if (h != hWnd && (::GetWindowLongPtrW(h, GWL_STYLE) & WS_GROUP))
            break;
        // Other controls within the group are passed over without being counted: radio, label,
        // radio gives the buttons indexes 0 and 1.
        if (!(::SendMessageW(h, WM_GETDLGCODE, 0, 0) & DLGC_RADIOBUTTON))
            continue;
        if (pDX->m_bSaveAndValidate)
        {
            if (::SendMessageW(h, BM_GETCHECK, 0, 0) == BST_CHECKED)
                value = index;
        }
        else
            ::SendMessageW(h, BM_SETCHECK, index == value ? BST_CHECKED : BST_UNCHECKED, 0);
        index++;
    }
}

// No selection reads as -1 (CB_ERR), and writing -1 clears the selection, so the value survives
// both directions.
void DDX_CBIndex(CDataExchange* pDX, int nIDC, int& index)
{
    HWND hWnd = pDX->PrepareCtrl(nIDC);
    if (pDX->m_bSaveAndValidate)
        index = static_cast<int>(::SendMessageW(hWnd, CB_GETCURSEL, 0, 0));
    else
        ::SendMessageW(hWnd, CB_SETCURSEL, index, 0);
}

void DDX_LBIndex(CDataExchange* pDX, int nIDC, int& index)
{
    HWND hWnd = pDX->PrepareCtrl(nIDC);
    if (pDX->m_bSaveAndValidate)
        index = static_cast<int>(::SendMessageW(hWnd, LB_GETCURSEL, 0, 0));
    else
        ::SendMessageW(hWnd, LB_SETCURSEL, index, 0);
}

namespace
{
// The two messages are passed in so that combo boxes and list boxes can share this helper.
CString ListText(HWND hWnd, UINT lenMsg, UINT textMsg, int index)
{
    CString text;
    ReadItemText(hWnd, lenMsg, textMsg, index, text);
    return text;
}

void ExchangeComboString(CDataExchange* pDX, int nIDC, CString& value, UINT findMsg)
{
    HWND hWnd = pDX->PrepareEditCtrl(nIDC);
    // The low two bits of the style hold the combo box type; CBS_DROPDOWNLIST has both set, so the
    // type is compared as a whole rather than tested as a flag.
    DWORD type = static_cast<DWORD>(::GetWindowLongPtrW(hWnd, GWL_STYLE)) & 3;
    if (pDX->m_bSaveAndValidate)
    {
        // A drop-down list has no edit field, so its value comes from the selected entry, empty if
        // there is none. The other types may hold typed text that is not in the list.
        if (type == CBS_DROPDOWNLIST)
        {
            int sel = static_cast<int>(::SendMessageW(hWnd, CB_GETCURSEL, 0, 0));
            value = sel >= 0 ? ListText(hWnd, CB_GETLBTEXTLEN, CB_GETLBTEXT, sel) : CString();
        }
        else
            value = ControlText(hWnd);
        return;
    }
    // A start index of -1 searches the whole list from the top.
    int found = static_cast<int>(::SendMessageW(hWnd, findMsg, static_cast<WPARAM>(-1), reinterpret_cast<LPARAM>(value.GetString())));
    if (found >= 0)
        ::SendMessageW(hWnd, CB_SETCURSEL, found, 0);
    else if (type != CBS_DROPDOWNLIST)
        ::SetWindowTextW(hWnd, value);
    else
        ::SendMessageW(hWnd, CB_SETCURSEL, static_cast<WPARAM>(-1), 0);
    if (found >= 0 && type != CBS_DROPDOWNLIST)
        ::SetWindowTextW(hWnd, value); // the prefix search may have picked a longer entry
}
}

// Matches by prefix: in a drop-down list, "Red" can select "Reddish" if that entry is found first.
// DDX_CBStringExact requires the whole entry to match.
void DDX_CBString(CDataExchange* pDX, int nIDC, CString& value)
{
    ExchangeComboString(pDX, nIDC, value, CB_FINDSTRING);
}

void DDX_CBStringExact(CDataExchange* pDX, int nIDC, CString& value)
{
    ExchangeComboString(pDX, nIDC, value, CB_FINDSTRINGEXACT);
}

void DDX_LBString(CDataExchange* pDX, int nIDC, CString& value)
{
    HWND hWnd = pDX->PrepareCtrl(nIDC);
    if (pDX->m_bSaveAndValidate)
    {
        int sel = static_cast<int>(::SendMessageW(hWnd, LB_GETCURSEL, 0, 0));
        value = sel >= 0 ? ListText(hWnd, LB_GETTEXTLEN, LB_GETTEXT, sel) : CString();
    }
    else
    {
        // When nothing matches, the result is -1, which clears the selection in the next call.
        int found = static_cast<int>(::SendMessageW(hWnd, LB_FINDSTRINGEXACT, static_cast<WPARAM>(-1), reinterpret_cast<LPARAM>(value.GetString())));
        ::SendMessageW(hWnd, LB_SETCURSEL, found, 0);
    }
}

void DDX_Control(CDataExchange* pDX, int nIDC, CWnd& rControl)
{
    // Later exchanges stop here, so the control is subclassed once. The remembered last control is
    // then left unchanged.
    if (rControl.m_hWnd)
        return;
    HWND hWnd = pDX->PrepareCtrl(nIDC);
    if (!rControl.SubclassWindow(hWnd))
        AfxThrowInvalidArgException();
}

void DDV_MinMaxInt(CDataExchange* pDX, int value, int minVal, int maxVal)
{
    // Widening through long is lossless, as int and long are both 32 bits on Windows.
    DDV_MinMaxLong(pDX, value, minVal, maxVal);
}

void DDV_MinMaxLong(CDataExchange* pDX, long value, long minVal, long maxVal)
{
    CheckRange(pDX, value, minVal, maxVal, L"%I64d");
}

void DDV_MinMaxUInt(CDataExchange* pDX, UINT value, UINT minVal, UINT maxVal)
{
    DDV_MinMaxDWord(pDX, value, minVal, maxVal);
}

void DDV_MinMaxDWord(CDataExchange* pDX, DWORD value, DWORD minVal, DWORD maxVal)
{
    CheckRange(pDX, value, minVal, maxVal, L"%I64u");
}

void DDV_MinMaxDouble(CDataExchange* pDX, const double& value, double minVal, double maxVal)
{
    // Written as a test for being inside the range, so a NaN, for which both comparisons are
    // false, is refused.
    if (!pDX->m_bSaveAndValidate || (value >= minVal && value <= maxVal))
        return;
    CString lo, hi, prompt;
    lo.Format(L"%.*g", 15, minVal);
    hi.Format(L"%.*g", 15, maxVal);
    prompt.FormatMessage(AFX_IDP_PARSE_REAL_RANGE, lo.GetString(), hi.GetString());
    AfxMessageBox(prompt, MB_ICONEXCLAMATION, AFX_IDP_PARSE_REAL_RANGE);
    pDX->Fail();
}

void DDV_MaxChars(CDataExchange* pDX, const CString& value, int nChars)
{
    if (!pDX->m_bSaveAndValidate)
    {
        // While filling, the limit goes to the edit control to stop longer typing. Text set by the
        // program is not cut by it, so the length is still checked on reading.
        if (pDX->m_idLastControl && pDX->m_bEditLastControl)
            ::SendMessageW(pDX->m_idLastControl, EM_LIMITTEXT, nChars, 0);
        return;
    }
    if (value.GetLength() <= nChars)
        return;
    CString count, prompt;
    count.Format(L"%d", nChars);
    prompt.FormatMessage(AFX_IDP_PARSE_STRING_SIZE, count.GetString());
    AfxMessageBox(prompt, MB_ICONEXCLAMATION, AFX_IDP_PARSE_STRING_SIZE);
    pDX->Fail();
}
