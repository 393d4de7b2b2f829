// SHA-256 through the system's provider: the standard's test vectors, a file read from its
// start whatever its handle's position, and the hexadecimal form both ways.
#include "TestSupport.h"
#include "core/Sha256.h"

#include <gtest/gtest.h>

namespace
{
// Hashes the bytes and gives the digest as hexadecimal text. EXPECT is used because an ASSERT
// cannot return from a function with a result; after a failure the text still goes to the caller's
// comparison.
CString HexOf(const std::string& bytes)
{
    SSha256Digest digest{};
    EXPECT_TRUE(Sha256OfBytes(bytes.data(), bytes.size(), digest));
    return Sha256ToHex(digest);
}

TEST(Sha256, KnownVectors)
{
    EXPECT_EQ(CString(L"e3b0c44298fc1c149afbf4c8996fb92427ae41e4649b934ca495991b7852b855"), HexOf(""));
    EXPECT_EQ(CString(L"ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad"), HexOf("abc"));
    // A million characters are far more than one 64-byte block, so this covers the chaining of
    // blocks, which the two short inputs do not reach.
    EXPECT_EQ(CString(L"cdc76e5c9914fb9281a1c7e284d73e67f1809a48a497200e046d39ccc7112cd0"),
              HexOf(std::string(1000000, 'a')));
}

TEST(Sha256, AFileIsHashedFromItsStart)
{
    qvtest::ScratchDir dir;
    const CString path = dir / L"setup.bin";
    ASSERT_TRUE(qvtest::WriteBytes(path, "abc"));
    HANDLE file = ::CreateFileW(path, GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, nullptr);
    ASSERT_NE(INVALID_HANDLE_VALUE, file);
    // Reading two bytes moves the handle's position to the "c". Hashing from there would give the
    // digest of "c", not the one of "abc" expected below.
    char skip[2];
    DWORD read = 0;
    ::ReadFile(file, skip, 2, &read, nullptr);
    SSha256Digest digest{};
    EXPECT_TRUE(Sha256OfFile(file, digest));
    ::CloseHandle(file);
    EXPECT_EQ(CString(L"ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad"), Sha256ToHex(digest));
}

TEST(Sha256, HexadecimalTextMustBeExactly64Digits)
{
    // Capital digits are accepted on reading, while the text written back is in small letters.
    const CString good = L"BA7816BF8F01CFEA414140DE5DAE2223B00361A396177A9CB410FF61F20015AD";
    SSha256Digest digest{};
    ASSERT_TRUE(Sha256FromHex(good, digest));
    EXPECT_EQ(CString(good).MakeLower(), Sha256ToHex(digest));
    // Empty, too short, one digit too many, then two texts of the right length whose first
    // character is no digit: a "g" and a space, which must not be skipped.
    for (const wchar_t* bad : {L"", L"ba78", L"ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad0",
                               L"ga7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad",
                               L" a7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad"})
        EXPECT_FALSE(Sha256FromHex(bad, digest)) << CStringA(bad).GetString();
}
}
