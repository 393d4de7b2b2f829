// Helpers of the editing-dialog tests: an application object that answers message boxes
// itself (so no prompt ever waits), and a wrapper that runs a test step once a modal dialog
// has initialised, where the step plays the user and ends with a posted command.
#pragma once

#include "framework/win/WinApp.h"

#include <functional>
#include <vector>

namespace qvtest
{
class PromptAnsweringApp : public CWinApp
{
public:
    PromptAnsweringApp() : CWinApp(L"QuilvernTest") {}
    std::vector<CString> prompts;
    std::function<void(const CString&)> onPrompt;
    int DoMessageBox(LPCTSTR lpszPrompt, UINT, UINT) override
    {
        prompts.push_back(lpszPrompt);
        if (onPrompt)
            onPrompt(lpszPrompt);
        return IDOK;
    }
};

// D with a hook after OnInitDialog.
template <class D>
class Driven : public D
{
public:
    using D::D;
    std::function<void(Driven&)> onInit;
    BOOL OnInitDialog() override
    {
        const BOOL result = D::OnInitDialog();
        if (onInit)
            onInit(*this);
        return result;
    }
};

CString ItemText(HWND dialog, int id);
// Types into an edit or combo: sets the text and sends the change notification.
void TypeInto(HWND dialog, int id, const wchar_t* text, WORD notification);
void PostCommand(HWND dialog, int id);
}
