/*
 * Keeps one printer's DEVMODE and DEVNAMES as global memory blocks, moves them to and from a file
 * and puts them into the application. Load passes the file's bytes to ParsePrinterSettingsFile,
 * which hands out blocks only after both passed their checks; on failure Load turns to the
 * application's default printer. GetPrinterName then refreshes the names from the DEVMODE and the
 * spooler, as it does after the other changes of the blocks, except in CopyFrom, which copies the
 * names too. SelectIntoApp saves the application's own blocks once, and the destructor puts them
 * back.
 */
#include "print/PrinterSettings.h"

#include "framework/base/AtomicFileWriter.h"
#include "framework/base/Exception.h"
#include "framework/win/WinApp.h"
#include "res/PrintRes.h"

#include <commdlg.h>
#include <winspool.h>

#include <cstring>

namespace
{
// Built byte by byte because the second size follows a block of any length and may be unaligned.
// The bytes 00 01 00 00 give 256.
DWORD ReadLittleEndian32(const BYTE* p)
{
    return static_cast<DWORD>(p[0]) | static_cast<DWORD>(p[1]) << 8 | static_cast<DWORD>(p[2]) << 16 |
           static_cast<DWORD>(p[3]) << 24;
}

void AppendLittleEndian32(std::vector<BYTE>& out, DWORD n)
{
    for (int i = 0; i < 4; ++i)
        out.push_back(static_cast<BYTE>(n >> (8 * i)));
}

// Movable memory is what the print dialog expects in its handles. The caller owns the result.
HGLOBAL BlockOfBytes(const BYTE* bytes, size_t n)
{
    HGLOBAL block = ::GlobalAlloc(GMEM_MOVEABLE | GMEM_ZEROINIT, n);
    if (!block)
        return nullptr;
    if (void* p = ::GlobalLock(block))
    {
        std::memcpy(p, bytes, n);
        ::GlobalUnlock(block);
    }
    return block;
}

// The DEVMODE must reach at least to the end of its orientation, which the program reads;
// the system's own records are all longer.
constexpr size_t kMinDevModeSize = offsetof(DEVMODEW, dmOrientation) + sizeof(DEVMODEW::dmOrientation);

// Its fields and the driver's data after them lie inside the block of n bytes.
bool DevModeFits(const BYTE* block, size_t n)
{
    if (n < kMinDevModeSize)
        return false;
    // The head is copied to a local because the block may be unaligned; the fields after
    // dmOrientation stay zero and must not be relied on.
    DEVMODEW head{};
    std::memcpy(&head, block, kMinDevModeSize);
    // With dmSize 220 and dmDriverExtra 1000 the block needs at least 1220 bytes; a longer one is
    // accepted.
    return head.dmSize >= kMinDevModeSize && size_t{head.dmSize} + head.dmDriverExtra <= n;
}

// Every offset inside the block and every string ending before the block does.
bool DevNamesFits(const BYTE* block, size_t n)
{
    if (n < sizeof(DEVNAMES) || n % sizeof(wchar_t) != 0)
        return false;
    DEVNAMES names{};
    std::memcpy(&names, block, sizeof(names));
    const size_t chars = n / sizeof(wchar_t);
    const auto* text = reinterpret_cast<const wchar_t*>(block);
    for (WORD offset : {names.wDriverOffset, names.wDeviceOffset, names.wOutputOffset})
    {
        // Offsets count characters, not bytes. The structure takes 8 bytes, so an offset below 4
        // would point into the structure itself.
        if (offset < sizeof(DEVNAMES) / sizeof(wchar_t) || offset >= chars)
            return false;
        wchar_t c = 1;
        size_t i = offset;
        for (; i < chars; ++i)
        {
            std::memcpy(&c, text + i, sizeof(c));
            if (c == 0)
                break;
        }
        // The scan reached the end of the block without a terminator, so reading this string would
        // run past it.
        if (i == chars)
            return false;
    }
    return true;
}

std::vector<BYTE> BytesOfBlock(HGLOBAL block)
{
    std::vector<BYTE> bytes;
    if (!block)
        return bytes;
    // GlobalSize may report more than was asked for at allocation, so copies can carry extra bytes
    // after the data.
    const size_t n = ::GlobalSize(block);
    if (const void* p = ::GlobalLock(block))
    {
        bytes.assign(static_cast<const BYTE*>(p), static_cast<const BYTE*>(p) + n);
        ::GlobalUnlock(block);
    }
    return bytes;
}

CString LoadText(UINT id, LPCWSTR fallback)
{
    CString text;
    if (!text.LoadString(id))
        text = fallback;
    return text;
}
}

