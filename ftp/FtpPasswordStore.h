// How server passwords are kept in the registry.
// - Now: protected for the current Windows user with CryptProtectData ("ProtectedPassword",
//   REG_BINARY). Nobody else, and no other machine, can read it back.
// - Before: enciphered with Blowfish (CBC, zero bytes padding the ANSI text and its end to
//   whole blocks) and written as upper-case hexadecimal ("Password"). The key and chaining
//   block are per-user settings (FtpSettings.h); the old values are only read to be taken
//   over.
// Any thread; nothing throws; no password is ever logged or shown.
#pragma once

#include "framework/base/String.h"

#include <cstdint>
#include <vector>

class CBlowFish;

// FALSE when Windows refuses to protect the text.
BOOL ProtectPassword(const CString& password, std::vector<std::uint8_t>& blob);
// FALSE when the bytes cannot be unprotected (another user's, damaged).
BOOL UnprotectPassword(const std::uint8_t* blob, std::size_t length, CString& password);

// The old format: the password enciphered by the cipher (CBC from its initial block), as
// hexadecimal; 16 digits for an empty password, 32 for one of 8 to 15 characters.
CString EncipherLegacyPassword(CBlowFish& cipher, const CString& password);
// FALSE when the text is not hexadecimal of whole blocks.
BOOL DecipherLegacyPassword(CBlowFish& cipher, const CString& hex, CString& password);
// Sets the cipher up with the per-user legacy key and chaining block; FALSE when either is
// missing.
BOOL LoadLegacyCipher(CBlowFish& cipher);
