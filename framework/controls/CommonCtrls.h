// Wrappers of the smaller common controls: tooltip, progress bar, spin button, hot key,
// rich edit, animation and the extended combo box. Methods send the control's messages.
// A rich edit needs its library loaded: AfxInitRichEdit does it once per process.
// User-interface thread only.
#pragma once

#include "framework/controls/Controls.h"
#include "framework/controls/ImageList.h"

#include <richedit.h>

// The tool calls pair a window with an id, and that pair is how the control identifies a tool.
// Updating, moving or deleting a tool therefore needs the same pWnd and nIDTool it was added with.
class CToolTipCtrl : public CWnd
{
    DECLARE_DYNAMIC(CToolTipCtrl)
public:
    // A popup tooltip owned by pParentWnd.
    BOOL Create(CWnd* pParentWnd, DWORD dwStyle = 0);
    // The default text, LPSTR_TEXTCALLBACKW, is a marker rather than a string: the control asks
    // for the text through TTN_GETDISPINFO each time it needs it, so the tip can change without
    // UpdateTipText.
    BOOL AddTool(CWnd* pWnd, LPCTSTR lpszText = LPSTR_TEXTCALLBACKW, LPCRECT lpRectTool = nullptr, UINT_PTR nIDTool = 0);
    BOOL AddTool(CWnd* pWnd, UINT nIDText, LPCRECT lpRectTool = nullptr, UINT_PTR nIDTool = 0);
    void DelTool(CWnd* pWnd, UINT_PTR nIDTool = 0);
    void UpdateTipText(LPCTSTR lpszText, CWnd* pWnd, UINT_PTR nIDTool = 0);
    void UpdateTipText(UINT nIDText, CWnd* pWnd, UINT_PTR nIDTool = 0);
    BOOL GetToolInfo(TTTOOLINFOW& toolInfo, CWnd* pWnd, UINT_PTR nIDTool = 0) const;
    // The structure replaces what the control holds for the tool, so start from one filled by
    // GetToolInfo and change just the members that differ.
    void SetToolInfo(TTTOOLINFOW* pToolInfo) { SendMessage(TTM_SETTOOLINFOW, 0, reinterpret_cast<LPARAM>(pToolInfo)); }
    void SetToolRect(CWnd* pWnd, UINT_PTR nIDTool, LPCRECT lpRect);
    int GetToolCount() const { return static_cast<int>(SendMessage(TTM_GETTOOLCOUNT)); }
    void Activate(BOOL bActivate) { SendMessage(TTM_ACTIVATE, bActivate); }
    // A tool without TTF_SUBCLASS gets no mouse messages by itself; its owner must pass them here,
    // usually from message pre-translation, or the tip does not appear.
    void RelayEvent(LPMSG lpMsg) { SendMessage(TTM_RELAYEVENT, 0, reinterpret_cast<LPARAM>(lpMsg)); }
    // TTDT_AUTOMATIC derives the initial, reshow and autopop delays from this one value in
    // milliseconds; the two-argument overload sets a single one.
    void SetDelayTime(UINT nDelay) { SendMessage(TTM_SETDELAYTIME, TTDT_AUTOMATIC, nDelay); }
    // dwDuration is the TTDT_ selector of the delay to change, and iTime is the time in
    // milliseconds; -1 restores that delay's default.
    void SetDelayTime(DWORD dwDuration, int iTime) { SendMessage(TTM_SETDELAYTIME, dwDuration, iTime); }
    // Setting a width also turns on multi-line tips, with line breaks in the text honoured; -1
    // allows any width. Returns the previous maximum.
    int SetMaxTipWidth(int iWidth) { return static_cast<int>(SendMessage(TTM_SETMAXTIPWIDTH, 0, iWidth)); }
    void Pop() { SendMessage(TTM_POP); }
    void Popup() { SendMessage(TTM_POPUP); }
    void Update() { SendMessage(TTM_UPDATE); }
    // uIcon takes a TTI_ value. The title is limited to 100 characters including its terminator.
    BOOL SetTitle(UINT uIcon, LPCTSTR lpstrTitle) { return static_cast<BOOL>(SendMessage(TTM_SETTITLEW, uIcon, reinterpret_cast<LPARAM>(lpstrTitle))); }
    // Tip colours have no effect while visual styles draw the tooltip.
    void SetTipBkColor(COLORREF clr) { SendMessage(TTM_SETTIPBKCOLOR, clr); }
    void SetTipTextColor(COLORREF clr) { SendMessage(TTM_SETTIPTEXTCOLOR, clr); }

protected:
    void FillInToolInfo(TTTOOLINFOW& ti, CWnd* pWnd, UINT_PTR nIDTool) const;
};