bool ParsePrinterSettingsFile(const std::vector<BYTE>& bytes, CGlobalHandle& devMode, CGlobalHandle& devNames)
{
    // Both results are emptied first, so every false return below leaves them empty.
    devMode.Reset();
    devNames.Reset();
    if (bytes.size() < 4)
        return false;
    const size_t n = ReadLittleEndian32(bytes.data());
    // The cap is checked before n is used as an offset, and 8 + n bytes guarantee that the second
    // size can be read.
    if (n > kMaxDevModeBytes || bytes.size() < 8 + n)
        return false;
    const BYTE* modeBytes = bytes.data() + 4;
    const size_t m = ReadLittleEndian32(modeBytes + n);
    // The total must match exactly: sizes of 220 and 100 need a file of 328 bytes.
    if (m > kMaxDevNamesBytes || bytes.size() != 8 + n + m)
        return false;
    const BYTE* namesBytes = modeBytes + n + 4;
    // A block of size 0 skips its check but is refused at the end, so a file saved without a
    // printer does not parse.
    if ((n && !DevModeFits(modeBytes, n)) || (m && !DevNamesFits(namesBytes, m)) || !n || !m)
        return false;
    // Locals hold the blocks until both exist; if one allocation fails, the other is freed and the
    // results stay empty.
    CGlobalHandle mode(BlockOfBytes(modeBytes, n));
    CGlobalHandle names(BlockOfBytes(namesBytes, m));
    if (!mode || !names)
        return false;
    devMode = std::move(mode);
    devNames = std::move(names);
    return true;
}

std::vector<BYTE> PrinterSettingsFileBytes(HGLOBAL devMode, HGLOBAL devNames)
{
    std::vector<BYTE> out;
    for (HGLOBAL block : {devMode, devNames})
    {
        const std::vector<BYTE> bytes = BytesOfBlock(block);
        AppendLittleEndian32(out, static_cast<DWORD>(bytes.size()));
        out.insert(out.end(), bytes.begin(), bytes.end());
    }
    return out;
}

HGLOBAL DuplicateBlock(HGLOBAL block)
{
    if (!block)
        return nullptr;
    const std::vector<BYTE> bytes = BytesOfBlock(block);
    return BlockOfBytes(bytes.data(), bytes.size());
}

CString GetPrinterSettingsPath(LPCWSTR stateFolder)
{
    CString path(stateFolder ? stateFolder : L"");
    if (!path.IsEmpty() && path[path.GetLength() - 1] != L'\\')
        path += L'\\';
    return path + L"printset.dat";
}

CPrinterSettings::CPrinterSettings(LPCWSTR name) : m_name(name && *name ? name : L"printer settings")
{
    ResetNames();
}

CPrinterSettings::~CPrinterSettings()
{
    RestoreApp();
}

void CPrinterSettings::ResetNames()
{
    m_printerName = LoadText(IDS_PRINTER_NOT_SET, L"Printer not set...");
    m_portName = LoadText(IDS_PORT_NOT_SET, L"Port not set...");
    m_driverName = LoadText(IDS_DRIVER_NOT_SET, L"Driver not set...");
}

