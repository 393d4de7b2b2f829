// The HTML message box's entry points: the block's defaults, its texts, the remembered
// answers and the seams. The dialog itself is PPMessageBoxTemplate.cpp.
#include "htmltext/PPMessageBox.h"

#include "core/LocString.h"
#include "core/RegKeyEx.h"
#include "htmltext/PPMessageBoxTemplate.h"

namespace
{
// Shows a message box described by a parameter block, and resolves its texts and remembered
// answers. ShowPPMessageBox puts its arguments into a copy of the block and passes it to
// ShowPPMessageBoxIndirect, which settles owner and caption, returns a remembered answer if the
// registry holds one, and otherwise calls the runner. The runner is RunPPMessageBox unless another
// is set; it beeps and runs the modal dialog. CPPMessageBoxArgs keeps the texts that its block
// refers to.
struct ButtonTextEntry
{
    DWORD id;
    const wchar_t* builtIn;
    UINT stringId;
};

// Each id's built-in text and its string in the program's table.
const ButtonTextEntry kButtonTexts[] = {
    {IDOK, L"OK", 9001},
    {IDCANCEL, L"Cancel", 9002},
    {IDABORT, L"Abort", 9005},
    {IDRETRY, L"Retry", 9004},
    {IDIGNORE, L"Ignore", 9003},
    {IDYES, L"Yes", 9007},
    {IDNO, L"No", 9008},
    {IDHELP, L"Help", 9006},
    {IDTRYAGAIN, L"Try again", 9015},
    {IDCONTINUE, L"Continue", 9009},
    {IDSKIP, L"Skip", 9018},
    {IDSKIPALL, L"Skip all", 9019},
    {IDIGNOREALL, L"Ignore all", 9017},
    {IDYESTOALL, L"Yes to all", 9013},
    {IDNOTOALL, L"No to all", 9014},
    {IDREPORT, L"Report", 9016},
    {IDLESSINFO, L"<< More", 9011},
    {IDMOREINFO, L"More >>", 9010},
    {PPMB_CHECKBOXTEXTID, L"Do not show again", 9012},
    {PPMB_COUNTDOWNFORMATID, L"%s (%d seconds remaining)", 9020},
};

// Returns null for an id outside the table, such as that of a caller's own button, so the result
// has to be tested before use.
const ButtonTextEntry* FindButtonText(DWORD id)
{
    for (const ButtonTextEntry& entry : kButtonTexts)
        if (entry.id == id)
            return &entry;
    return nullptr;
}

bool IsStringId(LPCWSTR textOrId)
{
    // Follows the Windows convention of MAKEINTRESOURCE: a pointer value below 0x10000 is a string
    // id, not an address. Null passes this test as well, so callers must rule it out first.
    return reinterpret_cast<UINT_PTR>(textOrId) < 0x10000;
}

void DefaultBeep(UINT iconBits)
{
    ::MessageBeep(iconBits);
}

// Null in either pointer means the default. Both are shared by the whole program, so a replacement
// affects every later box.
PPMessageBoxRunner g_runner = nullptr;
PPMessageBoxBeep g_beep = nullptr;

HINSTANCE OwnModule()
{
    return AfxGetInstanceHandle();
}
}

void InitPPMessageBoxArea(PPMessageBoxArea& area)
{
    area = PPMessageBoxArea();
    area.effect = -1;
    area.colourBegin = area.colourMid = area.colourEnd = ::GetSysColor(COLOR_BTNFACE);
}

void InitPPMessageBoxParams(PPMessageBoxParams& params)
{
    // The whole block is reset first; the assignment would wipe the defaults set below if it came
    // after them.
    params = PPMessageBoxParams();
    params.buttonAlignment = 2;
    params.flags = MB_ICONEXCLAMATION;
    InitPPMessageBoxArea(params.windowArea);
    InitPPMessageBoxArea(params.headerArea);
    InitPPMessageBoxArea(params.controlsArea);
    InitPPMessageBoxArea(params.moreInfoArea);
}