class CProgressCtrl : public CWnd
{
    DECLARE_DYNAMIC(CProgressCtrl)
public:
    BOOL Create(DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID)
    {
        return CWnd::Create(PROGRESS_CLASSW, nullptr, dwStyle, rect, pParentWnd, nID);
    }
    // Both limits travel in one LPARAM, 16 bits each, low word first; larger ranges need
    // SetRange32.
    void SetRange(short nLower, short nUpper) { SendMessage(PBM_SETRANGE, 0, MAKELPARAM(nLower, nUpper)); }
    void SetRange32(int nLower, int nUpper) { SendMessage(PBM_SETRANGE32, nLower, nUpper); }
    void GetRange(int& nLower, int& nUpper) const
    {
        PBRANGE range{};
        // The control fills both members of the structure as 32-bit values, so limits set with
        // SetRange32 come back whole. The FALSE only selects which limit the message returns, and
        // that result is not used.
        SendMessage(PBM_GETRANGE, FALSE, reinterpret_cast<LPARAM>(&range));
        nLower = range.iLow;
        nUpper = range.iHigh;
    }
    int GetPos() const { return static_cast<int>(SendMessage(PBM_GETPOS)); }
    int SetPos(int nPos) { return static_cast<int>(SendMessage(PBM_SETPOS, nPos)); }
    // Moves relative to the current position and, like SetPos, returns the position before the
    // change.
    int OffsetPos(int nPos) { return static_cast<int>(SendMessage(PBM_DELTAPOS, nPos)); }
    int SetStep(int nStep) { return static_cast<int>(SendMessage(PBM_SETSTEP, nStep)); }
    // Advances by the SetStep increment, 10 unless changed. Passing the upper limit starts again
    // from the lower one: with range 0 to 100, position 95 and step 10, the bar wraps instead of
    // stopping at 100.
    int StepIt() { return static_cast<int>(SendMessage(PBM_STEPIT)); }
    // CLR_DEFAULT restores the system colour. As with SetBkColor, visual styles ignore the
    // setting.
    COLORREF SetBarColor(COLORREF clr) { return static_cast<COLORREF>(SendMessage(PBM_SETBARCOLOR, 0, clr)); }
    COLORREF SetBkColor(COLORREF clr) { return static_cast<COLORREF>(SendMessage(PBM_SETBKCOLOR, 0, clr)); }
    // Needs the PBS_MARQUEE style on the control. nInterval is the time between animation updates
    // in milliseconds.
    BOOL SetMarquee(BOOL fMarqueeMode, int nInterval) { return static_cast<BOOL>(SendMessage(PBM_SETMARQUEE, fMarqueeMode, nInterval)); }
};

