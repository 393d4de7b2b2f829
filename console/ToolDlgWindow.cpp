// The tool record's properties dialog (215): the exchange of the fields, the enabling, the
// variables menu (183), the choosers and the Example of the command line.
#include "console/ToolDlg.h"

#include "console/ToolCommandLine.h"
#include "console/ToolHost.h"
#include "core/FileUtil.h"
#include "core/LocMenu.h"
#include "core/LocString.h"
#include "framework/dialogs/DataExchange.h"
#include "framework/win/WndMsgMap.h"
#include "htmltext/PPToolTip.h"
#include "kit/PopupBar.h"
#include "res/ConsoleRes.h"

#include <algorithm>
#include <iterator>

namespace
{
// Positions of the two submenus inside the variables menu, as GetSubMenu takes them. Reordering
// the menu resource means changing these two numbers.
constexpr int kArgumentsPopup = 0;
constexpr int kFolderPopup = 1;
constexpr UINT kTipInitialMs = 500;
constexpr UINT kTipAutoPopMs = 10000;

// One row ties a menu command to the edit control it writes into and the text it puts there.
// OnVariableCommand searches the table by nID, so an ID listed twice would only ever reach its
// first row.
struct SVariableCommand
{
    UINT nID;
    // The target edit also decides how the text goes in: for the arguments edit it passes through
    // ReferenceToInsert, for the folder edit it is inserted exactly as listed.
    int nEdit;
    LPCWSTR text;
};

// What each command of the variables menu inserts, and where.
constexpr SVariableCommand kVariableCommands[] = {
    {ID_TOOL_VAR_FILEPATH, IDC_TOOL_ARGUMENTS, L"%FILEPATH%"},
    {ID_TOOL_VAR_SFILEPATH, IDC_TOOL_ARGUMENTS, L"%SFILEPATH%"},
    {ID_TOOL_VAR_FILEDIR, IDC_TOOL_ARGUMENTS, L"%FILEDIR%"},
    {ID_TOOL_VAR_SFILEDIR, IDC_TOOL_ARGUMENTS, L"%SFILEDIR%"},
    {ID_TOOL_VAR_FILERELDIR, IDC_TOOL_ARGUMENTS, L"%FILERELDIR%"},
    {ID_TOOL_VAR_SFILERELDIR, IDC_TOOL_ARGUMENTS, L"%SFILERELDIR%"},
    {ID_TOOL_VAR_FILENAME, IDC_TOOL_ARGUMENTS, L"%FILENAME%"},
    {ID_TOOL_VAR_SFILENAME, IDC_TOOL_ARGUMENTS, L"%SFILENAME%"},
    {ID_TOOL_VAR_FILEEXT, IDC_TOOL_ARGUMENTS, L"%FILEEXT%"},
    {ID_TOOL_VAR_PROJECT_FILEPATH, IDC_TOOL_ARGUMENTS, L"%PROJECT_FILEPATH%"},
    {ID_TOOL_VAR_PROJECT_SFILEPATH, IDC_TOOL_ARGUMENTS, L"%PROJECT_SFILEPATH%"},
    {ID_TOOL_VAR_PROJECT_FOLDERPATH, IDC_TOOL_ARGUMENTS, L"%PROJECT_FOLDERPATH%"},
    {ID_TOOL_VAR_PROJECT_SFOLDERPATH, IDC_TOOL_ARGUMENTS, L"%PROJECT_SFOLDERPATH%"},
    {ID_TOOL_VAR_PROJECT_NAME, IDC_TOOL_ARGUMENTS, L"%PROJECT_NAME%"},
    {ID_TOOL_VAR_PROJECT_DESCRIPTION, IDC_TOOL_ARGUMENTS, L"%PROJECT_DESCRIPTION%"},
    {ID_TOOL_VAR_PROJECT_ORG, IDC_TOOL_ARGUMENTS, L"%PROJECT_ORG%"},
    {ID_TOOL_VAR_PROJECT_AUTHOR, IDC_TOOL_ARGUMENTS, L"%PROJECT_AUTHOR%"},
    {ID_TOOL_VAR_LINE, IDC_TOOL_ARGUMENTS, L"%LINE%"},
    {ID_TOOL_VAR_COLUMN, IDC_TOOL_ARGUMENTS, L"%COLUMN%"},
    {ID_TOOL_VAR_SELTEXT, IDC_TOOL_ARGUMENTS, L"%SELTEXT%"},
    {ID_TOOL_VAR_CURDIR, IDC_TOOL_ARGUMENTS, L"%CURDIR%"},
    {ID_TOOL_VAR_SCURDIR, IDC_TOOL_ARGUMENTS, L"%SCURDIR%"},
    {ID_TOOL_FOLDER_CURDIR, IDC_TOOL_FOLDER, L"%CURDIR%"},
    {ID_TOOL_FOLDER_FILEDIR, IDC_TOOL_FOLDER, L"%FILEDIR%"},
    {ID_TOOL_FOLDER_PROJECT, IDC_TOOL_FOLDER, L"%PROJECT_FOLDERPATH%"},
};

struct SToolTip
{
    int nControl;
    UINT nText; // "title|body"
};

constexpr SToolTip kToolTips[] = {
    {IDC_TOOL_DESCRIPTION, IDS_TOOL_TIP_DESCRIPTION}, {IDC_TOOL_FILE_TYPES, IDS_TOOL_TIP_FILE_TYPES},
    {IDC_TOOL_COMMAND, IDS_TOOL_TIP_COMMAND},         {IDC_TOOL_ARGUMENTS, IDS_TOOL_TIP_ARGUMENTS},
    {IDC_TOOL_FOLDER, IDS_TOOL_TIP_FOLDER},           {IDC_TOOL_HOTKEY, IDS_TOOL_TIP_HOTKEY},
    {IDC_TOOL_EXAMPLE, IDS_TOOL_TIP_EXAMPLE},
};

// The options that only an input/output pane gives.
constexpr int kPaneOptions[] = {IDC_TOOL_CLOSE_ON_EXIT, IDC_TOOL_END_LINE, IDC_TOOL_OUTPUT_PANE,
                                IDC_TOOL_NEW_DOCUMENT};

// The tooltip text of a "title|body" string: the picture, the title and the body.
CString ToolTipText(UINT nText)
{
    const CString both = LoadStringById(nText);
    // Only the first bar splits the string. "Save|First line\nSecond" gives the title "Save" and
    // the body "First line<br>Second"; a string without a bar becomes the title with an empty
    // body.
    const int bar = both.Find(L'|');
    const CString title = bar >= 0 ? both.Left(bar) : both;
    CString body = bar >= 0 ? both.Mid(bar + 1) : CString();
    body.Replace(L"\n", L"<br>");
    CString text;
    // The format resource has to take an integer and two strings in exactly this order, since
    // nothing checks the arguments against a text loaded at run time.
    text.Format(LoadStringById(IDS_TOOL_TIP_FORMAT), IDB_TOOL_TIP, title.GetString(), body.GetString());
    return text;
}
} // namespace

