// The General page's settings package: "Export Settings..." writes the user's settings, the
// machine-wide settings and the command bars' state into one file; "Import Settings..."
// checks such a file whole and only then replaces the settings and applies them at once.
#include "options/PageGeneral.h"

#include "options/ConfigPropertySheet.h"
#include "options/OptionsHost.h"
#include "options/SettingsPackage.h"

#include "controls/FileDialogEx.h"
#include "core/LocString.h"
#include "core/LocWinApp.h"
#include "core/RegFile.h"
#include "framework/base/AtomicFileWriter.h"
#include "framework/win/WinApp.h"
#include "options/OptionsSettings.h"
#include "res/OptionsRes.h"

#include <memory>

namespace
{
constexpr wchar_t kPackageExtension[] = L"qvc";
// What a package never carries: the stored FTP passwords are typed again.
const SRegValueExclusion kLeftOut = {L"FTP", L"Password"};
// A settings package is a few hundred kilobytes; anything far larger is no package of ours.
constexpr ULONGLONG kMaxPackageBytes = 3ull * SettingsPackage::kMaxEntryBytes;

// The whole file; FALSE (bytes empty) when it does not exist. Other failures throw.
BOOL ReadWholeFile(const CString& path, std::vector<BYTE>& bytes, ULONGLONG limit)
{
    bytes.clear();
    if (::GetFileAttributesW(path) == INVALID_FILE_ATTRIBUTES)
        return FALSE;
    CFile file(path, CFile::modeRead | CFile::shareDenyWrite);
    const ULONGLONG length = file.GetLength();
    if (length > limit)
        return FALSE;
    bytes.resize(static_cast<size_t>(length));
    if (!bytes.empty() && file.Read(bytes.data(), static_cast<UINT>(bytes.size())) != bytes.size())
        AfxThrowFileException(CFileException::endOfFile, -1, path);
    return TRUE;
}

// Writes the file so that it holds the old bytes or all the new ones. Throws CFileException.
void WriteWholeFile(const CString& path, const std::vector<BYTE>& bytes)
{
    CAtomicFileWriter writer(path);
    if (!bytes.empty())
        writer.GetFile().Write(bytes.data(), static_cast<UINT>(bytes.size()));
    writer.Commit();
}

void ReportFileError(CFileException& error, UINT fallbackId)
{
    if (error.m_cause == CFileException::none || error.m_cause == CFileException::genericException)
        LocMessageBox(fallbackId, MB_ICONEXCLAMATION);
    else
        error.ReportError();
}

// The command bars' state file as it was before an import, to put back when the import fails.
class CBarsFileBackup
{
public:
    explicit CBarsFileBackup(const CString& path) : m_path(path)
    {
        m_existed = ReadWholeFile(path, m_bytes, SettingsPackage::kMaxEntryBytes);
    }
    void Restore() const
    {
        try
        {
            if (m_existed)
                WriteWholeFile(m_path, m_bytes);
            else
                ::DeleteFileW(m_path);
        }
        catch (CFileException&)
        {
            // The new state file stays: the kit reads it like any state it wrote.
        }
    }

private:
    CString m_path;
    bool m_existed = false;
    std::vector<BYTE> m_bytes;
};
}

void CPageGeneral::ExportSettings()
{
    CFileDialogEx dialog(FALSE, kPackageExtension, nullptr, OFN_OVERWRITEPROMPT | OFN_HIDEREADONLY | OFN_EXPLORER,
                         LoadStringById(IDS_PACKAGE_FILTER), this);
    if (dialog.DoModal() == IDOK)
        ExportSettingsTo(dialog.GetPathName());
}

void CPageGeneral::ImportSettings()
{
    CFileDialogEx dialog(TRUE, kPackageExtension, nullptr, OFN_FILEMUSTEXIST | OFN_HIDEREADONLY | OFN_EXPLORER,
                         LoadStringById(IDS_PACKAGE_FILTER), this);
    if (dialog.DoModal() == IDOK)
        ImportSettingsFrom(dialog.GetPathName());
}

