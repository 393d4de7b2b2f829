/*
 * Turns the toolbars, the user's own toolbars and the changed menu bars into a checksummed binary
 * file and back. Saving runs from SerializeState, which collects the live bars into a
 * CXTPCommandBarsState, through SerializeBarState, which packs it, to WriteFileReplacing. Loading
 * goes through ReadWholeFile and ParseBarState, then ApplyUserBars, so that the user's toolbars
 * exist before the records are matched to bars. The payload has no field tags, so the CWriter and
 * CReader calls must agree in order and size. m_menuBarStates outlives a load: ApplyMenuBarState
 * reads it, and the next save carries over records from it.
 */
#include "kit/CommandBarsState.h"

#include "kit/CommandBars.h"
#include "kit/Control.h"
#include "kit/ControlButton.h"
#include "kit/DockBar.h"
#include "kit/MenuBar.h"
#include "kit/PopupBar.h"
#include "kit/ToolBar.h"

#include "core/FileUtil.h"
#include "framework/base/AtomicFileWriter.h"
#include "framework/base/Handle.h"

#include <zlib.h>

#include <algorithm>
#include <map>

namespace
{
// Compared byte for byte at the start of the file, before anything else of it is read.
const char kMagic[4] = {'Q', 'V', 'C', 'B'};
const WORD kVersion = 3;
const WORD kOldestVersion = 1;
const UINT kMaxBarName = 255;
// 4 bytes of magic, two WORDs and two DWORDs: 4 + 2 + 2 + 4 + 4 = 16.
const size_t kHeaderSize = 16;
// Limits far above what a program has; beyond them the file is not the kit's.
const size_t kMaxFileSize = 4u * 1024 * 1024;
// Counts are held against these limits before a vector is resized, so a wild count in the file is
// refused before memory is taken for it.
const UINT kMaxBars = 256;
const UINT kMaxControls = 1024;
const UINT kMaxStringLength = 4096;
const UINT kMaxClassName = 128;
// The bar's own list is depth 0, so a file holds at most seven levels of lists. StateOfControls
// stops at the same depth as ReadControls; going deeper there would save files that cannot be
// loaded.
const int kMaxDepth = 6;

// Appends values low byte first, whatever the processor: U32(0x12345678) adds 78 56 34 12.
class CWriter
{
public:
    void U8(BYTE v) { m_data.push_back(v); }
    void U16(WORD v)
    {
        U8(static_cast<BYTE>(v));
        U8(static_cast<BYTE>(v >> 8));
    }
    void U32(DWORD v)
    {
        U16(static_cast<WORD>(v));
        U16(static_cast<WORD>(v >> 16));
    }
    void Str(const CString& s)
    {
        // The length counts UTF-16 units, not bytes, and no terminator follows: a two-letter text
        // takes 4 + 4 bytes.
        U32(static_cast<DWORD>(s.GetLength()));
        for (int i = 0; i < s.GetLength(); ++i)
            U16(static_cast<WORD>(s[i]));
    }
    void Ascii(const std::string& s)
    {
        U32(static_cast<DWORD>(s.size()));
        m_data.insert(m_data.end(), s.begin(), s.end());
    }
    std::vector<BYTE>& Data() { return m_data; }

private:
    std::vector<BYTE> m_data;
};

// Reads from a buffer it does not own and that must outlive it. A failed read may already have
// moved the position (U16 with one byte left takes that byte), so callers give up at the first
// false.
class CReader
{
public:
    CReader(const BYTE* p, size_t n) : m_p(p), m_n(n) {}
    bool U8(BYTE& v)
    {
        if (m_pos + 1 > m_n)
            return false;
        v = m_p[m_pos++];
        return true;
    }
    bool U16(WORD& v)
    {
        BYTE a = 0, b = 0;
        if (!U8(a) || !U8(b))
            return false;
        v = static_cast<WORD>(a | (b << 8));
        return true;
    }
    bool U32(DWORD& v)
    {
        WORD a = 0, b = 0;
        if (!U16(a) || !U16(b))
            return false;
        v = a | (static_cast<DWORD>(b) << 16);
        return true;
    }
    bool Bool(BOOL& v)
    {
        BYTE b = 0;
        // Only 0 and 1 are flags; another value means the file was not written by CWriter or the
        // fields are out of step.
        if (!U8(b) || b > 1)
            return false;
        v = b;
        return true;
    }
    bool Uint(UINT& v)
    {
        DWORD d = 0;
        if (!U32(d))
            return false;
        v = d;
        return true;
    }
    bool Int(int& v)
    {
        DWORD d = 0;
        if (!U32(d))
            return false;
        v = static_cast<int>(d);
        return true;
    }
    bool Str(CString& s, UINT maxLength = kMaxStringLength)
    {
        DWORD length = 0;
        // The limit is tested before the doubling, so length * 2 is at most 8192 with the default
        // limit and cannot overflow. Past this test the characters are known to be there, which is
        // why the loop ignores the result of U16.
        if (!U32(length) || length > maxLength || length * 2 > m_n - m_pos)
            return false;
        s.Empty();
        for (DWORD i = 0; i < length; ++i)
        {
            WORD ch = 0;
            U16(ch);
            // A zero inside the text would end it early wherever it is used as a C string, so the
            // whole string is refused.
            if (ch == 0)
                return false;
            s += static_cast<wchar_t>(ch);
        }
        return true;
    }
    bool Ascii(std::string& s)
    {
        DWORD length = 0;
        // m_pos never passes m_n, so the subtraction cannot wrap. An empty class name is refused
        // as well.
        if (!U32(length) || length == 0 || length > kMaxClassName || length > m_n - m_pos)
            return false;
        s.assign(reinterpret_cast<const char*>(m_p + m_pos), length);
        m_pos += length;
        // With only these characters allowed, no zero byte can hide the rest of the name when
        // c_str() is passed to FromName.
        return std::all_of(s.begin(), s.end(), [](char c) {
            return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '_';
        });
    }
    bool AtEnd() const { return m_pos == m_n; }

private:
    const BYTE* m_p;
    size_t m_n;
    size_t m_pos = 0;
};

// The order of fields is the one ReadControls expects. A popup's list follows directly after its
// control's bHasPopup byte, before the next control.
void WriteControls(CWriter& w, const std::vector<CXTPControlState>& controls)
{
    w.U32(static_cast<DWORD>(controls.size()));
    for (const CXTPControlState& c : controls)
    {
        w.Ascii(c.className);
        w.U8(static_cast<BYTE>(c.type));
        w.U32(c.nId);
        w.U32(c.dwFlags);
        w.U32(c.dwHideFlags);
        w.U8(c.bBeginGroup ? 1 : 0);
        w.U8(static_cast<BYTE>(c.style));
        w.U32(static_cast<DWORD>(c.nIconId));
        w.U32(static_cast<DWORD>(c.nWidth));
        w.Str(c.strCaption);
        w.Str(c.strParameter);
        w.U8(c.bHasPopup ? 1 : 0);
        if (c.bHasPopup)
            WriteControls(w, c.popup);
    }
}

// On false the list is left partly filled. That does no harm as ParseBarState reads into a record
// of its own and drops it on failure.
bool ReadControls(CReader& r, std::vector<CXTPControlState>& controls, int depth)
{
    DWORD count = 0;
    // Depth is tested before anything is read, so the recursion ends however deeply the file nests
    // its popups.
    if (depth > kMaxDepth || !r.U32(count) || count > kMaxControls)
        return false;
    controls.resize(count);
    for (CXTPControlState& c : controls)
    {
        BYTE type = 0, style = 0;
        DWORD hide = 0;
        if (!r.Ascii(c.className) || !r.U8(type) || !r.Uint(c.nId) || !r.U32(c.dwFlags) ||
            !r.U32(hide) || !r.Bool(c.bBeginGroup) || !r.U8(style) || !r.Int(c.nIconId) || !r.Int(c.nWidth) ||
            !r.Str(c.strCaption) || !r.Str(c.strParameter) || !r.Bool(c.bHasPopup))
            return false;
        // Type and style are checked while still plain bytes, so the casts below only produce
        // values within the range of the enums. Ids must fit 16 bits: 0xFFFF passes, 0x10000 does
        // not.
        if (type < xtpControlButton || type > xtpControlLabel || style > xtpButtonIconAndCaption || c.nId > 0xFFFF ||
            c.nWidth < 0 || c.nWidth > 4096)
            return false;
        c.type = static_cast<XTPControlType>(type);
        c.style = static_cast<XTPButtonStyle>(style);
        // Only the user's own hiding is kept in the file.
        c.dwHideFlags = hide & xtpHideCustomize;
        // Controls are made only from classes the program registered as controls.
        c.pClass = CRuntimeClass::FromName(c.className.c_str());
        // FromName gives null for an unknown name, and m_pfnCreateObject is null for a class that
        // cannot be created dynamically. MakeControl relies on both checks when it calls
        // CreateObject without testing again.
        if (!c.pClass || !c.pClass->m_pfnCreateObject || !c.pClass->IsDerivedFrom(RUNTIME_CLASS(CXTPControl)))
            return false;
        if (c.bHasPopup && !ReadControls(r, c.popup, depth + 1))
            return false;
    }
    return true;
}

// The controls worth keeping of a list: not the items a placeholder makes.
std::vector<CXTPControlState> StateOfControls(CXTPControls* controls, int depth)
{
    std::vector<CXTPControlState> states;
    for (int i = 0; i < controls->GetCount(); ++i)
    {
        CXTPControl* control = controls->GetAt(i);
        if (control->IsTemporary())
            continue;
        // pClass is not filled in here, only by ReadControls. A state collected from live controls
        // is good for writing but must not be passed to FillControls.
        CXTPControlState state;
        state.className = control->GetRuntimeClass()->m_lpszClassName;
        state.type = control->GetType();
        state.nId = control->GetID();
        state.dwFlags = control->GetFlags();
        state.dwHideFlags = control->GetHideFlags() & xtpHideCustomize;
        state.bBeginGroup = control->GetBeginGroup();
        state.style = control->GetStyle();
        // An icon id equal to the command id is stored as 0: command 500 with icon 500 gives 0,
        // with icon 620 gives 620.
        state.nIconId = control->GetIconId() != static_cast<int>(control->GetID()) ? control->GetIconId() : 0;
        state.nWidth = control->GetWidth();
        state.strCaption = control->GetCaption();
        state.strParameter = control->GetParameter();
        CXTPCommandBar* popup = control->GetCommandBar();
        // A popup met at depth 6 is left out and bHasPopup stays FALSE, so the control itself is
        // still saved. The bar of a combo box is not stored at any depth.
        if (popup && depth < kMaxDepth && control->GetType() != xtpControlComboBox)
        {
            state.bHasPopup = TRUE;
            state.popup = StateOfControls(popup->GetControls(), depth + 1);
        }
        states.push_back(state);
    }
    return states;
}

// The control of a record. A control of the program (a history box, a list, the colour
// drop-down) is made as the site makes it for its bar, so it comes back set up as at the
// first start; the kit's own class is made when the site answers with another one.
CXTPControl* MakeControl(CXTPCommandBar* pBar, const CXTPControlState& state, int nIndex)
{
    // Without an id there is no command to ask the bar about, so the control comes straight from
    // its class.
    if (state.nId != 0)
    {
        CXTPControl* made = pBar->CreateControlForId(state.nId, state.type, pBar->GetType() == xtpBarTypeNormal,
                                                     nIndex, state.strCaption);
        // The class must be the very one of the record; a derived class does not count. Otherwise
        // the reference is given back and the recorded class is created below.
        if (made && made->GetRuntimeClass() == state.pClass)
            return made;
        if (made)
            made->InternalRelease();
    }
    return dynamic_cast<CXTPControl*>(state.pClass->CreateObject());
}

// Adds to what the bar already holds, so LoadBarState and ApplyMenuBarState empty it first. The
// states must come from ParseBarState, which sets pClass.
void FillControls(CXTPCommandBar* pBar, const std::vector<CXTPControlState>& states, CXTPCommandBars* pBars)
{
    CXTPControls* controls = pBar->GetControls();
    for (const CXTPControlState& state : states)
    {
        // The current count is the place the new control will take, since Add comes only at the
        // end of the loop.
        CXTPControl* control = MakeControl(pBar, state, controls->GetCount());
        if (!control)
            continue;
        control->SetType(state.type);
        control->SetFlags(state.dwFlags);
        control->SetHideFlags(state.dwHideFlags);
        control->SetBeginGroup(state.bBeginGroup);
        control->SetStyle(state.style);
        control->SetIconId(state.nIconId);
        // A stored width of 0 leaves the control the width it was made with.
        if (state.nWidth)
            control->SetWidth(state.nWidth);
        control->SetCaption(state.strCaption);
        control->SetBuiltInCaption(state.strCaption);
        auto* popup = dynamic_cast<CXTPControlPopup*>(control);
        // A drop-down of a kind of its own (the colours) stays as the site made it; a menu
        // gets the items the user gave it.
        CXTPCommandBar* own = popup ? popup->GetCommandBar() : nullptr;
        // The class is compared exactly: a bar of a class derived from CXTPPopupBar counts as a
        // kind of its own, and the items in the record are then passed over.
        if (state.bHasPopup && popup && (!own || own->GetRuntimeClass() == RUNTIME_CLASS(CXTPPopupBar)))
        {
            // The nested items are filled in before the bar is attached. InternalRelease then
            // gives back the reference held here, after SetCommandBar has been given the bar.
            CXTPPopupBar* bar = CXTPPopupBar::CreatePopupBar(pBars);
            FillControls(bar, state.popup, pBars);
            popup->SetCommandBar(bar);
            bar->InternalRelease();
        }
        controls->Add(control, state.nId, state.strParameter.IsEmpty() ? nullptr : state.strParameter.GetString());
    }
}

// The user's toolbars: ids of the user range, each once and below the next id; names of
// 1 to kMaxBarName characters.
bool ReadUserBars(CReader& r, CXTPCommandBarsState& state)
{
    DWORD count = 0;
    // The next id is read before the bars because each bar's id is held against it. It may be
    // kLastUserBarId + 1, the value left once the last id has been given out.
    if (!r.Uint(state.nNextUserBarId) || !r.U32(count) || count > kMaxBars)
        return false;
    // No next id (0) only without user toolbars.
    if (state.nNextUserBarId == 0 ? count != 0
                                  : state.nNextUserBarId < CXTPCommandBars::kFirstUserBarId ||
                                        state.nNextUserBarId > CXTPCommandBars::kLastUserBarId + 1)
        return false;
    state.userBars.resize(count);
    for (size_t i = 0; i < state.userBars.size(); ++i)
    {
        CXTPUserBarState& bar = state.userBars[i];
        if (!r.Uint(bar.nBarId) || !r.Str(bar.strName, kMaxBarName) || bar.strName.IsEmpty() ||
            bar.nBarId < CXTPCommandBars::kFirstUserBarId || bar.nBarId >= state.nNextUserBarId)
            return false;
        // Compares with the bars already read only; with at most 256 bars the square cost stays
        // small.
        for (size_t j = 0; j < i; ++j)
            if (state.userBars[j].nBarId == bar.nBarId)
                return false;
    }
    return true;
}

// The menu bars the user changed: each key once.
bool ReadMenuBars(CReader& r, CXTPCommandBarsState& state)
{
    DWORD count = 0;
    if (!r.U32(count) || count > kMaxBars)
        return false;
    state.menuBars.resize(count);
    for (size_t i = 0; i < state.menuBars.size(); ++i)
    {
        CXTPMenuBarState& bar = state.menuBars[i];
        if (!r.U32(bar.dwKey) || !ReadControls(r, bar.controls, 0))
            return false;
        // ApplyMenuBarState takes the first record with a matching key, so a second one could
        // never be applied.
        for (size_t j = 0; j < i; ++j)
            if (state.menuBars[j].dwKey == bar.dwKey)
                return false;
    }
    return true;
}

BOOL ReadWholeFile(const CString& path, std::vector<BYTE>& data)
{
    // Shared for reading only, so nobody can open the file for writing between the size query and
    // the read.
    CFileHandle file(::CreateFileW(path, GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING,
                                   FILE_ATTRIBUTE_NORMAL, nullptr));
    if (!file)
        return FALSE;
    LARGE_INTEGER size{};
    if (!::GetFileSizeEx(file.Get(), &size) || size.QuadPart < 0 || static_cast<ULONGLONG>(size.QuadPart) > kMaxFileSize)
        return FALSE;
    data.resize(static_cast<size_t>(size.QuadPart));
    DWORD read = 0;
    // An empty file counts as read; ParseBarState then refuses it as shorter than the header. A
    // read that brings fewer bytes than the size is a failure.
    return data.empty() ||
           (::ReadFile(file.Get(), data.data(), static_cast<DWORD>(data.size()), &read, nullptr) && read == data.size());
}

// Through the atomic writer: the target is replaced only by the complete new file, so a
// failed save leaves the old state.
BOOL WriteFileReplacing(const CString& path, const std::vector<BYTE>& data)
{
    CString folder = GetPathFolder(path);
    if (!folder.IsEmpty())
        CreateFolderTree(folder);
    try
    {
        CAtomicFileWriter writer(path, L"qcb");
        if (!data.empty())
            writer.GetFile().Write(data.data(), static_cast<UINT>(data.size()));
        // The new file takes the target's place only here; an exception from Write skips this
        // step.
        writer.Commit();
        return TRUE;
    }
    catch (CFileException&)
    {
        return FALSE;
    }
}
}

