#include "app/PPMessageBox.h"

#include "app/QuilvernApp.h"
#include "core/LocDialogs.h"
#include "core/RegKeyEx.h"
#include "framework/base/Resources.h"
#include "framework/res/FrameworkRes.h"
#include "framework/win/WndMsgMap.h"
#include "res/resource.h"

#include <vector>

namespace
{
class CCheckMessageBoxDlg : public CLocDialog
{
public:
    CCheckMessageBoxDlg(CWnd* parent, const CString& text, const CString& caption, UINT flags, const CString& check)
        : CLocDialog(IDD_CHECK_MESSAGE_BOX, parent), m_text(text), m_caption(caption), m_flags(flags), m_check(check)
    {
    }
    BOOL m_bTicked = FALSE;

protected:
    BOOL OnInitDialog() override;
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
    void OnCancel() override;

private:
    // Shows the buttons of the flags, right-aligned in the order Windows uses.
    void ArrangeButtons(int top);
    int ItemBottom(int id);

    CString m_text;
    CString m_caption;
    UINT m_flags;
    CString m_check;
};

LPCWSTR IconOfFlags(UINT flags)
{
    switch (flags & MB_ICONMASK)
    {
    case MB_ICONHAND:
        return IDI_ERROR;
    case MB_ICONQUESTION:
        return IDI_QUESTION;
    case MB_ICONEXCLAMATION:
        return IDI_WARNING;
    case MB_ICONASTERISK:
        return IDI_INFORMATION;
    default:
        return nullptr;
    }
}

BOOL CCheckMessageBoxDlg::OnInitDialog()
{
    CLocDialog::OnInitDialog();
    SetWindowText(m_caption);
    SetDlgItemText(IDC_CHECK_MESSAGE_CHECK, m_check);
    if (LPCWSTR icon = IconOfFlags(m_flags))
        ::SendDlgItemMessageW(m_hWnd, IDC_CHECK_MESSAGE_ICON, STM_SETICON,
                              reinterpret_cast<WPARAM>(::LoadIconW(nullptr, icon)), 0);

    // The text takes the lines it needs; the check box and the buttons move below it.
    CWnd* textItem = GetDlgItem(IDC_CHECK_MESSAGE_TEXT);
    CRect textRect;
    textItem->GetWindowRect(&textRect);
    ScreenToClient(&textRect);
    CRect needed(0, 0, textRect.Width(), 0);
    {
        CClientDC dc(textItem);
        CFont* font = textItem->GetFont();
        HGDIOBJ old = font ? ::SelectObject(dc.GetSafeHdc(), font->GetSafeHandle()) : nullptr;
        ::DrawTextW(dc.GetSafeHdc(), m_text, m_text.GetLength(), &needed,
                    DT_CALCRECT | DT_WORDBREAK | DT_EDITCONTROL | DT_NOPREFIX);
        if (old)
            ::SelectObject(dc.GetSafeHdc(), old);
    }
    const int grow = std::max(0, static_cast<int>(needed.Height()) - textRect.Height());
    textItem->SetWindowPos(nullptr, 0, 0, textRect.Width(), textRect.Height() + grow, SWP_NOMOVE | SWP_NOZORDER);
    textItem->SetWindowText(m_text);
    for (int id : {IDC_CHECK_MESSAGE_CHECK, IDYES, IDNO, IDCANCEL})
    {
        CWnd* item = GetDlgItem(id);
        CRect rect;
        item->GetWindowRect(&rect);
        ScreenToClient(&rect);
        item->SetWindowPos(nullptr, rect.left, rect.top + grow, 0, 0, SWP_NOSIZE | SWP_NOZORDER);
    }
    CRect window;
    GetWindowRect(&window);
    SetWindowPos(nullptr, 0, 0, window.Width(), window.Height() + grow, SWP_NOMOVE | SWP_NOZORDER);
    ArrangeButtons(0);
    CenterWindow();
    return TRUE;
}

void CCheckMessageBoxDlg::ArrangeButtons(int)
{
    // The buttons of the flags, from the left.
    const UINT type = m_flags & MB_TYPEMASK;
    const std::vector<int> shown = type == MB_OK           ? std::vector<int>{IDOK}
                                   : type == MB_OKCANCEL    ? std::vector<int>{IDOK, IDCANCEL}
                                   : type == MB_YESNOCANCEL ? std::vector<int>{IDYES, IDNO, IDCANCEL}
                                                            : std::vector<int>{IDYES, IDNO};
    // The three buttons of the template are the slots, right to left.
    const int slots[] = {IDCANCEL, IDNO, IDYES};
    CRect slotRects[3];
    for (int i = 0; i < 3; ++i)
    {
        GetDlgItem(slots[i])->GetWindowRect(&slotRects[i]);
        ScreenToClient(&slotRects[i]);
    }
    for (int id : slots)
        GetDlgItem(id)->ShowWindow(SW_HIDE);
    for (size_t i = 0; i < shown.size(); ++i)
    {
        const CRect& place = slotRects[shown.size() - 1 - i];
        CWnd* button = GetDlgItem(shown[i] == IDOK ? IDYES : shown[i]);
        if (shown[i] == IDOK)
        {
            // The Yes slot becomes OK.
            ::SetWindowLongPtrW(button->m_hWnd, GWLP_ID, IDOK);
            button->SetWindowText(L"OK");
        }
        button->SetWindowPos(nullptr, place.left, place.top, 0, 0, SWP_NOSIZE | SWP_NOZORDER);
        button->ShowWindow(SW_SHOW);
    }
    SetDefID(shown.front());
    GotoDlgCtrl(GetDlgItem(shown.front()));
}

BOOL CCheckMessageBoxDlg::OnCommand(WPARAM wParam, LPARAM lParam)
{
    const UINT id = LOWORD(wParam);
    if (HIWORD(wParam) == BN_CLICKED && (id == IDYES || id == IDNO || id == IDOK))
    {
        m_bTicked = IsDlgButtonChecked(IDC_CHECK_MESSAGE_CHECK) == BST_CHECKED;
        EndDialog(static_cast<int>(id));
        return TRUE;
    }
    return CLocDialog::OnCommand(wParam, lParam);
}

void CCheckMessageBoxDlg::OnCancel()
{
    // Escape and the close box mean Cancel only where there is one; otherwise the last button.
    switch (m_flags & MB_TYPEMASK)
    {
    case MB_YESNO:
        EndDialog(IDNO);
        break;
    case MB_OK:
        EndDialog(IDOK);
        break;
    default:
        CLocDialog::OnCancel();
        break;
    }
}
}

