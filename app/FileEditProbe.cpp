/*
 * Runs a modal test dialog built from a template in memory and reports its fields to the probe.
 * The opener creates the dialog, and its handlers write into one static state that outlives it.
 * While the dialog is open, the probe section refreshes that state from the live controls through
 * s_pOpen. Once it has closed, the section repeats the values stored last. OK and Cancel must
 * therefore store the controls' values before the dialog ends.
 */
#include "app/FileEditProbe.h"

#include "app/Probe.h"

#include "controls/FileEditCtrl.h"
#include "controls/IconComboBox.h"
#include "controls/IconDialog.h"

#include "framework/dialogs/DataExchange.h"
#include "framework/dialogs/Dialog.h"
#include "framework/win/WinApp.h"

#include <vector>

namespace
{
constexpr int kFolderField = 1001;
constexpr int kFileField = 1002;
constexpr int kSmallIcons = 1003;
constexpr int kLargeIcons = 1004;
constexpr int kChangeIcon = 1005;

constexpr DWORD kFolderOptions = FEC_FOLDER | FEC_TRAILINGSLASH | FEC_BUTTONTIP;
constexpr DWORD kFileOptions = FEC_FILE | FEC_MULTIPLE | FEC_WILDCARDS | FEC_BUTTONLEFT | FEC_BUTTONTIP;
constexpr wchar_t kInitialIconFile[] = L"%SystemRoot%\\system32\\shell32.dll";

// The dialog template in memory: the header, then each item on a DWORD boundary.
class CTemplateBuilder
{
public:
    // Writes the header in the fixed order Windows reads: style, extended style, item count,
    // position, size, menu, class, title and font. The items must follow it directly, so Add is
    // called only after this.
    CTemplateBuilder(LPCWSTR title, short cx, short cy)
    {
        const DWORD style = DS_SETFONT | DS_MODALFRAME | WS_POPUP | WS_CAPTION | WS_SYSMENU;
        PutDword(style);
        PutDword(0);
        // Remembers where the item count stands, word 4 here after two DWORDs, so that Add can
        // raise it later.
        m_countAt = m_words.size();
        PutWord(0);
        PutWord(0);
        PutWord(0);
        PutWord(static_cast<WORD>(cx));
        PutWord(static_cast<WORD>(cy));
        PutWord(0); // no menu
        PutWord(0); // the dialog class
        PutString(title);
        // DS_SETFONT makes Windows expect a point size and a face name after the title; without
        // them the first item would be read as the font.
        PutWord(8);
        PutString(L"MS Shell Dlg");
    }

    // atom: 0x80 button, 0x81 edit, 0x82 static, 0x85 combo box.
    void Add(WORD atom, int id, LPCWSTR text, DWORD style, short x, short y, short cx, short cy)
    {
        // An item must start on a DWORD boundary, which is an even number of words. The probe
        // dialog's header takes 46 words and its first label 20, so the folder field starts at 66
        // without padding. That field takes 13 words and ends at 79, so the next label gets one
        // zero word first.
        if (m_words.size() % 2)
            PutWord(0);
        PutDword(style | WS_CHILD | WS_VISIBLE);
        PutDword(0);
        PutWord(static_cast<WORD>(x));
        PutWord(static_cast<WORD>(y));
        PutWord(static_cast<WORD>(cx));
        PutWord(static_cast<WORD>(cy));
        PutWord(static_cast<WORD>(id));
        // 0xFFFF says that the class follows as an atom and not as a name.
        PutWord(0xFFFF);
        PutWord(atom);
        PutString(text);
        // No creation data follows the item.
        PutWord(0);
        // The header's count must match the items written, or Windows would leave out the last
        // ones or read past them.
        ++m_words[m_countAt];
    }

    // The pointer goes into the vector's own memory. Another Add may move that memory, so call
    // this when all items are in and keep the builder alive while the template is used.
    LPCDLGTEMPLATE Get() const { return reinterpret_cast<LPCDLGTEMPLATE>(m_words.data()); }

private:
    void PutWord(WORD w) { m_words.push_back(w); }
    void PutDword(DWORD d)
    {
        // Low word first, which is how a DWORD lies in memory on Windows.
        PutWord(LOWORD(d));
        PutWord(HIWORD(d));
    }
    // Writes the closing zero too, so an empty text still takes one word.
    void PutString(LPCWSTR text)
    {
        for (; *text; ++text)
            PutWord(*text);
        PutWord(0);
    }

