// Fixture of the options tests: an application that answers message boxes, a scratch
// settings key, a host that records what the pages ask of the main frame, and a modeless
// options sheet over them.
#pragma once

#include "core/ScratchRegKey.h"
#include "framework/WindowTestSupport.h"
#include "options/ConfigPropertySheet.h"
#include "options/OptionsHost.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace optest
{
class RecordingHost : public COptionsHostStandIn
{
public:
    explicit RecordingHost(const CString& key) : m_key(key) {}
    CString GetSettingsKey() override { return m_key; }
    void SetAlwaysOnTop(BOOL bOnTop) override { onTop.push_back(bOnTop); }
    void ShowTrayIcon(BOOL bShow, UINT nIconId) override { tray.push_back(bShow ? static_cast<int>(nIconId) : 0); }
    void ResetAutoSaveTimers() override { ++timerResets; }
    void TrimRecentFiles(int nMax) override { trims.push_back(nMax); }
    void LoadLayout() override { ++layoutLoads; }
    void ReloadPanes() override { ++paneReloads; }

    std::vector<BOOL> onTop;
    std::vector<int> tray; // the icon shown, 0 hidden
    int timerResets = 0;
    std::vector<int> trims;
    int layoutLoads = 0;
    int paneReloads = 0;

private:
    CString m_key;
};

class OptionsSheetTest : public ::testing::Test
{
protected:
    OptionsSheetTest() : host(scratch.Path()), scope(&host) {}
    ~OptionsSheetTest() override;

    // Makes the sheet window (General active).
    CConfigPropertySheet& OpenSheet();
    // Shows page index; its window exists afterwards.
    CPropertyPage* ShowPage(int index);
    // Apply (PSM_APPLY): TRUE when every page took its values.
    BOOL Apply();
    // Stored values below the scratch key, as DumpRegTree writes them.
    CString Stored() const;
    DWORD StoredDword(LPCWSTR name, LPCWSTR sub = nullptr) const;
    bool HasValue(LPCWSTR name, LPCWSTR sub = nullptr) const;
    void SetDword(LPCWSTR name, DWORD value, LPCWSTR sub = nullptr);
    void SetString(LPCWSTR name, LPCWSTR value);

    static void SetText(CPropertyPage* page, int id, LPCWSTR text);
    static CString Text(CPropertyPage* page, int id);
    static bool Ticked(CPropertyPage* page, int id);
    static bool Enabled(CPropertyPage* page, int id);
    static void Tick(CPropertyPage* page, int id, bool on);

    qvtest::AnsweringApp app;
    qvtest::ScratchRegKey scratch;
    RecordingHost host;
    COptionsHostScope scope;
    std::unique_ptr<CConfigPropertySheet> sheet;
};
}