CString LoadPPMessageBoxText(const PPMessageBoxParams& params, LPCWSTR textOrId)
{
    if (!textOrId)
        return CString();
    if (!IsStringId(textOrId))
        return textOrId;
    // Under this flag an id yields an empty text, which lets callers fall back on something else;
    // texts given as strings are not affected.
    if (params.flags & PPMB_NORESOURCETEXTS)
        return CString();
    const UINT id = static_cast<UINT>(reinterpret_cast<UINT_PTR>(textOrId));
    CLocString text;
    text.LoadStringFromModule(params.stringModule ? params.stringModule : OwnModule(), id);
    return text;
}

// Tries the caller's map, then the program's string table, then the built-in text, moving on
// whenever a source gives an empty result. An id found in none of them yields an empty string.
CString GetPPMessageBoxButtonText(const PPMessageBoxParams& params, DWORD id)
{
    const ButtonTextEntry* entry = FindButtonText(id);
    CString result;
    if (params.buttonTexts)
    {
        auto found = params.buttonTexts->find(id);
        if (found != params.buttonTexts->end())
            result = LoadPPMessageBoxText(params, found->second);
    }
    if (result.IsEmpty() && entry && !(params.flags & PPMB_NORESOURCETEXTS))
    {
        CLocString text;
        text.LoadStringFromModule(params.stringModule ? params.stringModule : OwnModule(), entry->stringId);
        result = text;
    }
    if (result.IsEmpty() && entry)
        result = entry->builtIn;
    return result;
}

CString GetPPMessageBoxCheckText(const PPMessageBoxParams& params)
{
    // The caller's text wins: a prompt that names what it silences ("... for this file")
    // must say so, whatever the general text of the table is.
    CString text = LoadPPMessageBoxText(params, params.checkBoxText);
    // The general text goes through the button lookup, so an entry for PPMB_CHECKBOXTEXTID in the
    // caller's map replaces it too.
    if (text.IsEmpty())
        text = GetPPMessageBoxButtonText(params, PPMB_CHECKBOXTEXTID);
    return text;
}

CString GetPPMessageBoxKey(const PPMessageBoxParams& params)
{
    CString application;
    if (params.application)
        application = params.application;
    else
    {
        wchar_t path[MAX_PATH] = {};
        ::GetModuleFileNameW(nullptr, path, MAX_PATH);
        application = path;
        // Keeps the file name with its extension: "C:\Apps\tool.exe" gives "tool.exe". Without a
        // backslash ReverseFind returns -1 and the whole string is kept.
        application = application.Mid(application.ReverseFind(L'\\') + 1);
    }
    CString key = L"Software\\";
    if (params.company && *params.company)
        key += CString(params.company) + L"\\";
    return key + application + L"\\PPMessageBox";
}

CString GetPPMessageBoxValueName(const PPMessageBoxParams& params)
{
    CString name;
    // Prefix "Ask" with id 12 gives "Ask12". Changing this form, or that of the key, would lose
    // the answers already remembered.
    name.Format(L"%s%d", params.valuePrefix ? params.valuePrefix : L"", static_cast<int>(params.valueId));
    return name;
}

PPMessageBoxRunner SetPPMessageBoxRunner(PPMessageBoxRunner runner)
{
    // Reports the runner actually in effect, the default in place of null, so a caller can hand
    // the result back later to restore it. Passing null also returns to the default.
    const PPMessageBoxRunner before = g_runner ? g_runner : &RunPPMessageBox;
    g_runner = runner;
    return before;
}

PPMessageBoxBeep SetPPMessageBoxBeep(PPMessageBoxBeep beep)
{
    const PPMessageBoxBeep before = g_beep ? g_beep : &DefaultBeep;
    g_beep = beep;
    return before;
}

int RunPPMessageBox(const PPMessageBoxParams& params, BOOL& checked)
{
    checked = FALSE;
    // The icon bits of the flags double as the sound type, since MessageBeep takes the same
    // MB_ICON values.
    if (!(params.flags & PPMB_NOSOUND))
        (g_beep ? g_beep : &DefaultBeep)(params.flags & MB_ICONMASK);
    CPPMessageBoxTemplate box(params);
    const int result = box.DoModal();
    // Read after DoModal has returned and while the box object still exists.
    checked = box.IsChecked();
    return result;
}

