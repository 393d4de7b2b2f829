/*
 * Moves the view options between the registry, the page's members and its controls. LoadSettings
 * fills the members through ReadValues and shows them; DoDataExchange fetches them back and checks
 * them; OnOK works from the members alone, so the exchange has to succeed before it. After writing
 * two registry sections, OnOK applies what can change at once to the host and the open text and
 * hex views. The quick view, hiding and closing options are only stored here.
 */
#include "options/PageView.h"

#include "options/OptionsHost.h"
#include "options/OptionsSettings.h"

#include "core/LocDDX.h"
#include "editor/EditorSettings.h"
#include "editor/view/TextEditView.h"
#include "framework/dialogs/DataExchange.h"
#include "hexedit/HexEditView.h"
#include "hexedit/HexViewSettings.h"
#include "res/OptionsRes.h"

namespace
{
constexpr DWORD kMarkModified = 0x1;
constexpr DWORD kClearWithoutUndo = 0x2;
constexpr DWORD kClearOnSave = 0x100;
constexpr UINT kViewProgramIcon = 128;
constexpr UINT kViewFirstTrayIcon = 187;
constexpr int kTrayIconCount = 14;

// Index 0 gives resource 128; the rest run on from 187: index 1 is 187 and index 14 is 200. The
// combo box is filled in the same order, so its selection can be passed here unchanged.
UINT TrayIconResource(int index)
{
    return index == 0 ? kViewProgramIcon : kViewFirstTrayIcon - 1 + index;
}
}

IMPLEMENT_DYNAMIC(CPageView, COptionsPage)

BEGIN_MESSAGE_MAP(CPageView, COptionsPage)
END_MESSAGE_MAP()

CPageView::CPageView() : COptionsPage(IDD_PAGE_VIEW, 1)
{
}

// All three boxes ticked give 0x1 | 0x2 | 0x100, or 0x103. Without bMark the result is 0, so the
// ticks of the other two are not remembered once marking is off.
int CPageView::EditMarksFromBoxes(BOOL bMark, BOOL bClearNoUndo, BOOL bClearOnSave)
{
    if (!bMark)
        return 0;
    return static_cast<int>(kMarkModified | (bClearNoUndo ? kClearWithoutUndo : 0) | (bClearOnSave ? kClearOnSave : 0));
}

void CPageView::ReadValues()
{
    m_bQuickView = Read(OptionsSettings::AutoShowQuickView);
    m_bOnTop = Read(OptionsSettings::KeepWindowVisible);
    m_bFilePath = Read(EditorSettings::ShowFilePath);
    m_bTray = Read(OptionsSettings::ShowTrayIcon);
    m_nTrayIcon = Read(OptionsSettings::TrayIcon);
    m_bHideOnMinimize = Read(OptionsSettings::HideOnMinimize);
    m_bHideOnClose = Read(OptionsSettings::HideOnClose);
    m_bCloseAll = Read(OptionsSettings::CloseAllDocsOnHideWindow);
    m_bWordWrap = Read(EditorSettings::WordWrap);
    m_bWrapMarks = Read(EditorSettings::WordWrapMarksVisible);
    m_bLineNumbers = Read(EditorSettings::ShowLinesInMargin);
    m_bCurrentLine = Read(EditorSettings::MarkCurrentLine);
    m_bSpaces = Read(EditorSettings::ViewSpaces);
    m_bTabs = Read(EditorSettings::ViewTabs);
    // The reverse of EditMarksFromBoxes: 0x101 ticks modified and clear on save. Other bits are
    // not kept, as OnOK builds the value anew from the three boxes.
    const DWORD marks = static_cast<DWORD>(Read(EditorSettings::EditMarks));
    m_bMarkModified = (marks & kMarkModified) != 0;
    m_bClearNoUndo = (marks & kClearWithoutUndo) != 0;
    m_bClearOnSave = (marks & kClearOnSave) != 0;
    m_bShowAddress = Read(HexEditSettings::ShowAddress);
    m_bHexAddress = Read(HexEditSettings::ShowHexAddress);
    m_nBytesPerRow = static_cast<DWORD>(Read(HexEditSettings::BytePerRow));
}

