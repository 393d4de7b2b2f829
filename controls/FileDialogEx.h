// CFileDialogEx: the open and save dialog of the whole program: the framework's file dialog
// with a localised default title ("Open" or "Save As" in the interface language, unless a
// title is given) and, for multiple selection, a large name buffer.
//
// Multiple selection never fails silently: the buffer starts at kMultiSelectChars and grows
// with the selection while the dialog is open (when the selection changes and when OK is
// pressed, from the lengths of the folder and the names); should the system still find it
// too small, the user is told and asked again with a larger buffer.
// Made on the stack by the command that needs it; derived classes that react to the
// dialog's notifications call this class's OnInitDone and OnFileNameChange first.
// User-interface thread only.
#pragma once

#include "core/LocString.h"

#include "framework/dialogs/CommonDialogs.h"

class CFileDialogEx : public CFileDialog
{
    DECLARE_DYNAMIC(CFileDialogEx)
public:
    // The first six arguments as for the framework's dialog; lpszTitle null: the
    // localised "Open" or "Save As". In multi-select mode the initial file name is dropped.
    CFileDialogEx(BOOL bOpenFileDialog, LPCTSTR lpszDefExt = nullptr, LPCTSTR lpszFileName = nullptr,
                  DWORD dwFlags = OFN_HIDEREADONLY | OFN_OVERWRITEPROMPT, LPCTSTR lpszFilter = nullptr,
                  CWnd* pParentWnd = nullptr, LPCTSTR lpszTitle = nullptr);
    ~CFileDialogEx() override;

    INT_PTR DoModal() override;

    const CString& GetTitle() const { return m_strTitle; }
    // Characters of the name buffer now.
    DWORD GetBufferChars() const { return m_ofn.nMaxFile; }

    // The first size of the multi-select buffer, in characters.
    static constexpr DWORD kMultiSelectChars = 32768;
    // The buffer never grows beyond this many characters.
    static constexpr DWORD kLargestBufferChars = 16 * 1024 * 1024;

    // The edit field of the file-name box (an edit, or the edit of a combo box), while the
    // dialog is shown; nullptr otherwise.
    HWND GetFileNameEdit() const;
    // Puts a name into the file-name box selected whole, as the dialog shows the name it
    // opens with: what the user types then replaces it. Setting a box's text alone leaves
    // the caret before it, and a typed name would go in front of the proposed one.
    void ProposeFileName(const CString& name);

protected:
    void OnInitDone() override;
    void OnFileNameChange() override;
    void OnFolderChange() override;

    // Makes the buffer large enough for the folder and the names the dialog shows now.
    void MakeRoomForSelection();

private:
    BOOL GrowBuffer(size_t nChars);
    static LRESULT CALLBACK OkGuardProc(HWND hWnd, UINT message, WPARAM wParam, LPARAM lParam, UINT_PTR uIdSubclass,
                                        DWORD_PTR dwRefData) noexcept;

    CLocString m_strTitle;
    CString m_strLastFolder; // where a dialog asked again opens
};