    std::vector<WORD> m_words;
    size_t m_countAt = 0;
};

// What the probe reports; kept after the dialog closes.
struct SFileEditState
{
    bool open = false;
    CString folderText, fileText;
    CString folderNames, fileNames;
    // The browse notifications in the order they came, as "folder:" or "file:" and the code,
    // separated by commas.
    CString codes;
    int smallSel = -1, largeSel = -1, smallItems = 0, largeItems = 0;
    CString picker; // "ok", "cancel" or empty before the first run
    CString iconPath = kInitialIconFile;
    int iconIndex = 0;
    CString result;
};

// The one state shared by the dialog and the probe section, made at the first call.
SFileEditState& State()
{
    static SFileEditState state;
    return state;
}

// Joins the names the field has parsed from its text, so a.txt and b.txt give "a.txt|b.txt".
// Windows does not allow "|" in file names, which keeps the parts apart. No names give an empty
// string.
CString JoinedNames(CFileEditCtrl& field)
{
    CString joined;
    POSITION pos = field.GetFirstNamePos();
    while (pos)
    {
        if (!joined.IsEmpty())
            joined += L"|";
        joined += field.GetNextName(pos);
    }
    return joined;
}

class CFileEditProbeDlg : public CDialog
{
public:
    // All items are added before Get is called, since adding can move the template's memory. The
    // builder is a member so that the template still exists when DoModal runs after the
    // constructor.
    CFileEditProbeDlg() : m_template(L"Quilvern File Fields", 260, 112)
    {
        m_template.Add(0x82, -1, L"Folder:", SS_LEFT, 7, 9, 50, 8);
        m_template.Add(0x81, kFolderField, L"", WS_BORDER | WS_TABSTOP | ES_AUTOHSCROLL, 60, 7, 193, 13);
        m_template.Add(0x82, -1, L"Files:", SS_LEFT, 7, 27, 50, 8);
        m_template.Add(0x81, kFileField, L"", WS_BORDER | WS_TABSTOP | ES_AUTOHSCROLL, 60, 25, 193, 13);
        m_template.Add(0x82, -1, L"Tray icon:", SS_LEFT, 7, 46, 50, 8);
        // For a combo box the height includes the dropped list, hence 160 for a box that shows one
        // line when closed.
        m_template.Add(0x85, kSmallIcons, L"",
                       WS_TABSTOP | WS_VSCROLL | CBS_DROPDOWNLIST | CBS_OWNERDRAWFIXED | CBS_HASSTRINGS, 60, 44, 40, 160);
        m_template.Add(0x82, -1, L"Document icon:", SS_LEFT, 110, 46, 55, 8);
        m_template.Add(0x85, kLargeIcons, L"",
                       WS_TABSTOP | WS_VSCROLL | CBS_DROPDOWNLIST | CBS_OWNERDRAWFIXED | CBS_HASSTRINGS, 168, 44, 50, 200);
        m_template.Add(0x80, kChangeIcon, L"Change Icon...", BS_PUSHBUTTON | WS_TABSTOP, 7, 91, 70, 14);
        m_template.Add(0x80, IDOK, L"OK", BS_DEFPUSHBUTTON | WS_TABSTOP, 149, 91, 50, 14);
        m_template.Add(0x80, IDCANCEL, L"Cancel", BS_PUSHBUTTON | WS_TABSTOP, 203, 91, 50, 14);
        InitModalIndirect(m_template.Get(), AfxGetMainWnd());
    }

    static CFileEditProbeDlg* s_pOpen;

    // Reads the controls directly, without validation, so it needs their windows: call it only
    // between OnInitDialog and EndDialog.
    void Report(SFileEditState& state)
    {
        state.folderText = m_folder.GetWindowText();
        state.fileText = m_files.GetWindowText();
        state.folderNames = JoinedNames(m_folder);
        state.fileNames = JoinedNames(m_files);
        state.smallSel = m_small.GetCurSel();
        state.largeSel = m_large.GetCurSel();
        state.smallItems = m_small.GetCount();
        state.largeItems = m_large.GetCount();
    }

protected:
    void DoDataExchange(CDataExchange* pDX) override
    {
        DDX_FileEditCtrl(pDX, kFolderField, m_folder, kFolderOptions);
        // Checks the folder field right after its own exchange. When the check fails, UpdateData
        // returns FALSE and OnOK keeps the dialog open.
        DDV_FileEditCtrl(pDX, kFolderField);
        DDX_FileEditCtrl(pDX, kFileField, m_files, kFileOptions, L"Text Files (*.txt)|*.txt|All Files (*.*)|*.*||");
        DDX_Control(pDX, kSmallIcons, m_small);
        DDX_Control(pDX, kLargeIcons, m_large);
    }

