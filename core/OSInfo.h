// Which Windows the program runs on. COSInfo reads the version once, when constructed, and
// classifies it as an OSId; callers test GetOSId() > OSWinXP for Vista or later, where saving
// into protected folders needs the elevated route. Without a manifest naming later Windows,
// Windows 8.1 and later report themselves as 6.2 and are classified as Windows 8.
// A failed detection leaves OSWin95 and an empty name. Any thread; a plain value.
#pragma once

#include "framework/base/String.h"

enum OSId : int
{
    OSUnknown = 0,  // NT 5.2 and the higher 5.x
    OSWin32s = 1,
    OSWin95 = 2,    // also the value before detection
    OSWin98 = 3,
    OSWinMe = 4,
    OSWinNT351 = 5,
    OSWinNT4 = 6,
    OSWin2000 = 7,
    OSWinXP = 8,
    OSWinVista = 9,
    OSWin7 = 10,
    OSWin8 = 11,
    OSWinLater = 12,
};

class COSInfo
{
public:
    COSInfo();
    virtual ~COSInfo() = default;

    virtual int GetOSId() const { return m_nOSId; }
    virtual LPCWSTR GetName() const { return m_strName; }
    virtual DWORD GetMajorVersion() const { return m_dwMajorVersion; }
    virtual DWORD GetMinorVersion() const { return m_dwMinorVersion; }
    virtual DWORD GetBuild() const { return m_dwBuild; }
    // Copies the OSId and the name, not the version numbers.
    virtual void Assign(const COSInfo& other);
    // FALSE, changing nothing, when Windows reports no version.
    virtual BOOL Detect();

protected:
    // Stores the version numbers, appends the name and sets the OSId for a reported version.
    void Classify(const OSVERSIONINFOW& version);

    int m_nOSId = OSWin95;
    CString m_strName;
    DWORD m_dwMajorVersion = 0;
    DWORD m_dwMinorVersion = 0;
    DWORD m_dwBuild = 0;
};
