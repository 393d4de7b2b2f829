// Owner-drawn drop-down lists whose items are icons of the program's resources, one icon per
// item and no text: CSmallIconComboBox (16-pixel icons in 18-pixel items) and
// CLargeIconComboBox (32 in 34). At a display scale of 150 % or more both double, measured
// once, when the box is subclassed. The item index is the order of AddIcon calls.
// Used on dialog combo boxes with CBS_DROPDOWNLIST | CBS_OWNERDRAWFIXED | CBS_HASSTRINGS.
// Each item owns its icon; emptying or destroying the box destroys the icons.
// User-interface thread only.
#pragma once

#include "core/DpiScaler.h"

#include "framework/controls/Controls.h"

class CSmallIconComboBox : public CComboBox
{
    DECLARE_DYNAMIC(CSmallIconComboBox)
public:
    // The item data of every item.
    struct SIconItem
    {
        HICON hIcon;
        int nResourceId;
    };

    CSmallIconComboBox() = default;
    ~CSmallIconComboBox() override = default;

    // Loads the icon resource at the box's size and appends it: the new index, or -1 when
    // the icon cannot be loaded (no item is added).
    int AddIcon(UINT nIconId);

    void DrawItem(LPDRAWITEMSTRUCT lpDrawItemStruct) override;
    void MeasureItem(LPMEASUREITEMSTRUCT lpMeasureItemStruct) override;
    void DeleteItem(LPDELETEITEMSTRUCT lpDeleteItemStruct) override;

    // Sizes in pixels at the measured scale.
    virtual int GetIconSize() const;
    virtual int GetItemSize() const;

protected:
    void PreSubclassWindow() override;

    CDpiScaler m_scaler;
};

class CLargeIconComboBox : public CSmallIconComboBox
{
    DECLARE_DYNAMIC(CLargeIconComboBox)
public:
    int GetIconSize() const override;
    int GetItemSize() const override;
};