std::vector<BYTE> SerializeBarState(const CXTPCommandBarsState& state)
{
    // The payload is built first because the header in front of it carries its length and CRC.
    CWriter payload;
    payload.Str(state.strProfileName);
    payload.U32(static_cast<DWORD>(state.bars.size()));
    for (const CXTPBarState& bar : state.bars)
    {
        payload.U32(bar.nBarId);
        payload.Str(bar.strTitle);
        payload.U8(bar.bVisible ? 1 : 0);
        payload.U8(bar.bNewRow ? 1 : 0);
        payload.U32(static_cast<DWORD>(bar.nOrder));
        payload.U32(static_cast<DWORD>(bar.cx));
        // This flag tells the reader which list follows: whole controls for a changed bar,
        // otherwise only the indexes of hidden ones.
        payload.U8(bar.bCustomized ? 1 : 0);
        if (bar.bCustomized)
            WriteControls(payload, bar.controls);
        else
        {
            payload.U32(static_cast<DWORD>(bar.hiddenIndexes.size()));
            for (UINT index : bar.hiddenIndexes)
                payload.U32(index);
        }
    }
    payload.U32(state.nNextUserBarId);
    payload.U32(static_cast<DWORD>(state.userBars.size()));
    for (const CXTPUserBarState& bar : state.userBars)
    {
        payload.U32(bar.nBarId);
        payload.Str(bar.strName);
    }
    payload.U32(static_cast<DWORD>(state.menuBars.size()));
    for (const CXTPMenuBarState& bar : state.menuBars)
    {
        payload.U32(bar.dwKey);
        WriteControls(payload, bar.controls);
    }
    std::vector<BYTE>& body = payload.Data();
    CWriter file;
    for (char c : kMagic)
        file.U8(static_cast<BYTE>(c));
    file.U16(kVersion);
    file.U16(0);
    file.U32(static_cast<DWORD>(body.size()));
    // The inner call gives zlib's starting value. The CRC covers the payload alone; the header
    // fields are checked one by one when read.
    file.U32(static_cast<DWORD>(crc32(crc32(0L, Z_NULL, 0), body.data(), static_cast<uInt>(body.size()))));
    std::vector<BYTE> data = file.Data();
    data.insert(data.end(), body.begin(), body.end());
    return data;
}