void CPageView::LoadSettings()
{
    ReadValues();
    // Before the dialog exists only the members are filled. The test on m_trayIcons holds the
    // exchange back until OnInitDialog has attached the combo box.
    if (m_hWnd && m_trayIcons.m_hWnd)
    {
        UpdateData(FALSE);
        UpdateControls();
    }
    SetModified(FALSE);
}

BOOL CPageView::OnInitDialog()
{
    m_trayIcons.SubclassDlgItem(IDC_VIEW_TRAY_ICON, this);
    // Runs to kTrayIconCount inclusive, because index 0 comes on top of the 14 numbered icons: 15
    // items in all.
    for (int i = 0; i <= kTrayIconCount; ++i)
        m_trayIcons.AddIcon(TrayIconResource(i));
    return COptionsPage::OnInitDialog();
}

void CPageView::DoDataExchange(CDataExchange* pDX)
{
    COptionsPage::DoDataExchange(pDX);
    DDX_Check(pDX, IDC_VIEW_QUICK_VIEW, m_bQuickView);
    DDX_Check(pDX, IDC_VIEW_ON_TOP, m_bOnTop);
    DDX_Check(pDX, IDC_VIEW_FILE_PATH, m_bFilePath);
    DDX_Check(pDX, IDC_VIEW_TRAY, m_bTray);
    DDX_CBIndex(pDX, IDC_VIEW_TRAY_ICON, m_nTrayIcon);
    // No selection comes back as -1, which TrayIconResource would turn into 185, outside its
    // range; 0 gives the first icon instead.
    if (pDX->m_bSaveAndValidate && m_nTrayIcon < 0)
        m_nTrayIcon = 0;
    DDX_Check(pDX, IDC_VIEW_HIDE_MINIMIZED, m_bHideOnMinimize);
    DDX_Check(pDX, IDC_VIEW_HIDE_ON_CLOSE, m_bHideOnClose);
    DDX_Check(pDX, IDC_VIEW_CLOSE_ALL, m_bCloseAll);
    DDX_Check(pDX, IDC_VIEW_WORD_WRAP, m_bWordWrap);
    DDX_Check(pDX, IDC_VIEW_WRAP_MARKS, m_bWrapMarks);
    DDX_Check(pDX, IDC_VIEW_LINE_NUMBERS, m_bLineNumbers);
    DDX_Check(pDX, IDC_VIEW_CURRENT_LINE, m_bCurrentLine);
    DDX_Check(pDX, IDC_VIEW_SPACES, m_bSpaces);
    DDX_Check(pDX, IDC_VIEW_TABS, m_bTabs);
    DDX_Check(pDX, IDC_VIEW_MARK_MODIFIED, m_bMarkModified);
    DDX_Check(pDX, IDC_VIEW_CLEAR_NO_UNDO, m_bClearNoUndo);
    DDX_Check(pDX, IDC_VIEW_CLEAR_ON_SAVE, m_bClearOnSave);
    DDX_Check(pDX, IDC_VIEW_HEX_OFFSETS, m_bShowAddress);
    DDX_Check(pDX, IDC_VIEW_HEX_HEXADECIMAL, m_bHexAddress);
    LocDDX_TextDWord(pDX, IDC_VIEW_HEX_BYTES, m_nBytesPerRow);
    // Rows wider than the view draws would stall it.
    if (pDX->m_bSaveAndValidate && m_nBytesPerRow > static_cast<DWORD>(kHexMaxBytesPerRow))
        LocDDV_MinMaxUInt(pDX, m_nBytesPerRow, 1, kHexMaxBytesPerRow);
    // Zero gets its own test, because the one above runs only for values over the maximum.
    // PrepareEditCtrl comes before Fail so that the box concerned is known when Fail ends the
    // exchange.
    if (pDX->m_bSaveAndValidate && m_nBytesPerRow == 0)
    {
        LocMessageBox(IDS_OPTIONS_VALUE_INVALID, MB_ICONEXCLAMATION);
        pDX->PrepareEditCtrl(IDC_VIEW_HEX_BYTES);
        pDX->Fail();
    }
}

