// The HTML message box: a modal box that stands in for the system's message box wherever the
// user may silence a question for good. It takes the system box's flag word (button set,
// icon, default button, Help, foreground, top-most, right-aligned text) and adds an HTML
// message, header and folding "More" area drawn by CPPHtmlDrawer, area backgrounds and
// separators, extra and custom buttons, a time-out, a disabled period with a countdown, and a
// "Do not show again" check box whose answer is kept under
// HKEY_CURRENT_USER\Software\[<company>\]<application>\PPMessageBox in the DWORD value
// "<valuePrefix><valueId>" and returned at once the next time.
//
// The box is built at run time on an empty in-memory template (CPPMessageBoxTemplate,
// PPMessageBoxTemplate.cpp); every child window is placed by code and it never outgrows its
// monitor's work area. Between the remembered-answer lookup and the dialog sits one
// replaceable runner (the program routes it through its application object so that tests
// answer the boxes), and the beep is replaceable too.
//
// Texts marked text-or-id hold a pointer to a text, or a string id (a value below 0x10000).
// The block is copied; the caller's texts must outlive the call. Cancel (Esc, the close box,
// the Cancel button) is never remembered. User-interface thread only; nothing throws.
#pragma once

#include "framework/base/String.h"

#include <map>

// Button sets and flags beyond the system's.
constexpr DWORD PPMB_CONTINUEABORT = 0x00000007;
constexpr DWORD PPMB_SKIPSKIPALLCANCEL = 0x00000008;
constexpr DWORD PPMB_IGNOREIGNOREALLCANCEL = 0x00000009;
constexpr DWORD PPMB_DONOTSHOWAGAIN = 0x01000000;
constexpr DWORD PPMB_CHECKBOXCHECKED = 0x02000000;
constexpr DWORD PPMB_CHECKBOXBELOW = 0x04000000;
constexpr DWORD PPMB_YESTOALL = 0x08000000;
constexpr DWORD PPMB_NOTOALL = 0x10000000;
constexpr DWORD PPMB_NORESOURCETEXTS = 0x20000000;
constexpr DWORD PPMB_NOSOUND = 0x40000000;

// Button ids beyond the system's (IDOK .. IDCONTINUE).
constexpr int IDSKIP = 14;
constexpr int IDSKIPALL = 15;
constexpr int IDIGNOREALL = 16;
constexpr int IDYESTOALL = 19;
constexpr int IDNOTOALL = 20;
constexpr int IDREPORT = 21;
constexpr int IDCUSTOM1 = 23;
constexpr int IDCUSTOM2 = 24;
constexpr int IDCUSTOM3 = 25;
constexpr int IDCUSTOM4 = 26;
constexpr int IDLESSINFO = 30;
constexpr int IDMOREINFO = 31;
// Ids of the check box's text and of the caption countdown's format in the text lookups.
constexpr DWORD PPMB_CHECKBOXTEXTID = 0x1000000;
constexpr DWORD PPMB_COUNTDOWNFORMATID = 0x80000000;

// The background and top (or bottom) separator of one area of the box.
struct PPMessageBoxArea
{
    int separatorStyle;  // 0 none, 1 etched, 2 black, 3 white
    int titleAlignment;  // 0 left, 1 right, 2 centred, else no title
    LPCWSTR title;       // text-or-id
    int effect;          // CPPDrawManager::FillWithEffect number; negative: no fill
    COLORREF colourBegin;
    COLORREF colourMid;
    COLORREF colourEnd;
};