DWORD CPrinterSettings::Load(LPCWSTR path)
{
    m_path = path;
    m_devMode.Reset();
    m_devNames.Reset();
    DWORD error = ERROR_SUCCESS;
    CFileHandle file(::CreateFileW(path, GENERIC_READ, 0, nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr));
    if (!file)
        error = ::GetLastError();
    else
    {
        // A failed size query, an oversized file and a short read all leave bytes empty, which the
        // parser refuses, so they share ERROR_INVALID_DATA.
        LARGE_INTEGER size{};
        std::vector<BYTE> bytes;
        // Anything longer than both caps cannot be a printer settings file.
        if (::GetFileSizeEx(file.Get(), &size) && size.QuadPart <= static_cast<LONGLONG>(8 + kMaxDevModeBytes + kMaxDevNamesBytes))
        {
            bytes.resize(static_cast<size_t>(size.QuadPart));
            DWORD read = 0;
            if (!bytes.empty() && (!::ReadFile(file.Get(), bytes.data(), static_cast<DWORD>(bytes.size()), &read, nullptr) ||
                                   read != bytes.size()))
                bytes.clear();
        }
        if (!ParsePrinterSettingsFile(bytes, m_devMode, m_devNames))
            error = ERROR_INVALID_DATA;
    }
    if (error != ERROR_SUCCESS)
        UseDefaultPrinter();
    GetPrinterName();
    return error;
}

DWORD CPrinterSettings::Save(LPCWSTR path)
{
    m_path = path;
    // An exception without a system code becomes ERROR_WRITE_FAULT, since returning its 0 would
    // report success.
    try
    {
        const std::vector<BYTE> bytes = PrinterSettingsFileBytes(m_devMode.Get(), m_devNames.Get());
        CAtomicFileWriter writer(path, L"prs");
        writer.GetFile().Write(bytes.data(), static_cast<UINT>(bytes.size()));
        writer.Commit();
        return ERROR_SUCCESS;
    }
    catch (CFileException& e)
    {
        // File errors are thrown by value.
        return e.m_lOsError ? static_cast<DWORD>(e.m_lOsError) : ERROR_WRITE_FAULT;
    }
}

// The blocks are duplicated, so either record can go first. The application's saved blocks and
// m_selectedIntoApp are not copied: only the record that selected itself restores them.
void CPrinterSettings::CopyFrom(const CPrinterSettings& other)
{
    m_devMode.Reset(DuplicateBlock(other.m_devMode.Get()));
    m_devNames.Reset(DuplicateBlock(other.m_devNames.Get()));
    m_printerName = other.m_printerName;
    m_portName = other.m_portName;
    m_driverName = other.m_driverName;
    m_name = other.m_name;
    m_path = other.m_path;
}

void CPrinterSettings::UseDefaultPrinter()
{
    PRINTDLGW pd{};
    // The handles come from the application, not from pd, and are duplicated because the
    // application keeps its own. Without a default printer the present blocks stay.
    if (CWinApp* app = AfxGetApp(); app && app->GetPrinterDeviceDefaults(&pd))
    {
        m_devMode.Reset(DuplicateBlock(app->m_hDevMode));
        m_devNames.Reset(DuplicateBlock(app->m_hDevNames));
    }
    GetPrinterName();
}

CString CPrinterSettings::GetPrinterName()
{
    const auto* mode = m_devMode ? static_cast<const DEVMODEW*>(::GlobalLock(m_devMode.Get())) : nullptr;
    if (!mode)
    {
        ResetNames();
        return m_printerName;
    }
    // dmDeviceName may fill all its characters without a terminator; the extra zeroed element
    // supplies one. The copy also lets the block be unlocked before the spooler is asked.
    wchar_t device[CCHDEVICENAME + 1]{};
    wcsncpy(device, mode->dmDeviceName, CCHDEVICENAME);
    ::GlobalUnlock(m_devMode.Get());
    m_printerName = device;
    ReadPrinterInfo(device);
    return m_printerName;
}