BOOL ParseBarState(const BYTE* pData, size_t nBytes, CXTPCommandBarsState& state)
{
    // Emptied at once, so each FALSE below leaves the caller a blank record and not an old or
    // half-read one.
    state = CXTPCommandBarsState();
    if (!pData || nBytes < kHeaderSize || nBytes > kMaxFileSize || memcmp(pData, kMagic, sizeof(kMagic)) != 0)
        return FALSE;
    // The 12 bytes after the magic are known to be there from the size test, so these four reads
    // cannot fail.
    CReader header(pData + 4, kHeaderSize - 4);
    WORD version = 0, reserved = 0;
    DWORD length = 0, crc = 0;
    header.U16(version);
    header.U16(reserved);
    header.U32(length);
    header.U32(crc);
    // The length must match exactly: a file of 116 bytes has to say 100. A version above kVersion
    // is refused, since its layout is not known here.
    if (version < kOldestVersion || version > kVersion || length != nBytes - kHeaderSize)
        return FALSE;
    const BYTE* body = pData + kHeaderSize;
    if (crc != static_cast<DWORD>(crc32(crc32(0L, Z_NULL, 0), body, static_cast<uInt>(length))))
        return FALSE;
    CReader r(body, length);
    CXTPCommandBarsState parsed;
    DWORD barCount = 0;
    if (!r.Str(parsed.strProfileName) || !r.U32(barCount) || barCount > kMaxBars)
        return FALSE;
    parsed.bars.resize(barCount);
    for (CXTPBarState& bar : parsed.bars)
    {
        if (!r.Uint(bar.nBarId) || !r.Str(bar.strTitle) || !r.Bool(bar.bVisible) ||
            !r.Bool(bar.bNewRow) || !r.Int(bar.nOrder) || !r.Int(bar.cx) || !r.Bool(bar.bCustomized))
            return FALSE;
        // Orders run from 0 to 255, as many as the bars a file can hold.
        if (bar.nOrder < 0 || bar.nOrder >= static_cast<int>(kMaxBars) || bar.cx < 0 || bar.cx > 100000)
            return FALSE;
        if (bar.bCustomized)
        {
            if (!ReadControls(r, bar.controls, 0))
                return FALSE;
        }
        else
        {
            DWORD count = 0;
            if (!r.U32(count) || count > kMaxControls)
                return FALSE;
            bar.hiddenIndexes.resize(count);
            // The indexes are only held below the limit here; one beyond the bar's real controls
            // simply matches nothing in LoadBarState.
            for (UINT& index : bar.hiddenIndexes)
                if (!r.Uint(index) || index >= kMaxControls)
                    return FALSE;
        }
    }
    // A version 1 file ends after the toolbars and a version 2 file after the user's toolbars. The
    // parts not present keep their defaults: next id 0 and empty lists.
    if (version >= 2 && !ReadUserBars(r, parsed))
        return FALSE;
    if (version >= 3 && !ReadMenuBars(r, parsed))
        return FALSE;
    // Bytes left over mean the fields were not read as they were written, so the file is refused
    // even though every value passed.
    if (!r.AtEnd())
        return FALSE;
    state = std::move(parsed);
    return TRUE;
}