class CSpinButtonCtrl : public CWnd
{
    DECLARE_DYNAMIC(CSpinButtonCtrl)
public:
    BOOL Create(DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID)
    {
        return CWnd::Create(UPDOWN_CLASSW, nullptr, dwStyle, rect, pParentWnd, nID);
    }
    // Returns the previous buddy. Passing null sends a null handle and leaves the control without
    // a buddy.
    CWnd* SetBuddy(CWnd* pWndBuddy) { return CWnd::FromHandle(reinterpret_cast<HWND>(SendMessage(UDM_SETBUDDY, reinterpret_cast<WPARAM>(pWndBuddy ? pWndBuddy->m_hWnd : nullptr)))); }
    CWnd* GetBuddy() const { return CWnd::FromHandle(reinterpret_cast<HWND>(SendMessage(UDM_GETBUDDY))); }
    // The message wants the upper limit in the low word and the lower one in the high word, hence
    // the swapped arguments: SetRange(0, 100) sends 100 low and 0 high. SetRange32 takes them in
    // natural order.
    void SetRange(short nLower, short nUpper) { SendMessage(UDM_SETRANGE, 0, MAKELPARAM(nUpper, nLower)); }
    void SetRange32(int nLower, int nUpper) { SendMessage(UDM_SETRANGE32, nLower, nUpper); }
    void GetRange32(int& lower, int& upper) const { SendMessage(UDM_GETRANGE32, reinterpret_cast<WPARAM>(&lower), reinterpret_cast<LPARAM>(&upper)); }
    // Only the low 16 bits of nPos reach the control; use SetPos32 for positions outside the short
    // range.
    int SetPos(int nPos) { return static_cast<int>(SendMessage(UDM_SETPOS, 0, MAKELPARAM(nPos, 0))); }
    int GetPos() const { return static_cast<int>(SendMessage(UDM_GETPOS)); }
    int SetPos32(int nPos) { return static_cast<int>(SendMessage(UDM_SETPOS32, 0, nPos)); }
    // lpbError receives nonzero when the position could not be read, for instance because the
    // buddy's text is not a valid number; null means the caller does not want to know.
    int GetPos32(LPBOOL lpbError = nullptr) const { return static_cast<int>(SendMessage(UDM_GETPOS32, 0, reinterpret_cast<LPARAM>(lpbError))); }
    // The base is 10 or 16 and governs how the buddy's text is read and written; returns the
    // previous base, or zero if nBase is invalid.
    int SetBase(int nBase) { return static_cast<int>(SendMessage(UDM_SETBASE, nBase)); }
    // pAccel points to nAccel entries, sorted by ascending nSec, which the control relies on to
    // pick the step for the time the arrow has been held.
    BOOL SetAccel(int nAccel, UDACCEL* pAccel) { return static_cast<BOOL>(SendMessage(UDM_SETACCEL, nAccel, reinterpret_cast<LPARAM>(pAccel))); }
};

class CHotKeyCtrl : public CWnd
{
    DECLARE_DYNAMIC(CHotKeyCtrl)
public:
    BOOL Create(DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID)
    {
        return CWnd::Create(HOTKEY_CLASSW, nullptr, dwStyle, rect, pParentWnd, nID);
    }
    // Key code in the low byte, HOTKEYF_ flags in the high byte: 'F' (0x46) with HOTKEYF_CONTROL |
    // HOTKEYF_SHIFT (0x03) is sent as 0x0346. The flags are not the MOD_ values RegisterHotKey
    // expects.
    void SetHotKey(WORD wVirtualKeyCode, WORD wModifiers) { SendMessage(HKM_SETHOTKEY, MAKEWORD(wVirtualKeyCode, wModifiers)); }
    DWORD GetHotKey() const { return static_cast<DWORD>(SendMessage(HKM_GETHOTKEY)); }
    void GetHotKey(WORD& wVirtualKeyCode, WORD& wModifiers) const
    {
        // Undoes the packing of SetHotKey: 0x0346 gives key 0x46 and modifiers 0x03. Both come out
        // zero when no hot key is set.
        DWORD key = GetHotKey();
        wVirtualKeyCode = LOBYTE(LOWORD(key));
        wModifiers = HIBYTE(LOWORD(key));
    }
    // wInvalidComb holds the HKCOMB_ combinations to refuse; when the user types one, the control
    // applies the HOTKEYF_ modifiers in wModifiers instead.
    void SetRules(WORD wInvalidComb, WORD wModifiers) { SendMessage(HKM_SETRULES, wInvalidComb, MAKELPARAM(wModifiers, 0)); }
    // The key's readable name ("Ctrl+Shift+F"), in the system's language.
    static CString GetKeyName(UINT nVK, BOOL fExtended);
    CString GetHotKeyName() const;
};

// Loads the rich-edit library once; FALSE when it is missing.
BOOL AfxInitRichEdit();

