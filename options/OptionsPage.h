// COptionsPage: the base of every page of the options sheet. A page reads its values in
// LoadSettings (when its window is first made, and again from ReloadAllPages after the
// stored settings changed), checks them in DoDataExchange when they are taken from the
// controls (a failed check keeps the page with the focus on the field, and no page's OnOK
// runs), and in OnOK writes them and pushes them into the open views and the main frame.
// Pages that were never shown have no window: the sheet does not ask them, they write
// nothing. Values are read through the settings tables; a key that cannot be opened reads
// as the tables' defaults, one that cannot be created on OK leaves the registry and the
// program as they were. The settings root comes from the options host (OptionsHost.h).
// User-interface thread only.
#pragma once

#include "core/LocDialogs.h"
#include "core/RegKeyEx.h"
#include "core/SettingsCatalogue.h"

#include <functional>

class CDocument;
class CView;

// Every open document of the application, and every view of them, for the pushes of OnOK.
void ForEachOpenDocument(const std::function<void(CDocument*)>& visit);
void ForEachOpenView(const std::function<void(CView*)>& visit);

class COptionsPage : public CLocPropertyPage
{
    DECLARE_DYNAMIC(COptionsPage)
    DECLARE_MESSAGE_MAP()
public:
    // nIcon: the page's picture in the sheet's tree (the sheet's strip of thirteen).
    COptionsPage(UINT nIDTemplate, int nIcon);

    int GetTreeIcon() const { return m_nIcon; }
    // Reads the page's values into its members and, when the window exists, its controls.
    virtual void LoadSettings() = 0;
    // After the stored settings changed (a settings import): LoadSettings, and whatever
    // else the page keeps in step with them.
    virtual void ReloadSettings() { LoadSettings(); }

    BOOL OnInitDialog() override;

protected:
    static CString SettingsRoot();
    static int Read(const SSetting& setting);
    static CString ReadText(const SSetting& setting, LPCWSTR strDefault = nullptr);
    // Creates or opens the settings key (subKey below it when given) for writing.
    static bool OpenForWrite(CRegKeyEx& key, LPCWSTR subKey = nullptr);
    // Write one value into the key OpenForWrite opened. A value the registry refuses is
    // remembered: ReportWriteFailures, at the end of OnOK, then says once that the page's
    // options were not all stored (the user would otherwise find them gone next time).
    void WriteValue(const SSetting& setting, int nValue, CRegKeyEx& key);
    void WriteValueText(const SSetting& setting, LPCWSTR value, CRegKeyEx& key);
    void WriteValueBytes(const SSetting& setting, const void* data, ULONG nBytes, CRegKeyEx& key);
    // A write made some other way: its result is remembered in the same way.
    void CheckWritten(LONG result);
    void ReportWriteFailures();
    // A value stored some other way (a list of its own) that the registry refused.
    void NoteWriteFailure() { m_bWriteFailed = true; }
    // Repaints the active document's view (after a push).
    static void RepaintActiveView();

    // Check box or radio state and enabling by control id.
    BOOL IsTicked(int nID) const;
    void EnableControl(int nID, BOOL bEnable);
    // Sets the dependent controls' enabled states from the controls; called after loading
    // and from the change handlers.
    virtual void UpdateControls() {}
    // The handler of every control that changes a value: marks the page modified and
    // re-applies the enabling.
    void OnValueChanged();
    // Gives the message a control sends when its value changes, or 0.
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;

private:
    int m_nIcon;
    bool m_bWriteFailed = false;
};
