/*
 * Moves numbers and text between controls and variables, and answers a bad entry with a translated
 * prompt and an aborted exchange. The number functions differ in format and prompt but meet in
 * ExchangeNumber, which takes its direction from m_bSaveAndValidate, reads with ReadField and
 * checks with ParseLeadingNumber. The range checks look at the variable, not the control, so they
 * must come after the call that fills it. Fail throws, so the rest of the exchange does not run.
 */
#include "core/LocDDX.h"

#include "framework/dialogs/DataExchange.h"
#include "framework/res/FrameworkRes.h"

#include <cwctype>
#include <limits>

namespace
{
// Fields are read and written in at most this many characters, as the prompts expect.
const int kMaxNumberChars = 63;

CString ReadField(HWND hWnd)
{
    wchar_t text[kMaxNumberChars + 1] = {};
    ::GetWindowTextW(hWnd, text, _countof(text));
    return CString(text);
}

// The number at the start of text (blanks before it allowed, anything after it ignored).
// False when there is no digit, for a minus sign on an unsigned type, and for a number that
// T cannot hold (it would wrap silently).
template <typename T>
bool ParseLeadingNumber(const wchar_t* text, T& value)
{
    using Limits = std::numeric_limits<T>;
    const wchar_t* p = text;
    while (*p && std::iswspace(*p))
        p++;
    bool negative = false;
    if (*p == L'-' || *p == L'+')
        negative = *p++ == L'-';
    if (negative && !Limits::is_signed)
        return false;
    if (*p < L'0' || *p > L'9')
        return false;
    // The negative range reaches one further: for int the limit is 2147483647, but 2147483648
    // after a minus sign, so -2147483648 is accepted.
    const unsigned long long limit = static_cast<unsigned long long>(Limits::max()) + (negative ? 1 : 0);
    unsigned long long magnitude = 0;
    for (; *p >= L'0' && *p <= L'9'; p++)
    {
        magnitude = magnitude * 10 + static_cast<unsigned>(*p - L'0');
        // Checked after each digit, so for the 32-bit types used here magnitude itself cannot
        // wrap. For DWORD, 4294967295 passes and 4294967296 is refused at its last digit.
        if (magnitude > limit)
            return false;
    }
    value = negative ? static_cast<T>(-static_cast<long long>(magnitude)) : static_cast<T>(magnitude);
    return true;
}

template <typename T>
void ExchangeNumber(CDataExchange* pDX, int nIDC, LPCWSTR lpszFormat, UINT nIDPrompt, T& value)
{
    HWND hWnd = pDX->PrepareEditCtrl(nIDC);
    if (!pDX->m_bSaveAndValidate)
    {
        CString text;
        text.Format(lpszFormat, value);
        ::SetWindowTextW(hWnd, text.Left(kMaxNumberChars));
        return;
    }
    const CString text = ReadField(hWnd);
    if (text.IsEmpty())
        return;
    if (!ParseLeadingNumber(text.GetString(), value))
    {
        LocMessageBox(nIDPrompt, MB_OK);
        pDX->Fail();
    }
}
}

void LocDDX_TextWithFormat(CDataExchange* pDX, int nIDC, LPCWSTR lpszFormat, UINT nIDPrompt, int& value)
{
    ExchangeNumber(pDX, nIDC, lpszFormat, nIDPrompt, value);
}

void LocDDX_TextWithFormat(CDataExchange* pDX, int nIDC, LPCWSTR lpszFormat, UINT nIDPrompt, DWORD& value)
{
    ExchangeNumber(pDX, nIDC, lpszFormat, nIDPrompt, value);
}

void LocDDX_TextInt(CDataExchange* pDX, int nIDC, int& value)
{
    // ExchangeNumber leaves value alone on an empty field, so the zero has to be set beforehand.
    // In the other direction value must stay, as it is what the control will show.
    if (pDX->m_bSaveAndValidate)
        value = 0;
    LocDDX_TextWithFormat(pDX, nIDC, L"%d", AFX_IDP_PARSE_INT, value);
}

void LocDDX_TextDWord(CDataExchange* pDX, int nIDC, DWORD& value)
{
    if (pDX->m_bSaveAndValidate)
        value = 0;
    LocDDX_TextWithFormat(pDX, nIDC, L"%lu", AFX_IDP_PARSE_UINT, value);
}

void LocDDX_TextString(CDataExchange* pDX, int nIDC, CLocString& value)
{
    HWND hWnd = pDX->PrepareEditCtrl(nIDC);
    if (pDX->m_bSaveAndValidate)
    {
        CString text;
        const int length = ::GetWindowTextLengthW(hWnd);
        ::GetWindowTextW(hWnd, text.GetBuffer(length + 1), length + 1);
        // GetWindowTextLengthW may report more than is copied, so the length is taken again from
        // the terminator.
        text.ReleaseBuffer();
        value = text;
    }
    else
        ::SetWindowTextW(hWnd, value);
}

void LocDDV_FailMinMax(CDataExchange* pDX, LONGLONG minVal, LONGLONG maxVal, LPCWSTR lpszFormat, UINT nIDPrompt)
{
    if (!pDX->m_bSaveAndValidate)
        return;
    CString low, high;
    low.Format(lpszFormat, minVal);
    high.Format(lpszFormat, maxVal);
    // Both bounds go in at once, so a bound can never be taken for a place holder.
    const CLocString format = LoadStringById(nIDPrompt);
    CString prompt;
    for (int i = 0; i < format.GetLength(); i++)
    {
        if (format[i] == L'%' && i + 1 < format.GetLength() && (format[i + 1] == L'1' || format[i + 1] == L'2'))
        {
            // The ++i steps onto the digit and the loop's own i++ past it: with bounds 1 and 10,
            // "%1-%2" becomes "1-10". Any other percent sign is copied as it stands.
            prompt += (format[++i] == L'1' ? low : high).Left(kMaxNumberChars);
            continue;
        }
        prompt += format[i];
    }
    LocMessageBoxString(prompt, MB_ICONWARNING, nIDPrompt);
    pDX->Fail();
}

void LocDDV_MinMaxInt(CDataExchange* pDX, int value, int minVal, int maxVal)
{
    if (value < minVal || value > maxVal)
        LocDDV_FailMinMax(pDX, minVal, maxVal, L"%I64d", AFX_IDP_PARSE_INT_RANGE);
}

void LocDDV_MinMaxUInt(CDataExchange* pDX, UINT value, UINT minVal, UINT maxVal)
{
    // The bounds widen to LONGLONG without turning negative, so 4294967295 prints unchanged.
    if (value < minVal || value > maxVal)
        LocDDV_FailMinMax(pDX, minVal, maxVal, L"%I64u", AFX_IDP_PARSE_INT_RANGE);
}
