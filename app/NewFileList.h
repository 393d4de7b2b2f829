// The lists of file types of the command bars:
//   CXTPControlNewFileList     File > New File of Type and the New button's drop-down (34300):
//                              one item per extension of the current language's file filters
//                              (the program's file dialog list), then "Other file type...".
//   CXTPControlChangeTypeList  File > Change Programming Language (34500): one item per syntax
//                              definition, in the order of the frame's syntax list; the
//                              active document's definition is ticked.
//   CXTPControlNewFileItem     one item of either list (6401 new file, 34501 change type): an
//                              extension with its leading dot (empty: the user is asked for
//                              one) and a mode (new file, or change the active document).
// Each item shows the shell's small icon of files of its extension. User-interface thread
// only; nothing throws.
#pragma once

#include "kit/PlaceholderList.h"

class CXTPControlNewFileItem : public CXTPControlButton
{
    DECLARE_DYNCREATE(CXTPControlNewFileItem)
public:
    enum Mode
    {
        NewFile = 0,
        ChangeType = 1,
    };
    CXTPControlNewFileItem() = default;
    CXTPControlNewFileItem(const CString& extension, Mode mode) : m_strExtension(extension), m_nMode(mode) {}

    const CString& GetExtension() const { return m_strExtension; }
    Mode GetMode() const { return static_cast<Mode>(m_nMode); }

    // Mode NewFile: a new untitled document whose title ends in the extension; ChangeType:
    // the active editor document (none: nothing). Either then takes the extension as its
    // type. Without an extension the user types one first (Cancel: nothing).
    void OnExecute() override;
    void Copy(CXTPControl* pControl, BOOL bRecursive = FALSE) override;

private:
    CString m_strExtension;
    int m_nMode = NewFile;
};

class CXTPControlNewFileList : public CXTPControlPlaceholderList
{
    DECLARE_DYNCREATE(CXTPControlNewFileList)
protected:
    UINT GetItemId() const override;
    std::vector<CXTPControl*> MakeItems() override;
};

class CXTPControlChangeTypeList : public CXTPControlPlaceholderList
{
    DECLARE_DYNCREATE(CXTPControlChangeTypeList)
protected:
    UINT GetItemId() const override;
    std::vector<CXTPControl*> MakeItems() override;
};

// The text the user typed for "Other file type...", made an extension: blanks around it and
// every "*" go, and a "." is put in front unless it is empty or starts with one.
CString NormalizeTypedExtension(const CString& typed);