IMPLEMENT_DYNAMIC(CToolDlg, CLocDialog)

BEGIN_MESSAGE_MAP(CToolDlg, CLocDialog)
    ON_WM_DESTROY()
    ON_EN_CHANGE(IDC_TOOL_DESCRIPTION, UpdateControls)
    ON_EN_CHANGE(IDC_TOOL_COMMAND, OnCommandChanged)
    ON_BN_CLICKED(IDC_TOOL_USE_OUTPUT, UpdateControls)
    ON_BN_CLICKED(IDC_TOOL_BROWSE, OnBrowse)
    ON_BN_CLICKED(IDC_TOOL_ARGUMENTS_MENU, OnArgumentsMenu)
    ON_BN_CLICKED(IDC_TOOL_FOLDER_MENU, OnFolderMenu)
    ON_BN_CLICKED(IDC_TOOL_CHANGE_ICON, OnChangeIcon)
    ON_BN_CLICKED(IDC_TOOL_EXAMPLE, OnExample)
    ON_COMMAND_RANGE(ID_TOOL_VAR_FILEEXT, ID_TOOL_VAR_SFILERELDIR, OnVariableCommand)
END_MESSAGE_MAP()

WORD CToolDlg::HotKeyToControl(DWORD hotKey)
{
    // Bits 18-20 (FSHIFT, FCONTROL, FALT) are the control's HOTKEYF_SHIFT, _CONTROL, _ALT.
    return MAKEWORD(LOBYTE(LOWORD(hotKey)), (hotKey >> 18) & 0x7);
}

