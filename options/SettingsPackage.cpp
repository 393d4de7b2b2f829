/*
 * Turns a set of named files into one byte sequence and takes such a sequence apart again,
 * refusing what does not fit. ParseSettingsPackage checks the framing: magic, names and sizes.
 * CheckSettingsPackage runs it first, then looks into the data according to the entry's name and
 * moves what passes into the result. Storing the accepted settings is left to the caller.
 */
#include "options/SettingsPackage.h"

#include "core/RegFile.h"
#include "kit/CommandBarsState.h"

#include <algorithm>
#include <cstring>

namespace
{
// The position in this table also indexes the flags for names already seen in
// ParseSettingsPackage. A name added here needs its own branch in CheckSettingsPackage, whose last
// else takes whatever remains for the command bars' state.
const LPCWSTR kEntryNames[] = {SettingsPackage::kUserSettings, SettingsPackage::kMachineSettings,
                               SettingsPackage::kCommandBars};

// The index of the name among the three, or -1.
int EntryIndex(const CString& name)
{
    for (int i = 0; i < static_cast<int>(_countof(kEntryNames)); ++i)
        if (name == kEntryNames[i])
            return i;
    return -1;
}

// Whether every text value of the registry file passes the check.
bool TextsAccepted(const std::vector<BYTE>& bytes, const SRegKeyScope& tree, const SettingsTextCheck& acceptsText)
{
    // Without a check there is nothing to ask, and calling an empty std::function would throw.
    if (!acceptsText)
        return true;
    std::vector<SRegDataText> texts;
    // Texts that cannot be read count as refused, so the check is never skipped silently.
    if (!ReadRegDataTexts(bytes, tree, texts))
        return false;
    for (const SRegDataText& text : texts)
        if (!acceptsText(text))
            return false;
    return true;
}

// The header's name when it ends within its 260 bytes; empty otherwise.
CString HeaderName(const SettingsPackageEntry& header)
{
    // The search stops at the array's end, so a name without a zero is not read past the header.
    // The empty name returned then matches no table entry, and the package is refused.
    const void* end = std::memchr(header.name, 0, sizeof(header.name));
    if (!end)
        return CString();
    const int length = static_cast<int>(static_cast<const char*>(end) - header.name);
    return AfxCodePageToWide(header.name, length, CP_ACP);
}
}

std::vector<BYTE> BuildSettingsPackage(const std::vector<SPackageFile>& files)
{
    std::vector<BYTE> bytes;
    for (const SPackageFile& file : files)
    {
        // The header starts zeroed and at most 259 bytes of the name are copied, so the
        // terminating zero stays in place.
        SettingsPackageEntry header = {};
        header.magic = SettingsPackage::kMagic;
        header.size = static_cast<DWORD>(file.data.size());
        header.attributes = file.attributes;
        const CStringA name = AfxWideToCodePage(file.name.GetString(), file.name.GetLength(), CP_ACP);
        std::memcpy(header.name, name.GetString(), std::min<size_t>(name.GetLength(), sizeof(header.name) - 1));
        const BYTE* raw = reinterpret_cast<const BYTE*>(&header);
        // The header's raw bytes go first, then the data without padding: a file of 10 bytes takes
        // 282.
        bytes.insert(bytes.end(), raw, raw + sizeof(header));
        bytes.insert(bytes.end(), file.data.begin(), file.data.end());
    }
    return bytes;
}

// Entries are appended as they pass, so after FALSE the vector may hold those read before the
// refusal.
BOOL ParseSettingsPackage(const BYTE* data, size_t size, std::vector<SPackageFile>& files)
{
    files.clear();
    bool seen[_countof(kEntryNames)] = {};
    size_t pos = 0;
    while (pos < size)
    {
        SettingsPackageEntry header;
        // pos never exceeds size, so this subtraction cannot wrap round.
        if (size - pos < sizeof(header))
            return FALSE;
        std::memcpy(&header, data + pos, sizeof(header));
        pos += sizeof(header);
        const int index = EntryIndex(HeaderName(header));
        // pos is already behind the header here. In a file of 300 bytes 28 remain, so a stated
        // size of 29 is refused.
        if (header.magic != SettingsPackage::kMagic || index < 0 || seen[index] ||
            header.size > SettingsPackage::kMaxEntryBytes || header.size > size - pos)
            return FALSE;
        seen[index] = true;
        SPackageFile file;
        file.name = kEntryNames[index];
        file.attributes = header.attributes;
        file.data.assign(data + pos, data + pos + header.size);
        pos += header.size;
        files.push_back(std::move(file));
    }
    return !files.empty();
}

BOOL CheckSettingsPackage(const std::vector<BYTE>& bytes, const CString& settingsKey, SCheckedPackage& package,
                          const SettingsTextCheck& acceptsText)
{
    package = SCheckedPackage();
    std::vector<SPackageFile> files;
    if (!ParseSettingsPackage(bytes.data(), bytes.size(), files))
        return FALSE;
    bool hasUserSettings = false;
    for (SPackageFile& file : files)
    {
        if (file.name == SettingsPackage::kUserSettings)
        {
            // The scope ties the entry to one root and key; the texts are looked at after that has
            // passed.
            if (!CheckRegDataFor(file.data, {HKEY_CURRENT_USER, settingsKey}) ||
                !TextsAccepted(file.data, {HKEY_CURRENT_USER, settingsKey}, acceptsText))
                return FALSE;
            hasUserSettings = true;
            package.userSettings = std::move(file.data);
        }
        else if (file.name == SettingsPackage::kMachineSettings)
        {
            // An export of a missing key holds the header lines alone: nothing to import.
            if (!CheckRegDataFor(file.data, {HKEY_LOCAL_MACHINE, settingsKey}))
            {
                // The data has no terminating zero, so its length is passed along. "REGEDIT4"
                // followed by line breaks trims to the bare word and is skipped, leaving
                // hasMachineSettings false; any other content that failed the check refuses the
                // package.
                CString text = AfxCodePageToWide(reinterpret_cast<const char*>(file.data.data()),
                                                 static_cast<int>(file.data.size()), CP_ACP);
                text.TrimRight();
                if (text != L"REGEDIT4")
                    return FALSE;
                continue;
            }
            if (!TextsAccepted(file.data, {HKEY_LOCAL_MACHINE, settingsKey}, acceptsText))
                return FALSE;
            package.hasMachineSettings = true;
            package.machineSettings = std::move(file.data);
        }
        else
        {
            // The parsed state is dropped again: parsing serves as the test, and the original
            // bytes are handed on.
            CXTPCommandBarsState state;
            if (!ParseBarState(file.data.data(), file.data.size(), state))
                return FALSE;
            package.hasCommandBars = true;
            package.commandBars = std::move(file.data);
        }
    }
    return hasUserSettings;
}
