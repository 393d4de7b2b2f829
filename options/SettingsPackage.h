// The settings package (".qvc"): the user's settings, the machine-wide settings and the
// command bars' state file in one file, to carry them to another account or machine.
//
// The file is a plain sequence of entries up to its end, no header or count: each entry is a
// 272-byte SettingsPackageEntry (little endian) followed by its data. The program writes
// "Quilvern.reg" (the export of the user's settings key), "QuilvernLM.reg" (the same key of
// HKEY_LOCAL_MACHINE; the header lines alone when it does not exist) and "CommandBars" (the
// bars' state file, when there is one), in that order.
//
// A package is outside input. ParseSettingsPackage takes only what the program writes:
// each of the three names at most once, sizes within the file and within kMaxEntryBytes,
// the data of every entry present. CheckSettingsPackage then checks the contents before
// anything is changed: "Quilvern.reg" is required and may name only the settings key of
// HKEY_CURRENT_USER, "QuilvernLM.reg" only the same key of HKEY_LOCAL_MACHINE, and
// "CommandBars" must be a state file the command-bar kit reads; the caller may refuse text
// values as well. The attributes of a header are ignored (nothing is written under the
// entry's name).
// Pure functions; no state; any thread.
#pragma once

#include "core/RegFile.h"
#include "framework/base/String.h"

#include <functional>
#include <vector>

#pragma pack(push, 1)
struct SettingsPackageEntry
{
    DWORD magic;
    DWORD size;
    DWORD attributes;
    char name[260]; // the system's Windows code page, zero-terminated, zero-filled
};
#pragma pack(pop)
static_assert(sizeof(SettingsPackageEntry) == 272, "a package entry's header is 272 bytes");

namespace SettingsPackage
{
constexpr DWORD kMagic = 0x9EA32F23;
constexpr LPCWSTR kUserSettings = L"Quilvern.reg";
constexpr LPCWSTR kMachineSettings = L"QuilvernLM.reg";
constexpr LPCWSTR kCommandBars = L"CommandBars";
// The largest entry taken: far above any real settings export.
constexpr DWORD kMaxEntryBytes = 64 * 1024 * 1024;
}

struct SPackageFile
{
    CString name;
    DWORD attributes = FILE_ATTRIBUTE_NORMAL;
    std::vector<BYTE> data;
};

// The package's bytes: one entry per file, in the order given.
std::vector<BYTE> BuildSettingsPackage(const std::vector<SPackageFile>& files);
// The entries of the package; FALSE for anything the program would not have written (a cut
// header, a wrong magic, a name other than the three or one given twice, a size past the end
// of the file or above kMaxEntryBytes, an empty file).
BOOL ParseSettingsPackage(const BYTE* data, size_t size, std::vector<SPackageFile>& files);

// The contents of a package that passed every check.
struct SCheckedPackage
{
    std::vector<BYTE> userSettings;
    bool hasMachineSettings = false;
    std::vector<BYTE> machineSettings;
    bool hasCommandBars = false;
    std::vector<BYTE> commandBars;
};
// Whether a text value of the package's settings may be stored; the areas that send stored
// texts to servers refuse what would change their commands.
using SettingsTextCheck = std::function<bool(const SRegDataText& value)>;
// Parses the package and checks each entry's content for settingsKey (a path below
// HKEY_CURRENT_USER and HKEY_LOCAL_MACHINE), and every text value of both settings entries
// with acceptsText when given; FALSE when anything is refused.
BOOL CheckSettingsPackage(const std::vector<BYTE>& bytes, const CString& settingsKey, SCheckedPackage& package,
                          const SettingsTextCheck& acceptsText = nullptr);