// The inverse of HotKeyToControl for the key and the three modifiers. Ctrl+F5 arrives as 0x0274:
// the high byte 2 shifted by 18 gives 0x80000, and adding the key 0x74 gives 0x80074, whose high
// word 8 is FCONTROL.
DWORD CToolDlg::HotKeyFromControl(WORD controlKey)
{
    // Any other modifier (the extended-key flag) is dropped.
    return ((static_cast<DWORD>(HIBYTE(controlKey)) & 0x7) << 18) + LOBYTE(controlKey);
}

BOOL CToolDlg::OnInitDialog()
{
    // The list is filled before the base call, because that call runs the exchange that selects an
    // entry by index. The order of the items is the meaning of m_nOutputPane: 0 the active pane, 1
    // and 2 the numbered ones.
    const HWND panes = ::GetDlgItem(m_hWnd, IDC_TOOL_OUTPUT_PANE);
    for (LPCWSTR item : {L"Active pane", L"Pane 1", L"Pane 2"})
        ::SendMessageW(panes, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(item));
    // This loads the record into the controls and attaches the button members, so the icons below
    // can only be set after it.
    CLocDialog::OnInitDialog();
    const struct
    {
        CXButton& button;
        int nIcon;
    } buttons[] = {{m_okButton, 0},      {m_cancelButton, 1},    {m_exampleButton, 17},
                   {m_browseButton, 10}, {m_argumentsButton, 11}, {m_folderButton, 11}};
    for (const auto& entry : buttons)
        entry.button.SetIconByIndex(entry.nIcon);
    // OnDestroy drops the tooltip object, so a record whose dialog is shown a second time gets a
    // new one here.
    if (!m_pToolTip)
        MakeToolTips();
    // Runs last because it judges the texts standing in the controls, which the exchange has
    // filled by now.
    UpdateControls();
    return TRUE;
}

void CToolDlg::MakeToolTips()
{
    m_pToolTip = std::make_unique<CPPToolTip>();
    // Tooltips are optional: when the window cannot be created the object is dropped, and the
    // dialog works on without it because the other users test m_pToolTip first.
    if (!m_pToolTip->Create(this, TRUE))
    {
        m_pToolTip.reset();
        return;
    }
    m_pToolTip->SetDelayTime(CPPToolTip::DelayInitial, kTipInitialMs);
    m_pToolTip->SetDelayTime(CPPToolTip::DelayAutoPop, kTipAutoPopMs);
    m_pToolTip->SetDelayTime(CPPToolTip::DelayFadeIn, 1);
    m_pToolTip->SetDelayTime(CPPToolTip::DelayFadeOut, 1);
    // A control that is not in the dialog is passed over, so the table may name more controls than
    // the template has.
    for (const SToolTip& tip : kToolTips)
        if (CWnd* control = GetDlgItem(tip.nControl))
            m_pToolTip->AddTool(control, ToolTipText(tip.nText));
}