// --- saving and loading the bars

std::vector<BYTE> CXTPCommandBars::SerializeState(LPCTSTR lpszProfileName) const
{
    CXTPCommandBarsState state;
    state.strProfileName = lpszProfileName ? lpszProfileName : L"";
    std::vector<CXTPDockBar::BandLayout> layout;
    if (m_pDockBar)
        layout = m_pDockBar->GetLayout();
    int order = 0;
    for (const CXTPDockBar::BandLayout& band : layout)
    {
        CXTPToolBar* bar = band.pBar;
        // A band whose bar is not in m_toolBars is passed over without using up an order number,
        // so the recorded orders run 0, 1, 2 without gaps.
        if (std::find(m_toolBars.begin(), m_toolBars.end(), bar) == m_toolBars.end())
            continue;
        CXTPBarState record;
        record.nBarId = bar->GetBarID();
        record.strTitle = bar->GetTitle();
        record.bVisible = bar->IsVisible();
        record.bNewRow = band.bNewRow;
        record.nOrder = order++;
        record.cx = band.cx;
        record.bCustomized = bar->IsCustomized();
        if (record.bCustomized)
            record.controls = StateOfControls(bar->GetControls(), 0);
        else
        {
            // Counts only the controls that last, as LoadBarState does. With controls A, a
            // temporary one and B, where B is hidden, the recorded index is 1, not 2.
            UINT index = 0;
            for (int i = 0; i < bar->GetControlCount(); ++i)
            {
                CXTPControl* control = bar->GetControl(i);
                if (control->IsTemporary())
                    continue;
                if (control->GetHideFlags() & xtpHideCustomize)
                    record.hiddenIndexes.push_back(index);
                ++index;
            }
        }
        state.bars.push_back(record);
    }
    state.nNextUserBarId = m_nNextUserBarId;
    // The name is cut to kMaxBarName because ReadUserBars refuses a longer one, and with it the
    // whole file.
    for (CXTPToolBar* bar : m_toolBars)
        if (IsUserToolBar(bar))
            state.userBars.push_back(CXTPUserBarState{bar->GetBarID(), bar->GetTitle().Left(kMaxBarName)});
    // The menu bars as they are now; those not made in this run keep their records.
    std::vector<CXTPMenuBar*> menuBars = m_mdiMenuBars;
    // Put first so that, where several changed menu bars share a key, the state of this one is
    // saved; "recorded" turns the later ones away.
    if (m_pMenuBar)
        menuBars.insert(menuBars.begin(), m_pMenuBar);
    auto recorded = [&state](DWORD key) {
        return std::any_of(state.menuBars.begin(), state.menuBars.end(),
                           [key](const CXTPMenuBarState& bar) { return bar.dwKey == key; });
    };
    for (CXTPMenuBar* bar : menuBars)
        if (bar->IsCustomized() && !recorded(bar->GetLayoutKey()))
            state.menuBars.push_back(CXTPMenuBarState{bar->GetLayoutKey(), StateOfControls(bar->GetControls(), 0)});
    // An earlier record lives on only while no menu bar with its key exists. A live bar that is no
    // longer customized writes none, so its old record ends with this save.
    for (const CXTPMenuBarState& kept : m_menuBarStates)
    {
        const BOOL made = std::any_of(menuBars.begin(), menuBars.end(),
                                      [&kept](CXTPMenuBar* bar) { return bar->GetLayoutKey() == kept.dwKey; });
        if (!made && !recorded(kept.dwKey))
            state.menuBars.push_back(kept);
    }
    return SerializeBarState(state);
}

