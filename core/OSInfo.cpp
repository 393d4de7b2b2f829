/*
 * Turns the version Windows reports into an ordered id and a readable name. The constructor runs
 * Detect, which tries the extended version structure and then the basic one, and hands the first
 * successful answer to Classify. Classify stores the raw numbers, then chooses by platform and by
 * major and minor version.
 */
#include "core/OSInfo.h"

COSInfo::COSInfo()
{
    Detect();
}

void COSInfo::Assign(const COSInfo& other)
{
    m_nOSId = other.m_nOSId;
    m_strName = other.m_strName;
}

BOOL COSInfo::Detect()
{
    OSVERSIONINFOEXW extended = {};
    // GetVersionExW reads this size to learn which structure it was given, so it must be set
    // before the call.
    extended.dwOSVersionInfoSize = sizeof(extended);
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wdeprecated-declarations"
    if (::GetVersionExW(reinterpret_cast<OSVERSIONINFOW*>(&extended)))
    {
        // The cast works because the extended structure begins with the same fields as the basic
        // one.
        Classify(*reinterpret_cast<OSVERSIONINFOW*>(&extended));
        return TRUE;
    }
    // Second attempt, for a system that rejects the extended structure.
    OSVERSIONINFOW basic = {};
    basic.dwOSVersionInfoSize = sizeof(basic);
    if (!::GetVersionExW(&basic))
        return FALSE;
#pragma GCC diagnostic pop
    Classify(basic);
    return TRUE;
}

void COSInfo::Classify(const OSVERSIONINFOW& version)
{
    m_dwMajorVersion = version.dwMajorVersion;
    m_dwMinorVersion = version.dwMinorVersion;
    m_dwBuild = version.dwBuildNumber;
    const DWORD major = version.dwMajorVersion;
    const DWORD minor = version.dwMinorVersion;
    const wchar_t* servicePack = version.szCSDVersion;
    // Windows 9x packs the major and minor version into the high word of the build number:
    // 0x040A08AE yields 2222 here. m_dwBuild keeps the full value.
    const int build = static_cast<int>(version.dwBuildNumber & 0xFFFF);

    switch (version.dwPlatformId)
    {
    case VER_PLATFORM_WIN32s:
        m_strName += L"Microsoft Win32s ";
        m_nOSId = OSWin32s;
        break;
    case VER_PLATFORM_WIN32_WINDOWS:
        if (major == 4 && minor == 0)
        {
            m_strName += L"Microsoft Windows 95 ";
            // The release letter is the second character; testing the first one ensures the string
            // reaches that far. A text of " B" ends in the name "Microsoft Windows 95 B ".
            if (servicePack[0] && servicePack[1] == L'C')
                m_strName += L"OSR2 ";
            else if (servicePack[0] && servicePack[1])
            {
                m_strName += servicePack[1];
                m_strName += L' ';
            }
            m_nOSId = OSWin95;
        }
        else if (major == 4 && minor == 10)
        {
            m_strName += L"Microsoft Windows 98 ";
            if (servicePack[0] && servicePack[1] == L'A')
                m_strName += L"SE ";
            m_nOSId = OSWin98;
        }
        else if (major == 4 && minor == 90)
        {
            m_strName += L"Microsoft Windows Me ";
            m_nOSId = OSWinMe;
        }
        break;
    case VER_PLATFORM_WIN32_NT:
        if (major <= 4)
        {
            m_strName += L"Microsoft Windows NT ";
            m_strName.AppendFormat(L"version %d.%d %s (Build %d)", static_cast<int>(major), static_cast<int>(minor),
                                   servicePack, build);
            if (major == 4)
                m_nOSId = OSWinNT4;
            else if (major == 3 && minor == 51)
                m_nOSId = OSWinNT351;
            // Leaves before the shared suffix below, since the NT name already contains its
            // service pack and build.
            break;
        }
        if (major == 5 && minor == 0)
        {
            m_strName += L"Microsoft Windows 2000 ";
            m_nOSId = OSWin2000;
        }
        else if (major == 5 && minor == 1)
        {
            m_strName += L"Microsoft Windows XP ";
            m_nOSId = OSWinXP;
        }
        else if (major == 5)
        {
            m_strName += L"Unknown Windows ";
            // This id is zero, so an ordered test such as GetOSId() > OSWinXP is false for it.
            m_nOSId = OSUnknown;
        }
        else if (major == 6 && minor == 0)
        {
            m_strName += L"Microsoft Windows Vista ";
            m_nOSId = OSWinVista;
        }
        else if (major == 6 && minor == 1)
        {
            m_strName += L"Microsoft Windows 7 ";
            m_nOSId = OSWin7;
        }
        else if (major == 6 && minor == 2)
        {
            m_strName += L"Microsoft Windows 8 ";
            m_nOSId = OSWin8;
        }
        else
        {
            m_strName += L"Microsoft Windows ";
            // Reached by 6.3 and every higher version, such as 10.0.
            m_nOSId = OSWinLater;
        }
        // Completes each name from Windows 2000 on, for example "Microsoft Windows 7 Service Pack
        // 1 (Build 7601)".
        m_strName.AppendFormat(L"%s (Build %d)", servicePack, build);
        break;
    default:
        // An unknown platform keeps the earlier name and id, although the version numbers are
        // already stored.
        break;
    }
}
