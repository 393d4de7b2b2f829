/*
 * Edits what happens on closing, how backups are made and how often files are saved automatically.
 * Several settings pack a switch and a value into one number, where zero means off; loading splits
 * them into a tick and a field, and OnOK joins them again. Validation checks a folder only if the
 * chosen options use it. UpdateControls works from the ticks on screen, so it must follow the
 * exchange that sets them.
 */
#include "options/PageSave.h"

#include "options/OptionsHost.h"
#include "options/OptionsSettings.h"

#include "core/FileUtil.h"
#include "core/LocDDX.h"
#include "editor/EditorSettings.h"
#include "framework/dialogs/DataExchange.h"
#include "res/OptionsRes.h"

namespace
{
constexpr DWORD kDefaultMinutes = 10;
constexpr int kFolderMode = 3; // the radio of mode 4, a copy in the backup folder

// Zero means the period is off, so the field offers 10 instead; a shown 0 would fail the range
// check, which starts at 1. A stored 25 is shown as 25.
DWORD MinutesShown(int stored)
{
    return stored != 0 ? static_cast<DWORD>(stored) : kDefaultMinutes;
}
}

IMPLEMENT_DYNAMIC(CPageSave, COptionsPage)

BEGIN_MESSAGE_MAP(CPageSave, COptionsPage)
END_MESSAGE_MAP()

CPageSave::CPageSave() : COptionsPage(IDD_PAGE_SAVE, 2)
{
}

// Drops one trailing backslash before the path is expanded, so "D:\Backup\" is handled as
// "D:\Backup". An empty path is returned as it is.
CString CPageSave::ShownFolder(const CString& stored)
{
    CString folder = stored;
    if (folder.GetLength() > 0 && folder[folder.GetLength() - 1] == L'\\')
        folder.Truncate(folder.GetLength() - 1);
    if (folder.IsEmpty())
        return folder;
    return GetLongPath(folder);
}

void CPageSave::LoadSettings()
{
    if (!m_hWnd)
        return;
    // The default for both folders when none has been stored.
    CString temp = GetTempFolder();
    m_nOnClose = Read(EditorSettings::OnClose);
    m_nOnCloseProject = Read(OptionsSettings::OnCloseProject);
    const int backup = Read(EditorSettings::CreateBackup);
    m_bBackup = backup != 0;
    // The stored number is the radio index plus one: 3 ticks the box and selects radio 2. Off
    // selects the first radio, so the index stays valid.
    m_nBackupMode = backup != 0 ? backup - 1 : 0;
    m_strBackupFolder = ShownFolder(ReadText(EditorSettings::BackupFolder, temp));
    const int textMinutes = Read(OptionsSettings::AutoSaveFiles);
    m_bAutoSaveText = textMinutes != 0;
    m_nTextMinutes = MinutesShown(textMinutes);
    const int binaryMinutes = Read(OptionsSettings::AutoSaveBinaryFiles);
    m_bAutoSaveBinary = binaryMinutes != 0;
    m_nBinaryMinutes = MinutesShown(binaryMinutes);
    m_bSaveUntitled = Read(EditorSettings::AutoSaveUntitledFiles);
    m_strUntitledFolder = ShownFolder(ReadText(EditorSettings::AutoSaveUntitledFilesFolder, temp));
    UpdateData(FALSE);
    UpdateControls();
    SetModified(FALSE);
}