int ShowCheckMessageBoxDialog(HWND owner, const CString& text, const CString& caption, UINT flags,
                              const CString& checkText, BOOL& ticked)
{
    CCheckMessageBoxDlg dialog(owner ? CWnd::FromHandle(owner) : nullptr, text, caption, flags, checkText);
    const INT_PTR answer = dialog.DoModal();
    ticked = dialog.m_bTicked;
    return answer == -1 ? IDCANCEL : static_cast<int>(answer);
}

CString GetPPMessageBoxKey(const PPMessageBoxParams& params)
{
    return L"Software\\" + params.strCompany + L"\\" + params.strApplication + L"\\PPMessageBox";
}

CString GetPPMessageBoxValueName(const PPMessageBoxParams& params)
{
    CString name;
    name.Format(L"%s%u", static_cast<LPCWSTR>(params.strRegPrefix), params.dwValueId);
    return name;
}

int ShowPPMessageBox(HWND owner, LPCWSTR text, LPCWSTR caption, DWORD flags, const PPMessageBoxParams* params)
{
    const BOOL remembers = (flags & kPPMessageBoxCheck) && params && !params->strRegPrefix.IsEmpty();
    if (remembers)
    {
        const int stored = ReadRegDword(HKEY_CURRENT_USER, GetPPMessageBoxKey(*params),
                                        GetPPMessageBoxValueName(*params), 0);
        if (stored != 0)
            return stored;
    }
    CString checkText = params ? params->strCheckBoxText : CString();
    if (checkText.IsEmpty())
        checkText = L"Do not show this message again";
    const UINT type = static_cast<UINT>(flags & ~kPPMessageBoxCheck);
    BOOL ticked = FALSE;
    CQuilvernApp* app = GetQuilvernApp();
    const int answer = app ? app->DoCheckMessageBox(owner, text ? text : L"", caption ? caption : L"", type,
                                                    (flags & kPPMessageBoxCheck) ? checkText : CString(), ticked)
                           : ShowCheckMessageBoxDialog(owner, text, caption, type, checkText, ticked);
    // Cancel is never remembered: it would silence a box that then could not be answered.
    if (remembers && ticked && answer != IDCANCEL)
        WriteRegDword(HKEY_CURRENT_USER, GetPPMessageBoxKey(*params), GetPPMessageBoxValueName(*params),
                      static_cast<DWORD>(answer));
    return answer;
}

int CPPMessageBoxArgs::Show(LPCWSTR text, LPCWSTR caption, DWORD flags, const void*)
{
    CWinApp* app = AfxGetApp();
    HWND owner = app && app->m_pMainWnd ? app->m_pMainWnd->GetSafeHwnd() : nullptr;
    return ShowPPMessageBox(owner, text, caption, flags, &m_params);
}
