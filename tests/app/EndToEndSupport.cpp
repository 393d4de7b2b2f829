#include "EndToEndSupport.h"

#include "app/AppDataFolder.h"
#include "core/FileUtil.h"

#include <vector>

namespace qvtest
{
std::string NumberedLines(int count)
{
    std::string text;
    for (int i = 1; i <= count; ++i)
        text += "line number " + std::to_string(i) + "\r\n";
    return text;
}

void ClearProgramState()
{
    ::RegDeleteTreeW(HKEY_CURRENT_USER, kProgramSettingsKey);
    ::DeleteFileW(GetAppDataFolderOfUser(L"CommandBars"));
    std::vector<CString> copies;
    ListFiles(GetAppDataFolderOfUser(L"Recovery") + L"\\*", copies, TRUE);
    for (const CString& copy : copies)
        ::DeleteFileW(copy);
}
}
