// Helpers of the controls tests: an application that keeps its settings in a scratch
// registry key, answers prompts itself and has a German language pack in a scratch folder;
// a guard that sets the measured display scale for a test; message pumping.
#pragma once

#include "TestSupport.h"

#include "core/LocWinApp.h"

#include <functional>
#include <vector>

namespace ctltest
{
class ControlsTestApp : public CLocWinApp
{
public:
    ControlsTestApp();
    ~ControlsTestApp() override;
    int DoMessageBox(LPCTSTR lpszPrompt, UINT nType, UINT nIDPrompt) override;

    const CString& SettingsKey() const { return m_settingsKey; }
    const qvtest::ScratchDir& Dir() const { return m_dir; }
    // The full path of a section of the settings, under HKEY_CURRENT_USER.
    CString SectionPath(LPCWSTR section) const;

    std::vector<CString> prompts;
    std::function<int(const CString&)> onPrompt;

private:
    qvtest::ScratchDir m_dir;
    CString m_settingsKey;
};

// While it lives every display scale measures this percent.
class ScaleGuard
{
public:
    explicit ScaleGuard(UINT percent);
    ~ScaleGuard();
    ScaleGuard(const ScaleGuard&) = delete;
    ScaleGuard& operator=(const ScaleGuard&) = delete;
};

// Dispatches queued messages (with the windows' PreTranslateMessage) until none is left.
void Pump();
using qvtest::After;
using qvtest::Cancel;
// The top-level window of this thread of a class (and caption when given), or null.
HWND FindThreadWindow(LPCWSTR className, LPCWSTR caption = nullptr);
}
