// The command-bar state file of CXTPCommandBars (the kit's own format).
//
//   "QVCB", WORD version 2, WORD 0, DWORD payload length, DWORD CRC-32 of the payload;
//   payload: the profile name, then per toolbar its id, title, visibility, row start,
//   band order and width, and either the indexes of the buttons the user hid or, for a
//   bar the user changed, its controls (runtime class name, type, id, flags, texts...,
//   popups nested); then the user's own toolbars: the id the next one gets, their count
//   and per bar its id and name (its controls are those of its record above); then the menu
//   bars the user changed: their count and per bar the key of the menu it was made from
//   (CXTPMenuBar::GetLayoutKey) and its controls.
//   Version 1 (no user toolbars) and version 2 files (no menu bars) are read too.
// The file is outside input (settings packages carry it): ParseBarState checks every size,
// count and string, and that every class named is a dynamically creatable control class;
// anything else gives FALSE and no record. A user toolbar needs an id of the user range
// below the next id, met once, and a name of 1 to 255 characters. Little-endian, strings as UTF-16 with a length.
#pragma once

#include "kit/CommandBarsDefs.h"

#include "framework/base/String.h"

#include <string>
#include <vector>

struct CXTPControlState
{
    std::string className;
    const struct CRuntimeClass* pClass = nullptr;
    XTPControlType type = xtpControlButton;
    UINT nId = 0;
    DWORD dwFlags = 0;
    DWORD dwHideFlags = 0;
    BOOL bBeginGroup = FALSE;
    XTPButtonStyle style = xtpButtonAutomatic;
    int nIconId = 0;
    int nWidth = 0;
    CString strCaption;
    CString strParameter;
    BOOL bHasPopup = FALSE;
    std::vector<CXTPControlState> popup;
};

struct CXTPBarState
{
    UINT nBarId = 0;
    CString strTitle;
    BOOL bVisible = TRUE;
    BOOL bNewRow = TRUE;
    int nOrder = 0;
    int cx = 0;
    BOOL bCustomized = FALSE;
    std::vector<UINT> hiddenIndexes;         // bars the user did not change
    std::vector<CXTPControlState> controls;  // bars the user changed
};

struct CXTPUserBarState
{
    UINT nBarId = 0;
    CString strName;
};

struct CXTPMenuBarState
{
    DWORD dwKey = 0;
    std::vector<CXTPControlState> controls;
};

struct CXTPCommandBarsState
{
    CString strProfileName;
    std::vector<CXTPBarState> bars;
    UINT nNextUserBarId = 0;
    std::vector<CXTPUserBarState> userBars;
    std::vector<CXTPMenuBarState> menuBars; // each key once
};

std::vector<BYTE> SerializeBarState(const CXTPCommandBarsState& state);
BOOL ParseBarState(const BYTE* pData, size_t nBytes, CXTPCommandBarsState& state);
