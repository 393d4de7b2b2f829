/*
 * Keeps one shared record per FTP server, filled from the registry on first demand and changed in
 * memory afterwards. GetRecords does the reading, Add relies on it to replace a record of the same
 * name, and Forget resets the flag that stops a second read. Nothing here writes to the registry.
 */
#include "ftp/FtpServerStore.h"

#include "core/RegKeyEx.h"
#include "ftp/FtpServerDlg.h"

#include <algorithm>

CFtpServerStore::CFtpServerStore() = default;

CFtpServerStore::~CFtpServerStore() = default;

// The reference is to the live list, so Add, Remove or Forget invalidates iterators a caller still
// holds.
const std::vector<std::shared_ptr<CFtpServerDlg>>& CFtpServerStore::GetRecords()
{
    if (m_bRead)
        return m_records;
    // Set before the key is opened: a missing key gives an empty list and is not tried again until
    // Forget.
    m_bRead = true;
    CRegKeyEx key;
    if (key.Open(HKEY_CURRENT_USER, CFtpServerDlg::ServersKeyPath(), KEY_READ) != ERROR_SUCCESS)
        return m_records;
    std::vector<CString> names;
    key.EnumSubKeys(names);
    for (const CString& name : names)
    {
        auto record = std::make_shared<CFtpServerDlg>();
        record->Load(name);
        m_records.push_back(std::move(record));
    }
    return m_records;
}

void CFtpServerStore::Add(std::shared_ptr<CFtpServerDlg> record)
{
    if (!record)
        return;
    // The record is saved already: read first, it takes the place of its own key's record.
    GetRecords();
    const CString& name = record->GetStoredName();
    // Names compare without letter case, as registry keys do: adding "Site" replaces "SITE". A
    // record without a stored name replaces only itself.
    m_records.erase(std::remove_if(m_records.begin(), m_records.end(),
                                   [&](const auto& held) {
                                       return held == record ||
                                              (!name.IsEmpty() && held->GetStoredName().CompareNoCase(name) == 0);
                                   }),
                    m_records.end());
    // Moved last, since the comparison above still needs the record.
    m_records.push_back(std::move(record));
}

void CFtpServerStore::Remove(const CFtpServerDlg* record)
{
    m_records.erase(std::remove_if(m_records.begin(), m_records.end(),
                                   [record](const auto& held) { return held.get() == record; }),
                    m_records.end());
}

void CFtpServerStore::Forget()
{
    m_records.clear();
    m_bRead = false;
}
