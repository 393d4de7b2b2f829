// The language-download tests: ZIP archives made at run time with zlib (good ones and
// broken ones), and a fetcher that serves URLs from memory and never touches a network.
#pragma once

#include "core/UrlFetcher.h"

#include <map>
#include <string>
#include <vector>

namespace dltest
{
struct ZipMember
{
    std::string name;
    std::string data;
    bool deflate = true;
    // Faults: a wrong CRC, a size that differs from the real one, the encrypted flag.
    bool badCrc = false;
    long long sizeDelta = 0;
    bool encrypted = false;
};

// A whole archive: local headers and data, the central directory, the end record.
std::string MakeZip(const std::vector<ZipMember>& members);

class MemoryFetcher : public IUrlFetcher
{
public:
    // url -> body; a url that is not here fails like a refused connection.
    std::map<std::wstring, std::string> bodies;
    // A body for this url is cut after half its bytes, then the transfer fails.
    std::wstring failHalfway;
    // Writing this url's target is refused (access denied).
    std::wstring accessDenied;
    std::vector<std::wstring> requested;
    std::vector<std::wstring> headers;

    void Fetch(LPCWSTR url, LPCWSTR extraHeaders, CFile& target, ULONGLONG maxBytes) override;
    void Cancel() override {}
};
}
