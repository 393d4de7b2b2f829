// CPrinterSettings: one printer's DEVMODE and DEVNAMES blocks with its printer, port and
// driver names, kept between runs in "printset.dat" of the per-user state folder (two
// blocks, each after its 32-bit little-endian size).
//
// The file is outside input: a block above its cap (DEVMODE 64 KB, DEVNAMES 4 KB), a file
// shorter than its sizes, a DEVMODE whose dmSize + dmDriverExtra exceed its block or whose
// dmSize ends before dmOrientation, or a DEVNAMES offset or string outside its block all mean
// the default printer, quietly. Saves go through the atomic writer.
//
// Ownership: the record owns its blocks. SelectIntoApp gives the application duplicates and
// keeps duplicates of what the application held; destruction gives those back. So the
// application always holds blocks of its own, whatever order records are destroyed in.
// User-interface thread.
#pragma once

#include "framework/base/Handle.h"
#include "framework/base/String.h"

#include <vector>

constexpr size_t kMaxDevModeBytes = 64 * 1024;
constexpr size_t kMaxDevNamesBytes = 4 * 1024;

// Checks the bytes of a printer settings file and makes its blocks; false for anything
// malformed (the blocks are then left empty).
bool ParsePrinterSettingsFile(const std::vector<BYTE>& bytes, CGlobalHandle& devMode, CGlobalHandle& devNames);
// The file's bytes for the two blocks (a null block is written with size 0).
std::vector<BYTE> PrinterSettingsFileBytes(HGLOBAL devMode, HGLOBAL devNames);
// A new movable block with the same bytes; null for null.
HGLOBAL DuplicateBlock(HGLOBAL block);
// Whether the DEVMODE block asks for landscape; false for null or a block too short for its
// fields.
bool DevModeIsLandscape(HGLOBAL devMode);

class CPrinterSettings
{
public:
    explicit CPrinterSettings(LPCWSTR name = nullptr);
    ~CPrinterSettings();
    CPrinterSettings(const CPrinterSettings&) = delete;
    CPrinterSettings& operator=(const CPrinterSettings&) = delete;

    // 0, or a system error code with the default printer taken (missing, unreadable or
    // malformed file: ERROR_FILE_NOT_FOUND, the open error, ERROR_INVALID_DATA).
    DWORD Load(LPCWSTR path);
    // 0, or the system error code of the failed save (the old file is left as it was).
    DWORD Save(LPCWSTR path);
    void CopyFrom(const CPrinterSettings& other);
    // Duplicates of the application's printer blocks (none when it has none).
    void UseDefaultPrinter();
    // Reads the names of the printer in the DEVMODE; the defaults without one.
    CString GetPrinterName();
    // Port and driver of the named printer: 0, or ERROR_INVALID_PRINTER_NAME-like 160.
    DWORD ReadPrinterInfo(LPCWSTR printerName);
    // The system's print-setup dialog on duplicates of the blocks; TRUE on OK.
    BOOL PrinterDialog(HWND owner);
    void SelectIntoApp();
    // Takes the blocks as this record's printer (owning them) and reads its names.
    void ReplaceBlocks(HGLOBAL devMode, HGLOBAL devNames);

    HGLOBAL GetDevMode() const { return m_devMode.Get(); }
    HGLOBAL GetDevNames() const { return m_devNames.Get(); }
    const CString& PrinterName() const { return m_printerName; }
    const CString& PortName() const { return m_portName; }
    const CString& DriverName() const { return m_driverName; }
    // TRUE when the DEVMODE asks for landscape.
    BOOL IsLandscape() const;

private:
    void RestoreApp();
    void ResetNames();

    CGlobalHandle m_devMode;
    CGlobalHandle m_devNames;
    CGlobalHandle m_appDevMode; // the application's printer before SelectIntoApp
    CGlobalHandle m_appDevNames;
    bool m_selectedIntoApp = false;
    CString m_printerName;
    CString m_portName;
    CString m_driverName;
    CString m_path;
    CString m_name;
};

// "printset.dat" in the per-user state folder given.
CString GetPrinterSettingsPath(LPCWSTR stateFolder);
