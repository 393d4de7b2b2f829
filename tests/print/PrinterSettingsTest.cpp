// "printset.dat": the printer remembered between runs, read as outside input.
#include "TestSupport.h"
#include "print/PrinterSettings.h"

#include <gtest/gtest.h>

#include <commdlg.h>

#include <cstring>

namespace
{
// Least significant byte first: 70000 (0x00011170) goes out as 70 11 01 00. FileBytes puts such a
// count before each block.
void Put32(std::vector<BYTE>& out, DWORD n)
{
    for (int i = 0; i < 4; ++i)
        out.push_back(static_cast<BYTE>(n >> (8 * i)));
}

// The block is the DEVMODEW plus 8 bytes of 0xAB for the driver's private data. It keeps that
// length whatever driverExtra claims, so 8 fits exactly and 100 points past the end.
std::vector<BYTE> DevModeBytes(WORD driverExtra = 8)
{
    DEVMODEW mode{};
    wcscpy(mode.dmDeviceName, L"Office Printer");
    mode.dmSize = sizeof(DEVMODEW);
    mode.dmDriverExtra = driverExtra;
    mode.dmFields = DM_ORIENTATION;
    mode.dmOrientation = DMORIENT_LANDSCAPE;
    std::vector<BYTE> bytes(sizeof(mode) + 8, 0xAB);
    std::memcpy(bytes.data(), &mode, sizeof(mode));
    return bytes;
}

// The first bytes of a landscape DEVMODE, with dmSize as given.
std::vector<BYTE> ShortDevModeBytes(WORD size, size_t blockBytes)
{
    // No driver extra, so that dmSize alone decides how far the structure claims to reach. The
    // orientation occupies bytes 76 and 77: 72 stops before dmFields, 77 cuts the orientation in
    // half and 78 just holds it.
    std::vector<BYTE> bytes = DevModeBytes(0);
    reinterpret_cast<DEVMODEW*>(bytes.data())->dmSize = size;
    bytes.resize(blockBytes);
    return bytes;
}

// A deviceOffset of 0 means the right one. Offsets count characters from the start of the block,
// not bytes: the 8-byte header puts the driver at 4, "winspool" and its terminator put the device
// at 13, and "Office Printer" with its own puts the output at 28.
std::vector<BYTE> DevNamesBytes(WORD deviceOffset = 0)
{
    const std::wstring strings = std::wstring(L"winspool") + L'\0' + L"Office Printer" + L'\0' + L"LPT1:" + L'\0';
    DEVNAMES names{};
    names.wDriverOffset = sizeof(DEVNAMES) / sizeof(wchar_t);
    names.wDeviceOffset = deviceOffset ? deviceOffset : static_cast<WORD>(names.wDriverOffset + 9);
    names.wOutputOffset = static_cast<WORD>(names.wDriverOffset + 24);
    std::vector<BYTE> bytes(sizeof(names) + strings.size() * sizeof(wchar_t));
    std::memcpy(bytes.data(), &names, sizeof(names));
    std::memcpy(bytes.data() + sizeof(names), strings.data(), strings.size() * sizeof(wchar_t));
    return bytes;
}

// Each block follows its own byte count, DEVMODE first. The counts are taken from the vectors, so
// a damaged block still gets a matching count and the damage stays inside the block.
std::vector<BYTE> FileBytes(const std::vector<BYTE>& mode, const std::vector<BYTE>& names)
{
    std::vector<BYTE> out;
    Put32(out, static_cast<DWORD>(mode.size()));
    out.insert(out.end(), mode.begin(), mode.end());
    Put32(out, static_cast<DWORD>(names.size()));
    out.insert(out.end(), names.begin(), names.end());
    return out;
}

TEST(PrinterSettingsFile, RoundTripsByteForByte)
{
    const std::vector<BYTE> file = FileBytes(DevModeBytes(), DevNamesBytes());
    CGlobalHandle mode, names;
    ASSERT_TRUE(ParsePrinterSettingsFile(file, mode, names));
    // The 0xAB driver bytes must survive too, so the comparison covers more than the fields the
    // settings read.
    EXPECT_EQ(file, PrinterSettingsFileBytes(mode.Get(), names.Get()));

    // Through the file: saved and loaded again, the same bytes.
    qvtest::ScratchDir dir;
    const CString path = dir / L"printset.dat";
    // Built from a range because the bytes contain zeros, which would end a C string early.
    ASSERT_TRUE(qvtest::WriteBytes(path, std::string(file.begin(), file.end())));
    CPrinterSettings settings;
    ASSERT_EQ(0u, settings.Load(path));
    EXPECT_EQ(CString(L"Office Printer"), settings.PrinterName());
    EXPECT_TRUE(settings.IsLandscape());
    const CString copy = dir / L"copy.dat";
    ASSERT_EQ(0u, settings.Save(copy));
    EXPECT_EQ(std::string(file.begin(), file.end()), qvtest::ReadBytes(copy));
}

TEST(PrinterSettingsFile, MalformedFilesAreRefused)
{
    const std::vector<BYTE> good = FileBytes(DevModeBytes(), DevNamesBytes());
    std::vector<BYTE> truncated(good.begin(), good.end() - 3);
    std::vector<BYTE> longer = good;
    longer.push_back(0);
    std::vector<BYTE> hugeMode;
    // The block is as long as it claims: 4 + 70000 + 4 + 100 bytes, all zero after the first
    // count.
    Put32(hugeMode, 70000);
    hugeMode.resize(70004 + 4 + 100);
    std::vector<BYTE> hugeNames = FileBytes(DevModeBytes(), std::vector<BYTE>(5000, 0));
    const struct
    {
        const char* what;
        std::vector<BYTE> bytes;
    } cases[] = {
        {"empty", {}},
        {"truncated", truncated},
        {"trailing bytes", longer},
        {"DEVMODE above 64 KB", hugeMode},
        {"DEVNAMES above 4 KB", hugeNames},
        {"driver extra beyond the block", FileBytes(DevModeBytes(100), DevNamesBytes())},
        // The fields read of every DEVMODE (dmFields, dmOrientation) lie past such a dmSize.
        {"dmSize 72 in a 72-byte block", FileBytes(ShortDevModeBytes(72, 72), DevNamesBytes())},
        {"dmSize 72 in a longer block", FileBytes(ShortDevModeBytes(72, sizeof(DEVMODEW)), DevNamesBytes())},
        {"dmSize ending inside dmOrientation", FileBytes(ShortDevModeBytes(77, 77), DevNamesBytes())},
        {"device name offset beyond the block", FileBytes(DevModeBytes(), DevNamesBytes(500))},
        {"no DEVMODE", FileBytes({}, DevNamesBytes())},
    };
    for (const auto& c : cases)
    {
        // New handles for each case. Both must stay empty even when only the second block is bad,
        // as with the device name offset, where the DEVMODE before it is good.
        CGlobalHandle mode, names;
        EXPECT_FALSE(ParsePrinterSettingsFile(c.bytes, mode, names)) << c.what;
        EXPECT_FALSE(mode) << c.what;
        EXPECT_FALSE(names) << c.what;
    }
    // The shortest DEVMODE taken ends with its orientation.
    {
        qvtest::ScratchDir dir;
        const CString path = dir / L"printset.dat";
        // One byte more than the refused 77, which pins the limit from both sides.
        const std::vector<BYTE> shortest = FileBytes(ShortDevModeBytes(78, 78), DevNamesBytes());
        ASSERT_TRUE(qvtest::WriteBytes(path, std::string(shortest.begin(), shortest.end())));
        CPrinterSettings settings;
        ASSERT_EQ(0u, settings.Load(path));
        EXPECT_TRUE(settings.IsLandscape());
    }
    // A string that runs to the end of the block without its terminator.
    std::vector<BYTE> unterminated = DevNamesBytes();
    // Two bytes are one wchar_t, the terminator after "LPT1:". FileBytes counts the shortened
    // block, so the file's lengths still agree.
    unterminated.resize(unterminated.size() - 2);
    CGlobalHandle mode, names;
    EXPECT_FALSE(ParsePrinterSettingsFile(FileBytes(DevModeBytes(), unterminated), mode, names));
}

TEST(PrinterSettingsFile, ABrokenFileMeansTheDefaultPrinterQuietly)
{
    qvtest::ScratchDir dir;
    const CString path = dir / L"printset.dat";
    ASSERT_TRUE(qvtest::WriteBytes(path, "\x10\x00\x00\x00garbage"));
    CPrinterSettings settings;
    EXPECT_EQ(static_cast<DWORD>(ERROR_INVALID_DATA), settings.Load(path));
    EXPECT_NE(CString(L"Office Printer"), settings.PrinterName());
    // A missing file has its own error code, so a caller can tell it from a damaged one.
    EXPECT_EQ(static_cast<DWORD>(ERROR_FILE_NOT_FOUND), settings.Load(dir / L"missing.dat"));
}
}