void CPageSave::DoDataExchange(CDataExchange* pDX)
{
    COptionsPage::DoDataExchange(pDX);
    const int maxMinutes = OptionsSettings::kMaxAutoSaveMinutes;
    // An unticked period is not checked: the field starts over at its default.
    if (pDX->m_bSaveAndValidate && !IsTicked(IDC_SAVE_AUTO_TEXT))
        SetDlgItemInt(IDC_SAVE_AUTO_TEXT_MINUTES, kDefaultMinutes, FALSE);
    DDX_Check(pDX, IDC_SAVE_AUTO_TEXT, m_bAutoSaveText);
    DDX_Check(pDX, IDC_SAVE_BACKUP, m_bBackup);
    // Read after the reset above, so an unticked period arrives as 10 and passes the check
    // whatever had been typed.
    LocDDX_TextDWord(pDX, IDC_SAVE_AUTO_TEXT_MINUTES, m_nTextMinutes);
    if (pDX->m_bSaveAndValidate)
        LocDDV_MinMaxUInt(pDX, m_nTextMinutes, 1, maxMinutes);
    // Has to come before the text is moved, since it ties the control to m_backupFolder.
    DDX_FileEditCtrl(pDX, IDC_SAVE_BACKUP_FOLDER, m_backupFolder, FEC_FOLDER | FEC_BUTTONTIP);
    if (!pDX->m_bSaveAndValidate)
        m_backupFolder.SetWindowText(m_strBackupFolder);
    else
        m_backupFolder.GetWindowText(m_strBackupFolder);
    DDX_Radio(pDX, IDC_SAVE_ON_CLOSE_ASK, m_nOnClose);
    DDX_Radio(pDX, IDC_SAVE_PROJECT_ASK, m_nOnCloseProject);
    DDX_Radio(pDX, IDC_SAVE_BACKUP_BAK, m_nBackupMode);
    // Depends on the tick and the radio having been exchanged above; moved earlier, it would judge
    // by the old choice.
    if (pDX->m_bSaveAndValidate && m_bBackup && m_nBackupMode == kFolderMode)
        DDV_FileEditCtrl(pDX, IDC_SAVE_BACKUP_FOLDER);
    DDX_Check(pDX, IDC_SAVE_AUTO_BINARY, m_bAutoSaveBinary);
    LocDDX_TextDWord(pDX, IDC_SAVE_AUTO_BINARY_MINUTES, m_nBinaryMinutes);
    if (pDX->m_bSaveAndValidate)
        LocDDV_MinMaxUInt(pDX, m_nBinaryMinutes, 1, maxMinutes);
    DDX_FileEditCtrl(pDX, IDC_SAVE_UNTITLED_FOLDER, m_untitledFolder, FEC_FOLDER | FEC_BUTTONTIP);
    if (!pDX->m_bSaveAndValidate)
        m_untitledFolder.SetWindowText(m_strUntitledFolder);
    else
        m_untitledFolder.GetWindowText(m_strUntitledFolder);
    DDX_Check(pDX, IDC_SAVE_UNTITLED, m_bSaveUntitled);
    if (pDX->m_bSaveAndValidate && m_bSaveUntitled)
        DDV_FileEditCtrl(pDX, IDC_SAVE_UNTITLED_FOLDER);
}

void CPageSave::UpdateControls()
{
    const BOOL backup = IsTicked(IDC_SAVE_BACKUP);
    for (int id : {IDC_SAVE_BACKUP_LABEL, IDC_SAVE_BACKUP_BAK, IDC_SAVE_BACKUP_BAK_EXT, IDC_SAVE_BACKUP_EXT_BAK,
                   IDC_SAVE_BACKUP_FOLDER_MODE})
        EnableControl(id, backup);
    // Needs both conditions, because the folder radio can remain selected while backups are
    // switched off.
    EnableControl(IDC_SAVE_BACKUP_FOLDER, backup && IsTicked(IDC_SAVE_BACKUP_FOLDER_MODE));
    EnableControl(IDC_SAVE_UNTITLED_FOLDER, IsTicked(IDC_SAVE_UNTITLED));
}

void CPageSave::OnOK()
{
    CRegKeyEx key;
    // On failure the page stays marked as modified and the timers keep running as they were.
    if (!OpenForWrite(key))
        return;
    // Unticking stores 0 and so forgets the minutes: 15 is written as 15 when ticked, and after
    // unticking the next load shows 10.
    WriteValue(OptionsSettings::AutoSaveFiles, m_bAutoSaveText ? static_cast<int>(m_nTextMinutes) : 0, key);
    WriteValue(OptionsSettings::AutoSaveBinaryFiles, m_bAutoSaveBinary ? static_cast<int>(m_nBinaryMinutes) : 0,
               key);
    WriteValue(EditorSettings::OnClose, m_nOnClose, key);
    WriteValue(OptionsSettings::OnCloseProject, m_nOnCloseProject, key);
    // Reverses the split in LoadSettings: radio 3 is stored as 4, and an unticked box as 0.
    WriteValue(EditorSettings::CreateBackup, m_bBackup ? m_nBackupMode + 1 : 0, key);
    WriteValueText(EditorSettings::BackupFolder, m_strBackupFolder, key);
    WriteValue(EditorSettings::AutoSaveUntitledFiles, m_bSaveUntitled, key);
    WriteValueText(EditorSettings::AutoSaveUntitledFilesFolder, m_strUntitledFolder, key);
    ReportWriteFailures();
    // Comes after the writes, so that periods read from the registry at this point are the new
    // ones.
    OptionsHost().ResetAutoSaveTimers();
    SetModified(FALSE);
}
