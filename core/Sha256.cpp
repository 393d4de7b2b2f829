/*
 * Computes SHA-256 digests of memory blocks and files and converts them to and from hexadecimal
 * text. Both hashing functions feed a scoped CSha256Hash piece by piece with Add and then take the
 * digest once with Finish. A failed setup shows up as a null hash handle, which makes Add and
 * Finish return false.
 */
#include "core/Sha256.h"

#include "core/StringHelpers.h"

#include <bcrypt.h>

#include <algorithm>
#include <vector>

namespace
{
// One hash object of the provider, closed with the scope.
class CSha256Hash
{
public:
    CSha256Hash()
    {
        // If the provider cannot be opened, no hash is created and m_hash stays null, the one
        // state Add and Finish test.
        if (!BCRYPT_SUCCESS(::BCryptOpenAlgorithmProvider(&m_algorithm, BCRYPT_SHA256_ALGORITHM, nullptr, 0)))
            m_algorithm = nullptr;
        else if (!BCRYPT_SUCCESS(::BCryptCreateHash(m_algorithm, &m_hash, nullptr, 0, nullptr, 0, 0)))
            m_hash = nullptr;
    }
    ~CSha256Hash()
    {
        // The hash goes first because it was created from the provider.
        if (m_hash)
            ::BCryptDestroyHash(m_hash);
        if (m_algorithm)
            ::BCryptCloseAlgorithmProvider(m_algorithm, 0);
    }
    // A copy would close the same two handles a second time.
    CSha256Hash(const CSha256Hash&) = delete;
    CSha256Hash& operator=(const CSha256Hash&) = delete;

    bool Add(const void* data, ULONG size)
    {
        return m_hash &&
               BCRYPT_SUCCESS(::BCryptHashData(m_hash, static_cast<PUCHAR>(const_cast<void*>(data)), size, 0));
    }
    bool Finish(SSha256Digest& digest)
    {
        return m_hash && BCRYPT_SUCCESS(::BCryptFinishHash(m_hash, digest.data(), static_cast<ULONG>(digest.size()), 0));
    }

private:
    BCRYPT_ALG_HANDLE m_algorithm = nullptr;
    BCRYPT_HASH_HANDLE m_hash = nullptr;
};
}

BOOL Sha256OfBytes(const void* data, size_t size, SSha256Digest& digest)
{
    CSha256Hash hash;
    const BYTE* bytes = static_cast<const BYTE*>(data);
    while (size > 0)
    {
        // The cap keeps each part within a ULONG: 2.5 GiB is hashed as 1, 1 and 0.5 GiB. Uncapped,
        // a size of 4 GiB would become 0 and the loop would not advance. Size 0 skips the loop and
        // gives the digest of empty input.
        const ULONG part = static_cast<ULONG>(std::min<size_t>(size, 1u << 30));
        if (!hash.Add(bytes, part))
            return FALSE;
        bytes += part;
        size -= part;
    }
    return hash.Finish(digest);
}

BOOL Sha256OfFile(HANDLE file, SSha256Digest& digest)
{
    LARGE_INTEGER start{};
    // Rewinding makes the result independent of earlier reads; the caller's file position is not
    // restored.
    if (file == INVALID_HANDLE_VALUE || !::SetFilePointerEx(file, start, nullptr, FILE_BEGIN))
        return FALSE;
    CSha256Hash hash;
    std::vector<BYTE> block(64 * 1024);
    for (;;)
    {
        DWORD read = 0;
        if (!::ReadFile(file, block.data(), static_cast<DWORD>(block.size()), &read, nullptr))
            return FALSE;
        // A successful read of 0 bytes marks the end of the file.
        if (read == 0)
            break;
        if (!hash.Add(block.data(), read))
            return FALSE;
    }
    return hash.Finish(digest);
}

CString Sha256ToHex(const SSha256Digest& digest)
{
    static const wchar_t kDigits[] = L"0123456789abcdef";
    CString text;
    for (BYTE b : digest)
    {
        // The high half comes first: 0xA7 becomes "a7".
        text += kDigits[b >> 4];
        text += kDigits[b & 0x0F];
    }
    return text;
}

BOOL Sha256FromHex(LPCWSTR text, SSha256Digest& digest)
{
    if (!text || wcslen(text) != digest.size() * 2)
        return FALSE;
    // Parsing into a local leaves the caller's digest unchanged when a later digit is bad.
    SSha256Digest parsed{};
    for (size_t i = 0; i < parsed.size(); ++i)
    {
        const int high = HexDigitValue(text[2 * i]);
        const int low = HexDigitValue(text[2 * i + 1]);
        if (high < 0 || low < 0)
            return FALSE;
        parsed[i] = static_cast<BYTE>(high << 4 | low);
    }
    digest = parsed;
    return TRUE;
}
