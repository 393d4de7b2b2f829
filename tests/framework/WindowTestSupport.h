// Helpers of the window-layer tests: an application object that answers the
// framework's message boxes itself, and a helper that pumps messages for a while.
#pragma once

#include "framework/res/FrameworkRes.h"
#include "framework/win/WinApp.h"

#include <functional>
#include <vector>

namespace qvtest
{
// Records every prompt; the answer (and any side effect) comes from onPrompt.
class AnsweringApp : public CWinApp
{
public:
    AnsweringApp() : CWinApp(L"QuilvernTest") {}
    std::vector<CString> prompts;
    std::function<int(const CString&)> onPrompt;
    int DoMessageBox(LPCTSTR lpszPrompt, UINT, UINT) override
    {
        prompts.push_back(lpszPrompt);
        return onPrompt ? onPrompt(lpszPrompt) : IDOK;
    }
};

// Dispatches queued messages until the queue is empty.
void PumpPending();
}