BOOL CXTPCommandBars::SaveBarState(LPCTSTR lpszProfileName)
{
    if (m_strCustomizationFile.IsEmpty())
        return FALSE;
    return WriteFileReplacing(m_strCustomizationFile, SerializeState(lpszProfileName));
}

BOOL CXTPCommandBars::ApplyUserBars(const CXTPCommandBarsState& state)
{
    // Checked whole before anything changes: a bar id met twice, or a user toolbar with the
    // id of one of the program's bars, refuses the file.
    std::vector<UINT> ids;
    for (const CXTPBarState& record : state.bars)
    {
        // Id 0 may occur many times: LoadBarState matches such records by title.
        if (record.nBarId == 0)
            continue;
        if (std::find(ids.begin(), ids.end(), record.nBarId) != ids.end())
            return FALSE;
        ids.push_back(record.nBarId);
    }
    for (const CXTPUserBarState& user : state.userBars)
        if (CXTPToolBar* existing = GetToolBar(user.nBarId))
            if (!IsUserToolBar(existing))
                return FALSE;

    // The user's bars are those of the file: the others go, missing ones are made.
    std::vector<CXTPToolBar*> gone;
    // The bars to go are gathered first, so RemoveToolBar is not called while m_toolBars is being
    // walked.
    for (CXTPToolBar* bar : m_toolBars)
    {
        if (!IsUserToolBar(bar))
            continue;
        BOOL kept = std::any_of(state.userBars.begin(), state.userBars.end(),
                                [bar](const CXTPUserBarState& user) { return user.nBarId == bar->GetBarID(); });
        if (!kept)
            gone.push_back(bar);
    }
    for (CXTPToolBar* bar : gone)
        RemoveToolBar(bar);
    // The counter only goes up: with 7 in memory and 5 in the file it stays 7, so an id used in
    // this run is not given out again. 0 means the file brings no value.
    if (state.nNextUserBarId != 0)
        m_nNextUserBarId = std::max(m_nNextUserBarId, state.nNextUserBarId);
    for (const CXTPUserBarState& user : state.userBars)
    {
        // A bar found here is one of the user's, since the check above refused any other; it takes
        // the name from the file.
        if (CXTPToolBar* existing = GetToolBar(user.nBarId))
            existing->SetTitle(user.strName);
        else if (!AddUserToolBar(user.strName, user.nBarId))
            return FALSE;
    }
    return TRUE;
}

