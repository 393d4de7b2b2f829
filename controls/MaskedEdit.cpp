/*
 * Lays a fixed row of positions over a plain edit control by rewriting its whole text on each
 * change. Each edit reads the text, changes single characters of that copy in place and hands it
 * to Show with the new caret, so characters right of the caret do not shift. The control's text is
 * the only store of the value: an empty position is one that holds the prompt character.
 */
#include "controls/MaskedEdit.h"

#include "framework/win/WndMsgMap.h"

#include <algorithm>
#include <cwctype>

IMPLEMENT_DYNAMIC(CMaskedEdit, CEdit)

BEGIN_MESSAGE_MAP(CMaskedEdit, CEdit)
    ON_WM_CHAR()
    ON_WM_KEYDOWN()
END_MESSAGE_MAP()

BOOL CMaskedEdit::AcceptsChar(wchar_t maskChar, wchar_t& ch)
{
    // A refused character leaves ch as it was; only an accepted one is upper-cased.
    if (maskChar != L'H' || !std::iswxdigit(ch) || ch > 0x7F)
        return FALSE;
    ch = static_cast<wchar_t>(std::towupper(ch));
    return TRUE;
}

void CMaskedEdit::SetEditMask(LPCWSTR mask, LPCWSTR prompt)
{
    m_mask = mask ? mask : L"";
    // The prompt should be a character the mask refuses: GetInputData leaves out whatever equals
    // it, typed or not.
    m_prompt = prompt && *prompt ? *prompt : L'_';
    if (m_hWnd)
        ::SendMessageW(m_hWnd, EM_LIMITTEXT, static_cast<WPARAM>(m_mask.GetLength()), 0);
    // Lays the present text out again under the new mask. Prompts of an earlier kind count as data
    // here, but drop out because SetInputData skips what the mask refuses.
    SetInputData(GetInputData());
}

CString CMaskedEdit::Text() const
{
    CString text;
    if (m_hWnd)
        GetWindowText(text);
    return text;
}

CString CMaskedEdit::GetInputData() const
{
    CString data;
    const CString text = Text();
    for (int i = 0; i < text.GetLength(); ++i)
        if (text[i] != m_prompt)
            data += text[i];
    return data;
}

void CMaskedEdit::SetInputData(const CString& text)
{
    CString shown(m_prompt, m_mask.GetLength());
    int position = 0;
    for (int i = 0; i < text.GetLength() && position < m_mask.GetLength(); ++i)
    {
        // A refused character is skipped without using up a position: with mask HHHH and prompt _,
        // "1g2" is shown as "12__".
        wchar_t ch = text[i];
        if (AcceptsChar(m_mask[position], ch))
            shown.SetAt(position++, ch);
    }
    Show(shown, 0);
}

BOOL CMaskedEdit::ClearSelection(CString& text, int& caret) const
{
    DWORD start = 0, end = 0;
    ::SendMessageW(m_hWnd, EM_GETSEL, reinterpret_cast<WPARAM>(&start), reinterpret_cast<LPARAM>(&end));
    // The caret is set even when the result is FALSE; OnChar and OnKeyDown rely on it. With "12AB"
    // and positions 1 to 3 selected, text becomes "1__B" and the caret 1.
    caret = static_cast<int>(start);
    const int last = std::min(static_cast<int>(end), text.GetLength());
    if (last <= caret)
        return FALSE;
    for (int i = caret; i < last; ++i)
        text.SetAt(i, m_prompt);
    return TRUE;
}

void CMaskedEdit::Show(const CString& text, int caret)
{
    if (!m_hWnd)
        return;
    SetWindowText(text);
    ::SendMessageW(m_hWnd, EM_SETSEL, static_cast<WPARAM>(caret), static_cast<LPARAM>(caret));
}

void CMaskedEdit::OnChar(UINT nChar, UINT nRepCnt, UINT nFlags)
{
    // Tab, Enter, Escape and the other control characters, such as Ctrl+C, keep the edit control's
    // own handling, and so does every character while there is no mask.
    if (m_mask.IsEmpty() || nChar == L'\t' || nChar == L'\r' || nChar == 27 || (nChar < 0x20 && nChar != L'\b'))
    {
        CEdit::OnChar(nChar, nRepCnt, nFlags);
        return;
    }
    CString text = Text();
    // A text of another length has no meaning position by position, so editing starts again from
    // an empty row.
    if (text.GetLength() != m_mask.GetLength())
        text = CString(m_prompt, m_mask.GetLength());
    int caret = 0;
    if (ClearSelection(text, caret))
    {
        // Typing over a selection replaces it; Backspace only empties it.
        if (nChar == L'\b')
        {
            Show(text, caret);
            return;
        }
    }
    else if (nChar == L'\b')
    {
        if (caret > 0)
        {
            // Backspace on "1A2_" with the caret at 2 gives "1_2_" and caret 1.
            text.SetAt(--caret, m_prompt);
            Show(text, caret);
        }
        return;
    }
    wchar_t ch = static_cast<wchar_t>(nChar);
    // A refused character changes nothing on screen: a selection was emptied only in the local
    // copy, which is not shown.
    if (caret >= m_mask.GetLength() || !AcceptsChar(m_mask[caret], ch))
    {
        ::MessageBeep(MB_OK);
        return;
    }
    text.SetAt(caret, ch);
    Show(text, caret + 1);
}

void CMaskedEdit::OnKeyDown(UINT nChar, UINT nRepCnt, UINT nFlags)
{
    if (nChar == VK_DELETE && !m_mask.IsEmpty())
    {
        // Delete arrives as a key press, not as a character. The base class must not see it, since
        // it would remove the character and shorten the text; the caret stays in place.
        CString text = Text();
        int caret = 0;
        if (ClearSelection(text, caret))
            Show(text, caret);
        else if (caret < text.GetLength())
        {
            text.SetAt(caret, m_prompt);
            Show(text, caret);
        }
        return;
    }
    CEdit::OnKeyDown(nChar, nRepCnt, nFlags);
}