int ShowPPMessageBox(HWND owner, LPCWSTR text, LPCWSTR caption, DWORD flags, const PPMessageBoxParams* params)
{
    PPMessageBoxParams local;
    if (params)
        local = *params;
    else
        InitPPMessageBoxParams(local);
    // These four arguments replace the fields of the given block, so an owner, text, caption or
    // flags set there have no effect through this function.
    local.owner = owner;
    local.text = text;
    local.caption = caption;
    local.flags = flags;
    return ShowPPMessageBoxIndirect(local);
}

int ShowPPMessageBoxIndirect(const PPMessageBoxParams& params)
{
    PPMessageBoxParams block = params;
    if (!block.owner)
    {
        HWND active = ::GetActiveWindow();
        // Choosing the last active popup puts the box above a dialog that is already open over the
        // active window. With no active window in this thread the box has no owner.
        block.owner = active ? ::GetLastActivePopup(active) : nullptr;
    }
    CString caption = LoadPPMessageBoxText(block, block.caption);
    if (caption.IsEmpty() && block.owner)
    {
        wchar_t ownerText[260] = {};
        ::GetWindowTextW(block.owner, ownerText, 260);
        caption = ownerText;
    }
    if (caption.IsEmpty())
        caption = L"Error";
    // The block now refers to the local caption, which therefore has to live until the runner has
    // returned.
    block.caption = caption;

    const bool remembers = (block.flags & PPMB_DONOTSHOWAGAIN) && block.valuePrefix && *block.valuePrefix;
    if (remembers)
    {
        // Zero stands for "nothing remembered". A stored answer comes back exactly as it was
        // written, with any flag bits added below, and neither the sound nor the dialog runs.
        const int stored = ReadRegDword(HKEY_CURRENT_USER, GetPPMessageBoxKey(block), GetPPMessageBoxValueName(block), 0);
        if (stored != 0)
            return stored;
    }

    BOOL checked = FALSE;
    int result = (g_runner ? g_runner : &RunPPMessageBox)(block, checked);
    // A result of zero or less is passed straight back, so it cannot be written to the registry
    // and later be taken for a missing value.
    if (result <= 0 || !(block.flags & PPMB_DONOTSHOWAGAIN) || !checked)
        return result;
    // Adds the flag above the button id, so a caller that compares the result with an id has to
    // mask it with 0xFFFF first, as the test for Cancel does.
    result |= static_cast<int>(block.flags & PPMB_CHECKBOXCHECKED);
    // Cancel is never remembered: a silenced Cancel would cancel that action for good.
    // An answer the registry refuses is only not remembered: the box asks again next time.
    if (remembers && (result & 0xFFFF) != IDCANCEL)
        static_cast<void>(WriteRegDword(HKEY_CURRENT_USER, GetPPMessageBoxKey(block),
                                        GetPPMessageBoxValueName(block), static_cast<DWORD>(result)));
    return result;
}

// --- the caller's holder

CPPMessageBoxArgs::CPPMessageBoxArgs()
{
    InitPPMessageBoxParams(m_params);
}

// Rebuilds the block from the public members, so it must be called again after one of them
// changes. The block points to m_texts, so this object has to outlive every use of the block.
PPMessageBoxParams& CPPMessageBoxArgs::GetParams()
{
    m_texts.clear();
    for (const auto& [id, text] : buttonTexts)
        m_texts[id] = text.GetString();
    m_params.buttonTexts = &m_texts;
    m_params.headerArea.title = headerTitle;
    m_params.controlsArea.title = controlsTitle;
    m_params.moreInfoArea.title = moreInfoTitle;
    m_params.customButtons = customButtons;
    return m_params;
}

int CPPMessageBoxArgs::Show(LPCWSTR text, LPCWSTR caption, DWORD flags, const PPMessageBoxParams* params)
{
    // With no owner given, ShowPPMessageBoxIndirect looks for one. The holder's own block is built
    // only when the caller passes none.
    return ShowPPMessageBox(nullptr, text, caption, flags, params ? params : &GetParams());
}