BOOL CXTPCommandBars::LoadBarState(LPCTSTR lpszProfileName, BOOL)
{
    std::vector<BYTE> data;
    CXTPCommandBarsState state;
    // The order of the tests matters: ApplyUserBars changes the bars, so it runs only after the
    // file has been read and parsed and the profile name has matched.
    if (m_strCustomizationFile.IsEmpty() || !ReadWholeFile(m_strCustomizationFile, data) ||
        !ParseBarState(data.data(), data.size(), state) ||
        state.strProfileName != (lpszProfileName ? lpszProfileName : L"") || !ApplyUserBars(state))
        return FALSE;

    // Bars by id, else by title; bars the file does not know keep their place after the rest.
    std::map<int, CXTPDockBar::BandLayout> ordered;
    // Each bar is taken once. Two records with id 0 and the same title therefore go to two
    // different bars, in the order of m_toolBars.
    std::vector<CXTPToolBar*> matched;
    for (const CXTPBarState& record : state.bars)
    {
        CXTPToolBar* bar = nullptr;
        for (CXTPToolBar* candidate : m_toolBars)
        {
            BOOL same = record.nBarId != 0 ? candidate->GetBarID() == record.nBarId
                                           : candidate->GetBarID() == 0 && candidate->GetTitle() == record.strTitle;
            if (same && std::find(matched.begin(), matched.end(), candidate) == matched.end())
            {
                bar = candidate;
                break;
            }
        }
        if (!bar)
            continue;
        matched.push_back(bar);
        if (record.bCustomized)
        {
            // FillControls only adds, so without this the old controls would stay in front of the
            // loaded ones.
            bar->GetControls()->RemoveAll();
            FillControls(bar, record.controls, this);
            bar->SetCustomized(TRUE);
        }
        else
        {
            // The hidden indexes refer to the bar as it is without the user's changes, so a
            // customized bar is reset before they are counted off.
            if (bar->IsCustomized())
                bar->Reset();
            UINT index = 0;
            for (int i = 0; i < bar->GetControlCount(); ++i)
            {
                CXTPControl* control = bar->GetControl(i);
                if (control->IsTemporary())
                    continue;
                BOOL hidden = std::find(record.hiddenIndexes.begin(), record.hiddenIndexes.end(), index) !=
                              record.hiddenIndexes.end();
                // Set for each lasting control either way, so one hidden before the load but not
                // listed in the file is shown again.
                control->SetHideFlag(xtpHideCustomize, hidden);
                ++index;
            }
        }
        CXTPDockBar::BandLayout band;
        band.pBar = bar;
        band.bNewRow = record.bNewRow;
        band.bVisible = record.bVisible;
        band.cx = record.cx;
        // The map sorts by order number: records read as 2, 0, 1 are laid out as 0, 1, 2.
        ordered[record.nOrder] = band;
        bar->SetVisible(record.bVisible);
    }
    if (m_pDockBar)
    {
        std::vector<CXTPDockBar::BandLayout> layout;
        for (auto& entry : ordered)
            layout.push_back(entry.second);
        // Bars that no record was matched to follow in their present order.
        for (const CXTPDockBar::BandLayout& band : m_pDockBar->GetLayout())
            if (std::find(matched.begin(), matched.end(), band.pBar) == matched.end())
                layout.push_back(band);
        // The first band has to start a row. It may not be marked so when the bar that came first
        // in the file no longer exists here.
        if (!layout.empty())
            layout.front().bNewRow = TRUE;
        m_pDockBar->ApplyLayout(layout);
    }
    // Set before the calls below, which look their records up in it. Records of menu bars that do
    // not exist yet stay here for SerializeState to carry over.
    m_menuBarStates = state.menuBars;
    if (m_pMenuBar)
        ApplyMenuBarState(m_pMenuBar);
    for (CXTPMenuBar* bar : m_mdiMenuBars)
        ApplyMenuBarState(bar);
    // Sizes are worked out once all controls, hide flags and places are set: each toolbar first,
    // then the frame around them.
    for (CXTPToolBar* bar : m_toolBars)
        bar->RecalcLayout();
    RecalcFrameLayout();
    return TRUE;
}

void CXTPCommandBars::ApplyMenuBarState(CXTPMenuBar* pBar)
{
    // Searches m_menuBarStates by layout key; having no record is the normal case for a menu bar
    // the user has not changed.
    auto record = std::find_if(m_menuBarStates.begin(), m_menuBarStates.end(),
                               [pBar](const CXTPMenuBarState& bar) { return bar.dwKey == pBar->GetLayoutKey(); });
    if (record == m_menuBarStates.end())
    {
        // No record means the menu is as the program made it, so changes from before the load are
        // undone; an unchanged bar is left alone.
        if (pBar->IsCustomized())
            pBar->Reset();
        return;
    }
    // The order counts: empty the bar, add the recorded controls, mark it customized so the next
    // save records it, and only then report the change.
    pBar->GetControls()->RemoveAll();
    FillControls(pBar, record->controls, this);
    pBar->SetCustomized(TRUE);
    pBar->OnControlsChanged();
}
