/*
 * Converts passwords between plain text and two stored forms: a blob made by CryptProtectData, and
 * hexadecimal text of Blowfish blocks. The first form needs only the Windows user's own context,
 * while the second works on a cipher the caller has set up beforehand, for which LoadLegacyCipher
 * reads the key and chaining block from the settings. The cipher reports trouble by
 * std::runtime_error, which is caught here, so callers deal with results only.
 */
#include "ftp/FtpPasswordStore.h"

#include "core/StringHelpers.h"
#include "ftp/BlowFish.h"
#include "ftp/FtpSettings.h"

#include <wincrypt.h>

#include <algorithm>
#include <cstring>
#include <memory>
#include <stdexcept>

namespace
{
// CryptProtectData and CryptUnprotectData allocate their output themselves and leave it to the
// caller to release with LocalFree; delete or free would be the wrong heap call.
struct LocalFreeDeleter
{
    void operator()(BYTE* bytes) const noexcept { ::LocalFree(bytes); }
};
using LocalBytes = std::unique_ptr<BYTE, LocalFreeDeleter>;

// Wipes a buffer that held a password before it is released.
void Wipe(std::vector<std::uint8_t>& bytes)
{
    // SecureZeroMemory is used because a plain memset just before the release may be optimized
    // away.
    if (!bytes.empty())
        ::SecureZeroMemory(bytes.data(), bytes.size());
}

} // namespace

BOOL ProtectPassword(const CString& password, std::vector<std::uint8_t>& blob)
{
    // The text with its terminating zero: never an empty input, which some systems refuse.
    DATA_BLOB in = {static_cast<DWORD>((password.GetLength() + 1) * sizeof(wchar_t)),
                    reinterpret_cast<BYTE*>(const_cast<wchar_t*>(password.GetString()))};
    DATA_BLOB out = {};
    // CRYPTPROTECT_UI_FORBIDDEN makes the call fail rather than show a prompt, so it can run on
    // any thread. On failure blob keeps its former content.
    if (!::CryptProtectData(&in, nullptr, nullptr, nullptr, nullptr, CRYPTPROTECT_UI_FORBIDDEN, &out))
        return FALSE;
    // Owned before the copy, so that the system's buffer is released even if assign throws.
    const LocalBytes owned(out.pbData);
    blob.assign(out.pbData, out.pbData + out.cbData);
    return TRUE;
}

BOOL UnprotectPassword(const std::uint8_t* blob, std::size_t length, CString& password)
{
    if (!blob || length == 0)
        return FALSE;
    DATA_BLOB in = {static_cast<DWORD>(length), const_cast<BYTE*>(blob)};
    DATA_BLOB out = {};
    if (!::CryptUnprotectData(&in, nullptr, nullptr, nullptr, nullptr, CRYPTPROTECT_UI_FORBIDDEN, &out))
        return FALSE;
    const LocalBytes owned(out.pbData);
    // cbData counts bytes: the 8 bytes of "abc" and its zero give 4 characters, and the loop stops
    // at end = 3. The bound keeps the search inside the buffer when no zero is there.
    const std::size_t chars = out.cbData / sizeof(wchar_t);
    const wchar_t* text = reinterpret_cast<const wchar_t*>(out.pbData);
    std::size_t end = 0;
    while (end < chars && text[end])
        ++end;
    password = CString(text, static_cast<int>(end));
    ::SecureZeroMemory(out.pbData, out.cbData);
    return TRUE;
}

CString EncipherLegacyPassword(CBlowFish& cipher, const CString& password)
{
    CStringA ansi = AfxWideToCodePage(password.GetString(), password.GetLength());
    // Room for the text and at least one zero, rounded up to whole blocks of 8: 7 bytes give 15 /
    // 8 * 8 = 8, but 8 bytes give 16 / 8 * 8 = 16.
    const std::size_t length = (static_cast<std::size_t>(ansi.GetLength()) + 1 + 7) / 8 * 8;
    std::vector<std::uint8_t> bytes(length, 0);
    std::memcpy(bytes.data(), ansi.GetString(), static_cast<std::size_t>(ansi.GetLength()));
    try
    {
        cipher.Encrypt(bytes.data(), bytes.data(), bytes.size());
    }
    catch (const std::runtime_error&)
    {
        std::fill(bytes.begin(), bytes.end(), std::uint8_t(0));
    }
    CString hex;
    for (std::uint8_t byte : bytes)
        hex.AppendFormat(L"%02X", byte);
    Wipe(bytes);
    ::SecureZeroMemory(ansi.GetBuffer(ansi.GetLength()), static_cast<SIZE_T>(ansi.GetLength()));
    return hex;
}

BOOL DecipherLegacyPassword(CBlowFish& cipher, const CString& hex, CString& password)
{
    if (hex.IsEmpty() || hex.GetLength() % 16 != 0)
        return FALSE;
    // One byte more than the digits fill. It is left out of the deciphering (size - 1) and stays
    // zero, so strlen below ends even when the deciphered blocks hold no zero.
    std::vector<std::uint8_t> bytes(static_cast<std::size_t>(hex.GetLength() / 2) + 1, 0);
    for (int i = 0; i < hex.GetLength(); i += 2)
    {
        const int high = HexDigitValue(hex[i]);
        const int low = HexDigitValue(hex[i + 1]);
        if (high < 0 || low < 0)
            return FALSE;
        bytes[static_cast<std::size_t>(i / 2)] = static_cast<std::uint8_t>(high * 16 + low);
    }
    try
    {
        cipher.Decrypt(bytes.data(), bytes.data(), bytes.size() - 1);
    }
    catch (const std::runtime_error&)
    {
        Wipe(bytes);
        return FALSE;
    }
    const char* text = reinterpret_cast<const char*>(bytes.data());
    password = AfxCodePageToWide(text, static_cast<int>(std::strlen(text)));
    Wipe(bytes);
    return TRUE;
}

BOOL LoadLegacyCipher(CBlowFish& cipher)
{
    const CString keyText = ReadSettingText(FtpLegacyKeySettings::Key);
    const CStringA key = AfxWideToCodePage(keyText.GetString(), keyText.GetLength());
    std::uint8_t chain[FtpLegacyKeySettings::kChainBytes] = {};
    if (key.IsEmpty() ||
        ReadSettingBytesNamed(FtpLegacyKeySettings::ChainingBlock, FtpLegacyKeySettings::ChainingBlock.name, chain) !=
            FtpLegacyKeySettings::kChainBytes)
        return FALSE;
    try
    {
        // The key is the code-page form of the setting's text, so its length counts bytes, not
        // wide characters.
        cipher.Initialize(reinterpret_cast<const std::uint8_t*>(key.GetString()), key.GetLength(), chain,
                          BlowFishMode::Cbc, 0);
    }
    catch (const std::runtime_error&)
    {
        return FALSE;
    }
    return TRUE;
}
