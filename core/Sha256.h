// SHA-256 digests over the system's cryptography provider (bcrypt), for checking that a
// downloaded file is the one its publisher named. Plain functions; nothing throws; a failure
// of the provider or of a read is a FALSE result.
#pragma once

#include "framework/base/String.h"

#include <array>

using SSha256Digest = std::array<BYTE, 32>;

BOOL Sha256OfBytes(const void* data, size_t size, SSha256Digest& digest);
// The whole file behind an open handle (read access), read from its start.
BOOL Sha256OfFile(HANDLE file, SSha256Digest& digest);
// 64 lower-case hexadecimal digits.
CString Sha256ToHex(const SSha256Digest& digest);
// Exactly 64 hexadecimal digits (either case), nothing before or after.
BOOL Sha256FromHex(LPCWSTR text, SSha256Digest& digest);