class CRichEditCtrl : public CWnd
{
    DECLARE_DYNAMIC(CRichEditCtrl)
public:
    BOOL Create(DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID);
    long GetTextLength() const { return static_cast<long>(SendMessage(WM_GETTEXTLENGTH)); }
    void GetSel(CHARRANGE& cr) const { SendMessage(EM_EXGETSEL, 0, reinterpret_cast<LPARAM>(&cr)); }
    // The range ends before nEndChar; 0 and -1 select everything. A local CHARRANGE is enough
    // because SendMessage returns after the control has read it.
    void SetSel(long nStartChar, long nEndChar) { CHARRANGE cr{nStartChar, nEndChar}; SendMessage(EM_EXSETSEL, 0, reinterpret_cast<LPARAM>(&cr)); }
    void ReplaceSel(LPCTSTR lpszNewText, BOOL bCanUndo = FALSE) { SendMessage(EM_REPLACESEL, bCanUndo, reinterpret_cast<LPARAM>(lpszNewText)); }
    // Zero means the control's default maximum of 64K characters, not unlimited text.
    void LimitText(long nChars = 0) { SendMessage(EM_EXLIMITTEXT, 0, nChars); }
    void SetReadOnly(BOOL bReadOnly = TRUE) { SendMessage(EM_SETREADONLY, bReadOnly); }
    // With bSysColor nonzero the control uses the system window background and ignores cr.
    COLORREF SetBackgroundColor(BOOL bSysColor, COLORREF cr) { return static_cast<COLORREF>(SendMessage(EM_SETBKGNDCOLOR, bSysColor, cr)); }
    // cbSize tells the control which version of the structure it receives, so it is written into
    // the caller's cf here. Only the attributes flagged in cf.dwMask are applied.
    BOOL SetDefaultCharFormat(CHARFORMAT2W& cf) { cf.cbSize = sizeof(cf); return static_cast<BOOL>(SendMessage(EM_SETCHARFORMAT, SCF_DEFAULT, reinterpret_cast<LPARAM>(&cf))); }
    BOOL SetSelectionCharFormat(CHARFORMAT2W& cf) { cf.cbSize = sizeof(cf); return static_cast<BOOL>(SendMessage(EM_SETCHARFORMAT, SCF_SELECTION, reinterpret_cast<LPARAM>(&cf))); }
    // Returns the resulting dwMask. An attribute that varies within the selection has its bit
    // cleared, so test the mask before trusting a member: for half-bold text, CFM_BOLD is absent.
    DWORD GetSelectionCharFormat(CHARFORMAT2W& cf) const { cf.cbSize = sizeof(cf); return static_cast<DWORD>(SendMessage(EM_GETCHARFORMAT, SCF_SELECTION, reinterpret_cast<LPARAM>(&cf))); }
    // Replaces the whole mask and returns the old one; combine with that value to add an event. A
    // new control starts with ENM_NONE, so EN_CHANGE, for one, does not arrive until ENM_CHANGE is
    // set.
    DWORD SetEventMask(DWORD dwEventMask) { return static_cast<DWORD>(SendMessage(EM_SETEVENTMASK, 0, dwEventMask)); }
    int GetLineCount() const { return static_cast<int>(SendMessage(EM_GETLINECOUNT)); }
    // -1 stands for the line holding the caret. A line past the end yields -1.
    int LineIndex(int nLine = -1) const { return static_cast<int>(SendMessage(EM_LINEINDEX, nLine)); }
    long LineFromChar(long nIndex) const { return static_cast<long>(SendMessage(EM_EXLINEFROMCHAR, 0, nIndex)); }
    // The message takes characters in WPARAM and lines in LPARAM, the reverse of the parameter
    // order here.
    void LineScroll(int nLines, int nChars = 0) { SendMessage(EM_LINESCROLL, nChars, nLines); }
    BOOL CanUndo() const { return static_cast<BOOL>(SendMessage(EM_CANUNDO)); }
    BOOL Undo() { return static_cast<BOOL>(SendMessage(EM_UNDO)); }
    void EmptyUndoBuffer() { SendMessage(EM_EMPTYUNDOBUFFER); }
    void HideSelection(BOOL bHide, BOOL bPerm) { SendMessage(EM_HIDESELECTION, bHide, bPerm); }
    // nFormat combines a format such as SF_RTF or SF_TEXT with options such as SFF_SELECTION,
    // without which the whole content is replaced. The control calls es.pfnCallback repeatedly
    // before this returns, and leaves any error in es.dwError, so check that besides the character
    // count.
    long StreamIn(int nFormat, EDITSTREAM& es) { return static_cast<long>(SendMessage(EM_STREAMIN, nFormat, reinterpret_cast<LPARAM>(&es))); }
    long StreamOut(int nFormat, EDITSTREAM& es) { return static_cast<long>(SendMessage(EM_STREAMOUT, nFormat, reinterpret_cast<LPARAM>(&es))); }
    void Copy() { SendMessage(WM_COPY); }
    void Cut() { SendMessage(WM_CUT); }
    void Paste() { SendMessage(WM_PASTE); }
    void Clear() { SendMessage(WM_CLEAR); }
};

