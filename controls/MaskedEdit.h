// CMaskedEdit: an edit control of fixed positions, each taking one kind of character; empty
// positions show the prompt character. Only the hexadecimal position "H" is known (a digit
// 0-9 or a letter A-F, shown in upper case): the least the program's dialogs ask for.
// Typing overwrites the position at the caret and moves on; Backspace and Delete put the
// prompt back; over a selection, its positions take the prompt first (typing then fills the
// first); anything else beeps. The control's text is always the mask's length.
// Attach to a dialog's edit control with DDX_Control / SubclassDlgItem, then SetEditMask.
// User-interface thread only; nothing throws.
#pragma once

#include "framework/controls/Controls.h"

class CMaskedEdit : public CEdit
{
    DECLARE_DYNAMIC(CMaskedEdit)
    DECLARE_MESSAGE_MAP()
public:
    // mask: one "H" per position; prompt: the character each empty position shows (the
    // first character of the text is used).
    void SetEditMask(LPCWSTR mask, LPCWSTR prompt);
    // The typed characters, prompts left out.
    CString GetInputData() const;
    // Fills the positions from the start with the accepted characters of text.
    void SetInputData(const CString& text);
    // Whether ch may stand at a position of that mask character (upper-cased in ch).
    static BOOL AcceptsChar(wchar_t maskChar, wchar_t& ch);

protected:
    void OnChar(UINT nChar, UINT nRepCnt, UINT nFlags) override;
    void OnKeyDown(UINT nChar, UINT nRepCnt, UINT nFlags) override;

private:
    CString Text() const;
    // Puts the prompt into the selected positions of text; the caret is the selection's start.
    // FALSE, with text unchanged, when nothing is selected.
    BOOL ClearSelection(CString& text, int& caret) const;
    void Show(const CString& text, int caret);

    CString m_mask;
    wchar_t m_prompt = L'_';
};
