// Helpers of the editing-dialog tests: a wrapper that runs a test step once a modal dialog
// has initialised, where the step plays the user and ends with a posted command; prompts are
// answered by the window tests' AnsweringApp, so none ever waits.
#pragma once

#include "framework/WindowTestSupport.h" // AnsweringApp: answers prompts without showing them

#include <functional>
#include <vector>

namespace qvtest
{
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
