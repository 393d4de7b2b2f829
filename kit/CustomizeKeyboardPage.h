// CXTPCustomizeKeyboardPage: the "Keyboard" page of the customise sheet: a category, its
// commands, the keys of the chosen command, a key box that takes any key combination and
// names the command that holds it ("Assigned to:"), and Assign, Remove and Reset All
// (after asking: the frame's own table and the kept start-up rules, see
// CXTPShortcutManager::ResetShortcuts). Assigning a held key moves it to the new command.
// A key that types a character (letters, digits, punctuation, Space, Enter, Tab, Backspace)
// is only taken with Ctrl or Alt: on its own it would stop the character from being typed.
// Every change applies at once to the command bars' shortcut manager.
// The owner fills the categories before the sheet shows. Lives in a CXTPCustomizeSheet.
// User-interface thread only.
#pragma once

#include "kit/CustomizeCategories.h"

#include "core/LocDialogs.h"

#include <vector>

class CXTPShortcutManager;

// The key box: every key goes to it (the dialog keeps none) and shows as the shortcut text;
// it also takes a combination as a hot-key control does (HKM_SETHOTKEY).
class CXTPShortcutKeyEdit : public CWnd
{
public:
    // Takes the combination (FVIRTKEY and modifier flags in fVirt); FALSE and an empty box
    // for a key that is not taken (see the top of the file) or a lone modifier.
    BOOL SetKey(BYTE fVirt, WORD key);
    BOOL HasKey() const { return m_key != 0; }
    BYTE GetVirt() const { return m_fVirt; }
    WORD GetKey() const { return m_key; }
    void Clear();
    // A key that types a character unless Ctrl or Alt is held with it.
    static BOOL TypesCharacter(BYTE fVirt, WORD key);

protected:
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

private:
    void NotifyParent();

    BYTE m_fVirt = 0;
    WORD m_key = 0;
};

class CXTPCustomizeKeyboardPage : public CLocPropertyPage
{
    DECLARE_DYNAMIC(CXTPCustomizeKeyboardPage)
    DECLARE_MESSAGE_MAP()
public:
    CXTPCustomizeKeyboardPage();

    void AddCategories(UINT nIDMenu);
    const std::vector<XTPCustomizeCategory>& GetCategories() const { return m_categories; }
    BOOL SelectCategory(const CString& name);
    BOOL SelectCommand(UINT nId);
    UINT GetSelectedCommand() const;
    CXTPShortcutKeyEdit& GetKeyBox() { return m_keyBox; }
    // The plain name of a command of the categories (else its description).
    CString CommandName(UINT nId) const;

    BOOL OnInitDialog() override;

protected:
    void OnCategoryChanged();
    void OnCommandChanged();
    void OnCurrentKeyChanged();
    void OnKeyChanged();
    void OnAssign();
    void OnRemove();
    void OnResetAll();

private:
    CXTPShortcutManager* GetShortcutManager() const;
    void FillCommands();
    void FillCurrentKeys();
    void UpdateControls();

    std::vector<XTPCustomizeCategory> m_categories;
    int m_nCategory = 0;
    std::vector<ACCEL> m_currentKeys; // as listed
    CXTPShortcutKeyEdit m_keyBox;
};