    BOOL OnInitDialog() override
    {
        // The base class runs the data exchange that connects the controls, so it comes before
        // s_pOpen is set and before icons are added.
        CDialog::OnInitDialog();
        s_pOpen = this;
        // Starts each dialog afresh, so codes, the picker's answer and the icon path of an earlier
        // run do not show up in this one.
        State() = SFileEditState{};
        State().open = true;
        // The tray icons of the View page and the document icons of File Associations.
        m_small.AddIcon(128);
        m_large.AddIcon(128);
        m_large.AddIcon(129);
        // These 14 ids go into both boxes, after one icon of its own in the small box and two in
        // the large one: 15 and 16 icons added.
        for (UINT id = 187; id <= 200; ++id)
        {
            m_small.AddIcon(id);
            m_large.AddIcon(id);
        }
        m_small.SetCurSel(0);
        m_large.SetCurSel(0);
        return TRUE;
    }

    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override
    {
        if (LOWORD(wParam) == kChangeIcon && HIWORD(wParam) == BN_CLICKED)
        {
            SFileEditState& state = State();
            // The picker starts from the icon accepted last, or from the initial file at first.
            // Path and index change only on OK, so cancelling keeps the earlier choice.
            CIconDialog picker(state.iconPath, state.iconIndex, CIconDialog::kExpandEnvironment, this);
            const INT_PTR answer = picker.DoModal();
            // An answer other than IDOK counts as "cancel", a picker that could not be shown
            // included.
            state.picker = answer == IDOK ? L"ok" : L"cancel";
            if (answer == IDOK)
            {
                state.iconPath = picker.GetPath();
                state.iconIndex = picker.GetIconIndex();
            }
            return TRUE;
        }
        return CDialog::OnCommand(wParam, lParam);
    }

    BOOL OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* pResult) override
    {
        const auto* header = reinterpret_cast<const NMHDR*>(lParam);
        // Only the two browse notifications of the two file fields are recorded and end here; the
        // rest goes on to the base class.
        if ((header->idFrom == kFolderField || header->idFrom == kFileField) &&
            (header->code == FEC_NM_PREBROWSE || header->code == FEC_NM_POSTBROWSE))
        {
            CString code;
            code.Format(L"%s:%u", header->idFrom == kFolderField ? L"folder" : L"file", header->code);
            CString& codes = State().codes;
            codes += codes.IsEmpty() ? code : L"," + code;
            *pResult = 0;
            return TRUE;
        }
        return CDialog::OnNotify(wParam, lParam, pResult);
    }

    // When the exchange or the folder check fails, the dialog stays open and s_pOpen stays set, so
    // the probe goes on reading the live controls.
    void OnOK() override
    {
        if (!UpdateData(TRUE))
            return;
        Report(State());
        Finish(L"1");
        EndDialog(IDOK);
    }

    // Skips the exchange, so a text the check would refuse is still reported as it stands.
    void OnCancel() override
    {
        Report(State());
        Finish(L"2");
        EndDialog(IDCANCEL);
    }

private:
    // Marks the state as final and clears s_pOpen, after which the probe no longer touches the
    // controls. Report must have run before this. The result is "1" for OK and "2" for Cancel.
    void Finish(LPCWSTR result)
    {
        State().open = false;
        State().result = result;
        s_pOpen = nullptr;
    }

    CTemplateBuilder m_template;
    CFileEditCtrl m_folder;
    CFileEditCtrl m_files;
    CSmallIconComboBox m_small;
    CLargeIconComboBox m_large;
};

CFileEditProbeDlg* CFileEditProbeDlg::s_pOpen = nullptr;

// Refreshes the state first if a dialog is open; otherwise the values of the last one are
// reported. An empty result with open unset means no dialog has been shown yet, and then no line
// is written.
void AddFileEditLine(CProbeReport& report)
{
    SFileEditState& state = State();
    if (CFileEditProbeDlg* open = CFileEditProbeDlg::s_pOpen)
        open->Report(state);
    else if (state.result.IsEmpty() && !state.open)
        return; // never opened
    CString small, large, smallItems, largeItems, index;
    small.Format(L"%d", state.smallSel);
    large.Format(L"%d", state.largeSel);
    smallItems.Format(L"%d", state.smallItems);
    largeItems.Format(L"%d", state.largeItems);
    index.Format(L"%d", state.iconIndex);
    report.AddLine(L"fileedit", {{L"open", state.open ? L"1" : L"0"},
                                 {L"folder", state.folderText},
                                 {L"foldernames", state.folderNames},
                                 {L"file", state.fileText},
                                 {L"filenames", state.fileNames},
                                 {L"codes", state.codes},
                                 {L"small", small},
                                 {L"smallitems", smallItems},
                                 {L"large", large},
                                 {L"largeitems", largeItems},
                                 {L"picker", state.picker},
                                 {L"iconpath", state.iconPath},
                                 {L"iconindex", index},
                                 {L"result", state.result}});
}
}

void RegisterFileEditProbe()
{
    // A second call does nothing, so the section is not added twice and its line appears once per
    // report.
    static bool registered = false;
    if (registered)
        return;
    registered = true;
    AddProbeSection(&AddFileEditLine);
    AddProbeOpener(L"QuilvernProbeFileEdit", [](WPARAM, LPARAM) {
        // The modal loop still handles messages, so the opener can be triggered again while a
        // dialog is up; that request is dropped.
        if (CFileEditProbeDlg::s_pOpen)
            return;
        CFileEditProbeDlg dialog;
        dialog.DoModal();
        // The dialog is a local object, so the pointer must not stay set if DoModal ended without
        // passing through Finish.
        CFileEditProbeDlg::s_pOpen = nullptr;
    });
}