class CAnimateCtrl : public CWnd
{
    DECLARE_DYNAMIC(CAnimateCtrl)
public:
    BOOL Create(DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID)
    {
        return CWnd::Create(ANIMATE_CLASSW, nullptr, dwStyle, rect, pParentWnd, nID);
    }
    // Opens an AVI resource of the resource module (or a file path).
    BOOL Open(UINT nID);
    BOOL Open(LPCTSTR lpszFileName) { return static_cast<BOOL>(SendMessage(ACM_OPENW, 0, reinterpret_cast<LPARAM>(lpszFileName))); }
    // Frames are packed as 16-bit words, so -1 for nTo becomes 0xFFFF, meaning the last frame. -1
    // for nRep repeats until Stop.
    BOOL Play(UINT nFrom, UINT nTo, UINT nRep) { return static_cast<BOOL>(SendMessage(ACM_PLAY, nRep, MAKELONG(nFrom, nTo))); }
    BOOL Stop() { return static_cast<BOOL>(SendMessage(ACM_STOP)); }
    // Sending the open message without a name makes the control unload its current clip.
    BOOL Close() { return static_cast<BOOL>(SendMessage(ACM_OPENW)); }
    // Plays a single frame once, which leaves it on display: Seek(5) sends 5 as both first and
    // last frame.
    BOOL Seek(UINT nTo) { return static_cast<BOOL>(SendMessage(ACM_PLAY, 1, MAKELONG(nTo, nTo))); }
};

class CComboBoxEx : public CComboBox
{
    DECLARE_DYNAMIC(CComboBoxEx)
public:
    BOOL Create(DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID)
    {
        // Calls CWnd::Create directly, because CComboBox::Create would make a plain COMBOBOX
        // window that does not understand the CBEM_ messages.
        return CWnd::Create(WC_COMBOBOXEXW, nullptr, dwStyle, rect, pParentWnd, nID);
    }
    // pCBItem->mask says which members are valid, and iItem is the position, with -1 appending.
    // Returns the new index or -1.
    int InsertItem(const COMBOBOXEXITEMW* pCBItem) { return static_cast<int>(SendMessage(CBEM_INSERTITEMW, 0, reinterpret_cast<LPARAM>(pCBItem))); }
    // Takes an index and is unrelated to the virtual DeleteItem of COwnerDrawItems, which it hides
    // by name but does not override. Returns the number of items left, or CB_ERR.
    int DeleteItem(int iIndex) { return static_cast<int>(SendMessage(CBEM_DELETEITEM, iIndex)); }
    BOOL GetItem(COMBOBOXEXITEMW* pCBItem) { return static_cast<BOOL>(SendMessage(CBEM_GETITEMW, 0, reinterpret_cast<LPARAM>(pCBItem))); }
    BOOL SetItem(const COMBOBOXEXITEMW* pCBItem) { return static_cast<BOOL>(SendMessage(CBEM_SETITEMW, 0, reinterpret_cast<LPARAM>(pCBItem))); }
    CImageList* SetImageList(CImageList* pImageList);
    // The returned wrapper does not own the list and must not be used to manage its lifetime; null
    // when the control has no image list.
    CImageList* GetImageList() const { return CImageList::FromHandle(reinterpret_cast<HIMAGELIST>(SendMessage(CBEM_GETIMAGELIST))); }
    // The extended control is a host window; this is the real combo box inside it.
    CComboBox* GetComboBoxCtrl() const { return AfxWndFromHandle<CComboBox>(reinterpret_cast<HWND>(SendMessage(CBEM_GETCOMBOCONTROL))); }
    // A CBS_DROPDOWNLIST control has no edit part, so the queried handle is null there.
    CEdit* GetEditCtrl() const { return AfxWndFromHandle<CEdit>(reinterpret_cast<HWND>(SendMessage(CBEM_GETEDITCONTROL))); }
    // dwExMask limits the change to the styles it names; zero applies dwExStyles as a whole.
    // Returns the previous styles.
    DWORD SetExtendedStyle(DWORD dwExMask, DWORD dwExStyles) { return static_cast<DWORD>(SendMessage(CBEM_SETEXTENDEDSTYLE, dwExMask, dwExStyles)); }
};