void CToolDlg::OnDestroy()
{
    // The tooltip window goes while the dialog's own window still exists. The reset pointer then
    // tells PreTranslateMessage that there is nothing left to relay to.
    if (m_pToolTip)
    {
        m_pToolTip->DestroyWindow();
        m_pToolTip.reset();
    }
    CLocDialog::OnDestroy();
}

BOOL CToolDlg::PreTranslateMessage(MSG* pMsg)
{
    // Relayed before the base call, which may consume the message as dialog navigation and end its
    // handling there.
    if (m_pToolTip && m_pToolTip->m_hWnd)
        m_pToolTip->RelayEvent(pMsg);
    return CLocDialog::PreTranslateMessage(pMsg);
}

// Runs in both directions: with m_bSaveAndValidate FALSE the record fills the controls, with TRUE
// the controls are read back. The controls are attached first, since the hot-key code at the end
// works through m_hotKey rather than a control ID.
void CToolDlg::DoDataExchange(CDataExchange* pDX)
{
    CLocDialog::DoDataExchange(pDX);
    DDX_Control(pDX, IDC_TOOL_CHANGE_ICON, m_changeIconButton);
    DDX_Control(pDX, IDC_TOOL_EXAMPLE, m_exampleButton);
    DDX_Control(pDX, IDC_TOOL_BROWSE, m_browseButton);
    DDX_Control(pDX, IDC_TOOL_ARGUMENTS_MENU, m_argumentsButton);
    DDX_Control(pDX, IDC_TOOL_FOLDER_MENU, m_folderButton);
    DDX_Control(pDX, IDOK, m_okButton);
    DDX_Control(pDX, IDCANCEL, m_cancelButton);
    DDX_Control(pDX, IDC_TOOL_HOTKEY, m_hotKey);
    DDX_Text(pDX, IDC_TOOL_DESCRIPTION, m_strDescription);
    DDX_Text(pDX, IDC_TOOL_FILE_TYPES, m_strFileTypes);
    DDX_Text(pDX, IDC_TOOL_COMMAND, m_strCommand);
    DDX_Text(pDX, IDC_TOOL_ARGUMENTS, m_strArguments);
    DDX_Text(pDX, IDC_TOOL_FOLDER, m_strInitialFolder);
    DDX_Check(pDX, IDC_TOOL_PROMPT, m_bPromptArguments);
    DDX_Check(pDX, IDC_TOOL_SAVE_FILE, m_bSaveFile);
    DDX_Check(pDX, IDC_TOOL_RELOAD, m_bLoadFileAfterRunning);
    DDX_Check(pDX, IDC_TOOL_USE_OUTPUT, m_bUseOutputWindow);
    DDX_Check(pDX, IDC_TOOL_CLOSE_ON_EXIT, m_bCloseWindowOnExit);
    DDX_Check(pDX, IDC_TOOL_END_LINE, m_bWarningOnTerminate);
    DDX_Check(pDX, IDC_TOOL_NEW_DOCUMENT, m_bOutputToNewDocument);
    DDX_Check(pDX, IDC_TOOL_ONE_INSTANCE, m_bOneInstanceOnly);
    // Corrected in the record itself, not just on screen: a stored 7 becomes 0 here, and OK then
    // keeps the 0.
    if (!pDX->m_bSaveAndValidate && (m_nOutputPane < 0 || m_nOutputPane > 2))
        m_nOutputPane = 0; // a stored value the list does not have shows as the active pane
    DDX_CBIndex(pDX, IDC_TOOL_OUTPUT_PANE, m_nOutputPane);
    if (pDX->m_bSaveAndValidate)
    {
        // "HTM, Html" is stored "htm,html": the types are compared as written.
        m_strFileTypes.Remove(L' ');
        m_strFileTypes.Remove(L'\t');
        m_strFileTypes.MakeLower();
        // The hot-key control is read by hand because its word packs the modifiers differently
        // from the "HotKey" value, so it has to be converted on the way in and out.
        m_dwHotKey = HotKeyFromControl(LOWORD(m_hotKey.GetHotKey()));
    }
    else
    {
        const WORD key = HotKeyToControl(m_dwHotKey);
        m_hotKey.SetHotKey(LOBYTE(key), HIBYTE(key));
        ShowIcon(m_strCommand);
    }
}