DWORD CPrinterSettings::ReadPrinterInfo(LPCWSTR printerName)
{
    HANDLE printer = nullptr;
    if (!::OpenPrinterW(const_cast<LPWSTR>(printerName), &printer, nullptr))
        return 160;
    // The first GetPrinterW call only finds the size needed; the second fills the buffer, whose
    // strings are copied before it goes.
    DWORD needed = 0;
    ::GetPrinterW(printer, 2, nullptr, 0, &needed);
    std::vector<BYTE> info(needed > 0 ? needed : 1, 0);
    DWORD result = 160;
    if (needed && ::GetPrinterW(printer, 2, info.data(), needed, &needed))
    {
        const auto* level2 = reinterpret_cast<const PRINTER_INFO_2W*>(info.data());
        if (level2->pDriverName)
            m_driverName = level2->pDriverName;
        if (level2->pPortName)
            m_portName = level2->pPortName;
        result = 0;
    }
    ::ClosePrinter(printer);
    return result;
}

BOOL CPrinterSettings::PrinterDialog(HWND owner)
{
    PRINTDLGW pd{};
    pd.lStructSize = sizeof(pd);
    pd.hwndOwner = owner;
    pd.Flags = PD_PRINTSETUP | PD_HIDEPRINTTOFILE | PD_USEDEVMODECOPIESANDCOLLATE | PD_NOPAGENUMS | PD_NOSELECTION;
    // The dialog may free or reallocate the handles it is given, so it works on duplicates and a
    // cancel leaves the record's blocks untouched.
    pd.hDevMode = DuplicateBlock(m_devMode.Get());
    pd.hDevNames = DuplicateBlock(m_devNames.Get());
    const BOOL confirmed = ::PrintDlgW(&pd);
    // The handles are read back from pd, as they may differ from those passed in; on cancel these
    // owners free them.
    CGlobalHandle mode(pd.hDevMode);
    CGlobalHandle names(pd.hDevNames);
    if (confirmed)
    {
        m_devMode = std::move(mode);
        m_devNames = std::move(names);
    }
    GetPrinterName();
    return confirmed;
}

void CPrinterSettings::SelectIntoApp()
{
    CWinApp* app = AfxGetApp();
    if (!m_devNames || !app)
        return;
    // Only the first call saves the application's blocks; a second would otherwise save this
    // record's duplicates as if they were the application's.
    if (!m_selectedIntoApp)
    {
        m_appDevMode.Reset(DuplicateBlock(app->m_hDevMode));
        m_appDevNames.Reset(DuplicateBlock(app->m_hDevNames));
        m_selectedIntoApp = true;
    }
    // SelectPrinter takes the DEVNAMES first and the DEVMODE second.
    app->SelectPrinter(DuplicateBlock(m_devNames.Get()), DuplicateBlock(m_devMode.Get()));
}

void CPrinterSettings::ReplaceBlocks(HGLOBAL devMode, HGLOBAL devNames)
{
    m_devMode.Reset(devMode);
    m_devNames.Reset(devNames);
    GetPrinterName();
}

void CPrinterSettings::RestoreApp()
{
    if (!m_selectedIntoApp)
        return;
    // Cleared so that the blocks are given back once; Release then passes their ownership to the
    // application.
    m_selectedIntoApp = false;
    if (CWinApp* app = AfxGetApp())
        app->SelectPrinter(m_appDevNames.Release(), m_appDevMode.Release());
}

BOOL CPrinterSettings::IsLandscape() const
{
    return DevModeIsLandscape(m_devMode.Get());
}

bool DevModeIsLandscape(HGLOBAL devMode)
{
    const auto* bytes = devMode ? static_cast<const BYTE*>(::GlobalLock(devMode)) : nullptr;
    if (!bytes)
        return false;
    bool landscape = false;
    if (DevModeFits(bytes, ::GlobalSize(devMode)))
    {
        DEVMODEW head{};
        std::memcpy(&head, bytes, kMinDevModeSize);
        // dmOrientation counts only when dmFields marks it as set; otherwise the answer is false.
        landscape = (head.dmFields & DM_ORIENTATION) && head.dmOrientation == DMORIENT_LANDSCAPE;
    }
    ::GlobalUnlock(devMode);
    return landscape;
}