void CPageView::UpdateControls()
{
    const BOOL tray = IsTicked(IDC_VIEW_TRAY);
    EnableControl(IDC_VIEW_HIDE_MINIMIZED, tray);
    EnableControl(IDC_VIEW_HIDE_ON_CLOSE, tray);
    // Needs both ticks. Turning the tray box off greys this one even while hide on close stays
    // ticked, since greying a box does not untick it; OnOK then stores the ticks as they are.
    EnableControl(IDC_VIEW_CLOSE_ALL, tray && IsTicked(IDC_VIEW_HIDE_ON_CLOSE));
    const BOOL marks = IsTicked(IDC_VIEW_MARK_MODIFIED);
    EnableControl(IDC_VIEW_CLEAR_NO_UNDO, marks);
    EnableControl(IDC_VIEW_CLEAR_ON_SAVE, marks);
}

void CPageView::OnOK()
{
    const int editMarks = EditMarksFromBoxes(m_bMarkModified, m_bClearNoUndo, m_bClearOnSave);
    {
        CRegKeyEx key;
        if (OpenForWrite(key))
        {
            WriteValue(OptionsSettings::KeepWindowVisible, m_bOnTop, key);
            WriteValue(EditorSettings::ShowFilePath, m_bFilePath, key);
            WriteValue(OptionsSettings::ShowTrayIcon, m_bTray, key);
            WriteValue(OptionsSettings::TrayIcon, m_nTrayIcon, key);
            WriteValue(OptionsSettings::AutoShowQuickView, m_bQuickView, key);
            WriteValue(EditorSettings::ViewTabs, m_bTabs, key);
            WriteValue(EditorSettings::ViewSpaces, m_bSpaces, key);
            WriteValue(EditorSettings::ShowLinesInMargin, m_bLineNumbers, key);
            WriteValue(EditorSettings::MarkCurrentLine, m_bCurrentLine, key);
            WriteValue(OptionsSettings::HideOnClose, m_bHideOnClose, key);
            WriteValue(OptionsSettings::HideOnMinimize, m_bHideOnMinimize, key);
            WriteValue(OptionsSettings::CloseAllDocsOnHideWindow, m_bCloseAll, key);
            WriteValue(EditorSettings::EditMarks, editMarks, key);
            WriteValue(EditorSettings::WordWrap, m_bWordWrap, key);
            WriteValue(EditorSettings::WordWrapMarksVisible, m_bWrapMarks, key);
        }
    }
    {
        CRegKeyEx hexKey;
        // The hex values live in a section of their own, so they need a second key. The cast to
        // int loses nothing after an exchange that kept the number between 1 and
        // kHexMaxBytesPerRow.
        if (OpenForWrite(hexKey, kHexSettingsSection))
        {
            WriteValue(HexEditSettings::ShowAddress, m_bShowAddress, hexKey);
            WriteValue(HexEditSettings::ShowHexAddress, m_bHexAddress, hexKey);
            WriteValue(HexEditSettings::BytePerRow, static_cast<int>(m_nBytesPerRow), hexKey);
        }
    }
    ReportWriteFailures();

    IOptionsHost& host = OptionsHost();
    host.SetAlwaysOnTop(m_bOnTop);
    host.ShowTrayIcon(m_bTray, TrayIconResource(m_nTrayIcon));
    // Views that are neither text nor hex are passed over. editMarks is the same number that was
    // written above, so open views and the stored value agree.
    ForEachOpenView([&](CView* view) {
        if (auto* textView = DYNAMIC_DOWNCAST(CTextEditView, view))
        {
            textView->SetShowTabs(m_bTabs);
            textView->SetShowSpaces(m_bSpaces);
            textView->SetShowLineNumbers(m_bLineNumbers);
            textView->SetMarkCurrentLine(m_bCurrentLine);
            textView->SetEditMarks(static_cast<DWORD>(editMarks));
            textView->SetWordWrap(m_bWordWrap);
            textView->SetWordWrapMarksVisible(m_bWrapMarks);
        }
        else if (auto* hexView = DYNAMIC_DOWNCAST(CHexEditView, view))
        {
            hexView->SetAddressAndRow(m_bShowAddress, m_bHexAddress, static_cast<int>(m_nBytesPerRow));
        }
    });
    if (host.GetActiveChildView())
    {
        host.UpdateFrameTitles();
        RepaintActiveView();
    }
    SetModified(FALSE);
}