void CToolDlg::OnOK()
{
    // Enter presses OK also while it is disabled.
    if (!::IsWindowEnabled(::GetDlgItem(m_hWnd, IDOK)))
        return;
    // The base call reads the controls into the record through DoDataExchange and closes the
    // dialog. Leaving early above keeps an incomplete tool out of the record.
    CLocDialog::OnOK();
}

// Reads the controls directly instead of calling UpdateData, so typing changes nothing in the
// record and Cancel still has nothing to undo.
void CToolDlg::UpdateControls()
{
    if (!m_hWnd)
        return;
    // Remembered because enabling and disabling windows can disturb the keyboard focus while the
    // user is typing; it is given back below only if that control is still enabled.
    const HWND focus = ::GetFocus();
    CString description;
    CString command;
    GetDlgItemText(IDC_TOOL_DESCRIPTION, description);
    GetDlgItemText(IDC_TOOL_COMMAND, command);
    // The program a run starts: the environment's variables expanded, and a name without a
    // folder sought as the system seeks it.
    const CString expanded = ExpandToolText(command, LookUpEnvironmentVariable);
    // An empty command is not searched for. It counts as type 0, which keeps OK disabled just as a
    // file that is no program does.
    const CString program = command.IsEmpty() ? CString() : FindProgramFile(expanded);
    const int type = program.IsEmpty() ? 0 : GetProgramType(program);
    const BOOL bOk = !description.IsEmpty() && type != 0;
    const BOOL bConsole = type == 2;
    // For a Windows program the check box is only disabled, not cleared, so its tick still counts
    // when the command is changed back to a console program.
    const BOOL bInPane = bConsole && IsDlgButtonChecked(IDC_TOOL_USE_OUTPUT) == BST_CHECKED;
    ::EnableWindow(::GetDlgItem(m_hWnd, IDOK), bOk);
    ::EnableWindow(::GetDlgItem(m_hWnd, IDC_TOOL_USE_OUTPUT), bConsole);
    for (int nID : kPaneOptions)
        ::EnableWindow(::GetDlgItem(m_hWnd, nID), bInPane);
    if (focus && ::IsWindowEnabled(focus))
        ::SetFocus(focus);

    // What keeps OK or the pane options disabled, field by field; else which file a name
    // without a folder runs.
    CLocString hint;
    // The first matching case wins, so one obstacle is shown at a time, in the order of the
    // fields. A console program typed with its folder matches none of them and leaves the hint
    // empty.
    if (description.IsEmpty())
        hint = LoadStringById(IDS_TOOL_HINT_DESCRIPTION);
    else if (command.IsEmpty())
        hint = LoadStringById(IDS_TOOL_HINT_COMMAND);
    else if (program.IsEmpty())
        hint.Format(IDS_TOOL_HINT_NOT_FOUND, command.GetString());
    else if (type == 0)
        hint.Format(IDS_TOOL_HINT_NOT_PROGRAM, program.GetString());
    else if (type == 1)
        hint.Format(IDS_TOOL_HINT_WINDOWS_PROGRAM, program.GetString());
    else if (GetPathFolder(expanded).IsEmpty())
        hint.Format(IDS_TOOL_HINT_FOUND, program.GetString());
    SetDlgItemText(IDC_TOOL_HINT, hint);
}

// The picture follows the typed command only while no icon file is chosen; a chosen icon does not
// depend on the command.
void CToolDlg::OnCommandChanged()
{
    UpdateControls();
    if (m_strIconFile.IsEmpty())
    {
        CString command;
        GetDlgItemText(IDC_TOOL_COMMAND, command);
        ShowIcon(command);
    }
}