struct PPMessageBoxParams
{
    HWND owner;                 // null: the active window's last active popup
    HINSTANCE stringModule;     // null: the program's own
    HINSTANCE iconModule;       // null: the program's own
    LPCWSTR caption;            // text-or-id; empty: the owner's text, else "Error"
    LPCWSTR valuePrefix;        // empty: nothing remembered
    LPCWSTR company;            // empty: no company part in the key
    LPCWSTR application;        // null: the program's file name
    DWORD valueId;
    DWORD reportMessage;        // sent to owner by the Report button; 0: no such button
    PPMessageBoxArea windowArea;
    DWORD headerHeight;         // 0: no header area
    LPCWSTR headerText;         // HTML text-or-id
    PPMessageBoxArea headerArea;
    LPCWSTR text;               // HTML text-or-id
    int buttonAlignment;        // 0 left, 1 right, else centred
    DWORD flags;
    PPMessageBoxArea controlsArea;
    LPCWSTR moreInfoText;       // HTML text-or-id; empty: no More button
    PPMessageBoxArea moreInfoArea;
    int timeoutSeconds;
    int disabledSeconds;
    BOOL countdownInCaption;
    DWORD helpContext;
    LPCWSTR userIcon;           // with MB_USERICON
    LPCWSTR customButtons;      // text-or-id: up to four lines
    LPCWSTR checkBoxText;       // text-or-id
    const std::map<DWORD, LPCWSTR>* buttonTexts; // per-id texts, winning over all others
};

void InitPPMessageBoxArea(PPMessageBoxArea& area);
void InitPPMessageBoxParams(PPMessageBoxParams& params);

// The id of the button that ended the box (+ PPMB_CHECKBOXCHECKED when that flag is set and
// the box was ticked), a remembered answer, 2 when the box could not be made, or -1.
int ShowPPMessageBox(HWND owner, LPCWSTR text, LPCWSTR caption, DWORD flags, const PPMessageBoxParams* params);
int ShowPPMessageBoxIndirect(const PPMessageBoxParams& params);

// The seams. The runner shows the box of a complete block (owner and caption filled in) and
// answers the pressed button, telling whether the check box was ticked; the default one beeps
// (unless PPMB_NOSOUND) and runs the dialog. Each setter answers the one before; null
// restores the default.
using PPMessageBoxRunner = int (*)(const PPMessageBoxParams& params, BOOL& checked);
PPMessageBoxRunner SetPPMessageBoxRunner(PPMessageBoxRunner runner);
using PPMessageBoxBeep = void (*)(UINT iconBits);
PPMessageBoxBeep SetPPMessageBoxBeep(PPMessageBoxBeep beep);
// What the default runner does.
int RunPPMessageBox(const PPMessageBoxParams& params, BOOL& checked);

// A text-or-id value of the block resolved as the box resolves it.
CString LoadPPMessageBoxText(const PPMessageBoxParams& params, LPCWSTR textOrId);
// The text a button (or PPMB_CHECKBOXTEXTID, PPMB_COUNTDOWNFORMATID) shows for this block.
CString GetPPMessageBoxButtonText(const PPMessageBoxParams& params, DWORD id);
// The check box's text for this block.
CString GetPPMessageBoxCheckText(const PPMessageBoxParams& params);
// The key (below HKEY_CURRENT_USER) and value name of the block's remembered answer.
CString GetPPMessageBoxKey(const PPMessageBoxParams& params);
CString GetPPMessageBoxValueName(const PPMessageBoxParams& params);

// A caller's holder for one call: a block with the defaults and the texts it points at.
class CPPMessageBoxArgs
{
public:
    CPPMessageBoxArgs();
    CPPMessageBoxArgs(const CPPMessageBoxArgs&) = delete;
    CPPMessageBoxArgs& operator=(const CPPMessageBoxArgs&) = delete;

    std::map<DWORD, CString> buttonTexts;
    CString headerTitle;
    CString controlsTitle;
    CString moreInfoTitle;
    CString customButtons;

    // Points the block at the holder's texts and answers it for further fields.
    PPMessageBoxParams& GetParams();
    // ShowPPMessageBox with no owner and this holder's block (or the one given).
    int Show(LPCWSTR text, LPCWSTR caption, DWORD flags, const PPMessageBoxParams* params = nullptr);

private:
    std::map<DWORD, LPCWSTR> m_texts;
    PPMessageBoxParams m_params;
};