BOOL CPageGeneral::ExportSettingsTo(const CString& path)
{
    CWaitCursor wait;
    IOptionsHost& host = OptionsHost();
    host.SaveLayout();
    const CString key = host.GetSettingsKey();
    SRegExportExclusions excluded;
    excluded.values.push_back(kLeftOut);
    std::vector<SPackageFile> files;
    files.push_back({SettingsPackage::kUserSettings, FILE_ATTRIBUTE_ARCHIVE, ExportRegData(HKEY_CURRENT_USER, key, excluded)});
    files.push_back(
        {SettingsPackage::kMachineSettings, FILE_ATTRIBUTE_ARCHIVE, ExportRegData(HKEY_LOCAL_MACHINE, key, excluded)});
    const CString barsFile = host.GetCommandBarsFile();
    if (!barsFile.IsEmpty())
    {
        SPackageFile bars{SettingsPackage::kCommandBars, FILE_ATTRIBUTE_ARCHIVE, {}};
        try
        {
            if (ReadWholeFile(barsFile, bars.data, SettingsPackage::kMaxEntryBytes))
            {
                const DWORD attributes = ::GetFileAttributesW(barsFile);
                bars.attributes = attributes != INVALID_FILE_ATTRIBUTES ? attributes : FILE_ATTRIBUTE_ARCHIVE;
                files.push_back(std::move(bars));
            }
        }
        catch (CFileException&)
        {
            // A state file that cannot be read is left out; the settings still go.
        }
    }
    try
    {
        WriteWholeFile(path, BuildSettingsPackage(files));
    }
    catch (CFileException& error)
    {
        ReportFileError(error, IDS_PACKAGE_SAVE_FAILED);
        return FALSE;
    }
    return TRUE;
}

BOOL CPageGeneral::ImportSettingsFrom(const CString& path)
{
    if (LocMessageBox(IDS_PACKAGE_CONFIRM_IMPORT, MB_YESNO | MB_ICONQUESTION) != IDYES)
        return FALSE;
    CWaitCursor wait;
    IOptionsHost& host = OptionsHost();
    const CString key = host.GetSettingsKey();

    // Everything is read and checked before anything changes.
    std::vector<BYTE> bytes;
    SCheckedPackage package;
    try
    {
        const BOOL read = ReadWholeFile(path, bytes, kMaxPackageBytes);
        if (!read && ::GetFileAttributesW(path) == INVALID_FILE_ATTRIBUTES)
            AfxThrowFileException(CFileException::fileNotFound, ERROR_FILE_NOT_FOUND, path);
    }
    catch (CFileException& error)
    {
        ReportFileError(error, IDS_PACKAGE_INVALID);
        return FALSE;
    }
    if (!CheckSettingsPackage(bytes, key, package,
                              [&host](const SRegDataText& value) { return host.AcceptsImportedText(value); }))
    {
        LocMessageBox(IDS_PACKAGE_INVALID, MB_ICONEXCLAMATION);
        return FALSE;
    }

    // The registrations of the settings that go are withdrawn while those settings still
    // say what they are; a failure below makes them again.
    host.RemoveShellAssociations();
    const CString barsFile = host.GetCommandBarsFile();
    const bool replaceBars = package.hasCommandBars && !barsFile.IsEmpty();
    std::unique_ptr<CBarsFileBackup> barsBackup;
    if (replaceBars)
    {
        try
        {
            barsBackup = std::make_unique<CBarsFileBackup>(barsFile);
            WriteWholeFile(barsFile, package.commandBars);
        }
        catch (CFileException& error)
        {
            host.ApplyShellAssociations();
            ReportFileError(error, IDS_PACKAGE_IMPORT_FAILED);
            return FALSE;
        }
    }
    if (!ReplaceRegTreeWithData(package.userSettings, {HKEY_CURRENT_USER, key}))
    {
        if (barsBackup)
            barsBackup->Restore();
        host.ApplyShellAssociations();
        LocMessageBox(IDS_PACKAGE_IMPORT_FAILED, MB_ICONEXCLAMATION);
        return FALSE;
    }
    // The settings of every user of the computer change only when this process may write
    // them and the user says so.
    if (package.hasMachineSettings && host.IsElevated() &&
        LocMessageBox(IDS_PACKAGE_CONFIRM_MACHINE, MB_YESNO | MB_ICONQUESTION) == IDYES &&
        !ReplaceRegTreeWithData(package.machineSettings, {HKEY_LOCAL_MACHINE, key}))
        LocMessageBox(IDS_PACKAGE_IMPORT_FAILED, MB_ICONEXCLAMATION);

    ApplyImportedSettings();
    return TRUE;
}

void CPageGeneral::ApplyImportedSettings()
{
    IOptionsHost& host = OptionsHost();
    auto* app = dynamic_cast<CLocWinApp*>(AfxGetApp());
    if (app)
    {
        app->RescanLanguages();
        app->SetLanguage(Read(OptionsSettings::Lang));
    }
    auto* sheet = DYNAMIC_DOWNCAST(CConfigPropertySheet, GetParent());
    if (sheet)
    {
        sheet->Localize();
        sheet->ReloadAllPages();
    }
    else
        LoadSettings();
    host.ApplyShellAssociations();
    host.ReloadAccelerators();
    if (app)
        app->ApplyLanguage();
    if (sheet)
    {
        // The Appearance page read its values again above, also when it was never shown.
        sheet->m_pageAppearance.ApplyThemes();
        sheet->m_pageAppearance.ApplyButtonTheme(sheet);
    }
}
