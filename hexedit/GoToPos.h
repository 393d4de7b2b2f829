// CGoToPos: the "Go To Offset" dialog of the hexadecimal view. The user types a position in
// decimal or in hexadecimal (a masked field of eight digits) and chooses what it is relative
// to; the caller sets the current position and the total bytes before DoModal and reads
// m_nResult after IDOK. All numbers are unsigned 32-bit: offsets up to 4 GB show and read
// back as they are; a typed value too large for 32 bits counts as 4,294,967,295 (the end).
// User-interface thread only; nothing throws.
#pragma once

#include "controls/MaskedEdit.h"
#include "core/LocDialogs.h"
#include "editor/dialogs/DialogButtons.h"

// What the typed value counts from.
enum GoToOrigin : int
{
    GoToFromBeginning = 0,
    GoToFromCurrent = 1,
    GoToBackFromCurrent = 2,
    GoToBackFromEnd = 3,
};

// The offset a value stands for: current + value at most total, current - value or
// total - value at least 0.
UINT GoToPosResult(UINT value, UINT current, UINT total, int origin);
// A text read as an unsigned number of base 10 or 16 (what follows the digits is ignored;
// no digits give 0; more than 4,294,967,295 gives that).
UINT ParseGoToValue(const CString& text, BOOL hex);
// "%u", "%X" or, padded, "%08X".
CString FormatGoToValue(UINT value, BOOL hex, BOOL padded = FALSE);

class CGoToPos : public CLocDialog
{
    DECLARE_DYNAMIC(CGoToPos)
    DECLARE_MESSAGE_MAP()
public:
    explicit CGoToPos(CWnd* pParent = nullptr);

    UINT m_nResult = 0;
    UINT m_nValue = 0;
    UINT m_nCurrent = 0;
    UINT m_nTotal = 0;
    int m_nOrigin = GoToFromBeginning;
    BOOL m_bHex = FALSE;

    BOOL OnInitDialog() override;

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    void OnDecimal();
    void OnHexadecimal();

private:
    void ShowBase();
    // The two labels' numbers read in one base and written in the other.
    void ConvertLabels(BOOL toHex);

    CMaskedEdit m_hexEdit;
    CDialogButtons m_buttons;
};