// Takes the command as a parameter because the typed text can differ from m_strCommand until OK.
// The icon file and index, in contrast, come from the record.
void CToolDlg::ShowIcon(const CString& command)
{
    if (!m_hWnd)
        return;
    m_shownIcon.Destroy();
    if (!m_strIconFile.IsEmpty())
        m_shownIcon.LoadFromFile(m_strIconFile, m_nIconIndex, FALSE);
    // Reached both without an icon file and when that file gave no icon, so a missing icon file
    // falls back to the icon of the command.
    if (!m_shownIcon.GetHandle() && !command.IsEmpty())
        m_shownIcon.LoadShellIcon(ProgramFileOrCommand(command), FALSE, FILE_ATTRIBUTE_NORMAL);
    // The static control does not own the icon it is given, so m_shownIcon has to keep it alive
    // while it is shown. Without any icon the null handle clears the picture.
    SendDlgItemMessage(IDC_TOOL_ICON, STM_SETICON, reinterpret_cast<WPARAM>(m_shownIcon.GetHandle()));
}

void CToolDlg::OnBrowse()
{
    CString path;
    GetDlgItemText(IDC_TOOL_COMMAND, path);
    // The edit is rewritten only when a program was chosen; otherwise the typed text stays as it
    // is.
    if (CToolHost::Current().AskProgramPath(this, path))
        SetDlgItemText(IDC_TOOL_COMMAND, path); // the change updates the enabling and the icon
}

void CToolDlg::OnArgumentsMenu()
{
    ShowVariablesMenu(kArgumentsPopup, IDC_TOOL_ARGUMENTS_MENU);
}

void CToolDlg::OnFolderMenu()
{
    ShowVariablesMenu(kFolderPopup, IDC_TOOL_FOLDER_MENU);
}

void CToolDlg::ShowVariablesMenu(int nPopup, int nButton)
{
    CLocMenu menu;
    if (!menu.LoadMenu(IDR_TOOL_VARIABLES_MENU))
        return;
    // The submenu belongs to the menu object, so that object must live until the bar has loaded
    // its commands.
    CMenu* popup = menu.GetSubMenu(nPopup);
    if (!popup)
        return;
    CXTPPopupBar* bar = CXTPPopupBar::CreatePopupBar(nullptr);
    if (!bar->LoadMenu(popup))
    {
        // The bar is reference-counted: every way out after its creation has to release it, here
        // as well as after tracking.
        bar->InternalRelease();
        return;
    }
    RECT button = {};
    ::GetWindowRect(::GetDlgItem(m_hWnd, nButton), &button);
    // The command is carried out once the menu has closed.
    const UINT command =
        CXTPPopupBar::TrackPopupMenu(bar, TPM_LEFTALIGN | TPM_TOPALIGN | TPM_RETURNCMD, button.right, button.top, this);
    bar->InternalRelease();
    // TPM_RETURNCMD makes the tracking return the chosen command, and 0 when the menu was
    // dismissed, in which case the edits stay untouched.
    if (command)
        OnVariableCommand(command);
}

