// The localising-window tests: an application object that records the prompts it is asked to
// show, with two language packs in a scratch "lang" folder (German 1031 with a help file of
// its own, French 1036 in a subfolder). Language 1033 has no pack: the built-in texts.
#pragma once

#include "TestSupport.h"
#include "core/LocWinApp.h"

#include <vector>

namespace loctest
{
class LocTestApp : public CLocWinApp
{
public:
    LocTestApp();
    const CString& Folder() const { return m_dir.Path(); }
    std::vector<CString> prompts;
    int DoMessageBox(LPCTSTR lpszPrompt, UINT, UINT) override
    {
        prompts.push_back(lpszPrompt);
        return IDOK;
    }

private:
    qvtest::ScratchDir m_dir;
};

// The text of a window, or of one of its controls.
CString TextOf(HWND hwnd);
CString ItemTextOf(HWND hwnd, int controlId);
}