void CToolDlg::OnVariableCommand(UINT nID)
{
    // Browse For Folder has no row in the table because it replaces the whole folder text instead
    // of the selection.
    if (nID == ID_TOOL_FOLDER_BROWSE)
    {
        CString folder;
        GetDlgItemText(IDC_TOOL_FOLDER, folder);
        if (CToolHost::Current().AskFolder(this, folder))
            SetDlgItemText(IDC_TOOL_FOLDER, folder);
        return;
    }
    auto found = std::find_if(std::begin(kVariableCommands), std::end(kVariableCommands),
                              [nID](const SVariableCommand& entry) { return entry.nID == nID; });
    if (found == std::end(kVariableCommands))
        return;
    CString text = found->text;
    if (found->nEdit == IDC_TOOL_ARGUMENTS)
    {
        // A value reaches the program as one argument whatever is written around it; the
        // quotes say so where the user would write them.
        CString arguments;
        GetDlgItemText(IDC_TOOL_ARGUMENTS, arguments);
        DWORD start = 0;
        DWORD end = 0;
        SendDlgItemMessage(IDC_TOOL_ARGUMENTS, EM_GETSEL, reinterpret_cast<WPARAM>(&start),
                           reinterpret_cast<LPARAM>(&end));
        // The texts before and after the selection are passed without the selection itself, since
        // it is about to be replaced. With "-f %LINE% x" and %LINE% selected, start is 3 and end
        // is 9, giving "-f " and " x".
        text = ReferenceToInsert(arguments.Left(static_cast<int>(start)), arguments.Mid(static_cast<int>(end)), text);
    }
    // Without a selection the text goes in at the caret. TRUE lets the user undo the insertion in
    // the edit.
    SendDlgItemMessage(found->nEdit, EM_REPLACESEL, TRUE, reinterpret_cast<LPARAM>(text.GetString()));
}

void CToolDlg::OnChangeIcon()
{
    // Brings the typed command into the record first, since it serves below as the chooser's
    // starting file and as the fallback for the picture. The fields stay taken even if the chooser
    // is cancelled.
    if (!UpdateData(TRUE))
        return;
    CString file = m_strIconFile.IsEmpty() ? m_strCommand : m_strIconFile;
    // A negative stored index starts the chooser at 0, while a 3 stays 3.
    int index = std::max(m_nIconIndex, 0);
    if (!CToolHost::Current().AskIcon(this, file, index))
        return;
    m_strIconFile = file;
    m_nIconIndex = index;
    // Both of the record's own icons were made for the earlier choice and must not outlive it; the
    // dialog's picture is a separate icon that ShowIcon renews.
    m_icons[0].Destroy();
    m_icons[1].Destroy();
    ShowIcon(m_strCommand);
}

void CToolDlg::OnExample()
{
    // The example is the line a run would start now, from the texts as typed.
    const CString command = m_strCommand;
    // MakeExample works on the record's members, so the fields that shape the line are saved,
    // overwritten with what is typed and put back. UpdateData would leave the typed values in the
    // record after Cancel.
    const CString arguments = m_strArguments;
    const CString folder = m_strInitialFolder;
    const BOOL bPrompt = m_bPromptArguments;
    const BOOL bUseOutput = m_bUseOutputWindow;
    const BOOL bCloseOnExit = m_bCloseWindowOnExit;
    GetDlgItemText(IDC_TOOL_COMMAND, m_strCommand);
    GetDlgItemText(IDC_TOOL_ARGUMENTS, m_strArguments);
    GetDlgItemText(IDC_TOOL_FOLDER, m_strInitialFolder);
    m_bPromptArguments = IsDlgButtonChecked(IDC_TOOL_PROMPT) == BST_CHECKED;
    m_bUseOutputWindow = IsDlgButtonChecked(IDC_TOOL_USE_OUTPUT) == BST_CHECKED;
    m_bCloseWindowOnExit = IsDlgButtonChecked(IDC_TOOL_CLOSE_ON_EXIT) == BST_CHECKED;
    CString text;
    const BOOL bMade = MakeExample(text);
    // Put back whether or not the example was made, and before the message box opens. A return
    // added between the saving and this point would leave typed values in the record.
    m_strCommand = command;
    m_strArguments = arguments;
    m_strInitialFolder = folder;
    m_bPromptArguments = bPrompt;
    m_bUseOutputWindow = bUseOutput;
    m_bCloseWindowOnExit = bCloseOnExit;
    // Nothing is shown on FALSE: the user either cancelled the prompt or has already been told
    // which value was refused.
    if (bMade)
        CToolHost::Current().ShowMessage(text, MB_OK | MB_ICONINFORMATION);
}
