// The block cipher of old stored passwords: the published vectors, the key schedule against
// a textbook one, the chaining modes and the refusals.
#include "ftp/BlowFish.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

namespace
{
using Bytes = std::vector<std::uint8_t>;

// Reads two digits per byte. An odd last digit is dropped, so "4EF" gives the single byte 4E, and
// an empty string gives no bytes.
Bytes FromHex(const char* hex)
{
    Bytes bytes;
    // Testing both characters keeps the loop from stepping past the terminator.
    for (const char* p = hex; p[0] && p[1]; p += 2)
        bytes.push_back(static_cast<std::uint8_t>(std::stoi(std::string(p, 2), nullptr, 16)));
    return bytes;
}

// Writes upper-case digits, and results are compared as text, so the expected strings must be
// upper case too.
std::string ToHex(const Bytes& bytes)
{
    std::string hex;
    // Two digits and the terminator that snprintf writes.
    char two[3];
    for (std::uint8_t byte : bytes)
    {
        std::snprintf(two, sizeof(two), "%02X", byte);
        hex += two;
    }
    return hex;
}

const std::uint8_t kZeroChain[8] = {};

// ECB of one block.
std::string EncryptBlock(const Bytes& key, const char* plainHex)
{
    // A new cipher for each call keeps state from passing between comparisons. The text must hold
    // whole blocks of 16 digits, because the block is enciphered in place at its own length.
    CBlowFish cipher;
    cipher.Initialize(key.data(), static_cast<int>(key.size()), kZeroChain, BlowFishMode::Ecb, 0);
    Bytes block = FromHex(plainHex);
    cipher.Encrypt(block.data(), block.data(), block.size());
    return ToHex(block);
}

// Makes a repeatable key whose bytes depend only on their index: 11, 48, 85 and so on, with byte 7
// wrapping from 270 to 14. A shorter key is therefore the start of a longer one, which the length
// tests rely on.
Bytes PatternKey(std::size_t length)
{
    Bytes key(length);
    for (std::size_t i = 0; i < length; ++i)
        key[i] = static_cast<std::uint8_t>((i * 37 + 11) & 0xFF);
    return key;
}

// Turns a refusal into its text and returns an empty string when nothing was thrown. Only
// std::runtime_error counts as a refusal; another exception type passes through and fails the
// test.
std::string Message(const std::function<void()>& action)
{
    try
    {
        action();
    }
    catch (const std::runtime_error& e)
    {
        return e.what();
    }
    return "";
}
} // namespace

TEST(BlowFishTest, PublishedVectorsPass)
{
    EXPECT_EQ("4EF997456198DD78", EncryptBlock(FromHex("0000000000000000"), "0000000000000000"));
    EXPECT_EQ("51866FD5B85ECB8A", EncryptBlock(FromHex("FFFFFFFFFFFFFFFF"), "FFFFFFFFFFFFFFFF"));
    EXPECT_EQ("7D856F9A613063F2", EncryptBlock(FromHex("3000000000000000"), "1000000000000001"));
    EXPECT_EQ("61F9C3802281B096", EncryptBlock(FromHex("0123456789ABCDEF"), "1111111111111111"));
}

// The expected blocks come from a textbook key schedule (the system's libcrypto, BF_set_key
// and BF_ecb_encrypt) with the key bytes (i * 37 + 11) & 0xFF and the block 0123456789ABCDEF.
// Keys whose length divides 56 agree with it; others do not, by design of the old format.
TEST(BlowFishTest, KeysWhoseLengthDividesTheSpreadKeyFollowTheTextbookSchedule)
{
    struct SCase
    {
        std::size_t length;
        const char* textbook;
        // True where 56 is a multiple of the length. Repeating a key and starting over after 56
        // bytes equals plain repeating only then: 14 fits four times, but 10 leaves 6 over, so
        // byte 56 would be key byte 0 one way and key byte 6 the other.
        bool same;
    };
    const SCase cases[] = {
        {1, "36F580EB7EDDA7AC", true},   {2, "7799F942ECC91B6E", true},   {4, "8558DCA4FF86624B", true},
        {7, "9358025C8CAD84DC", true},   {8, "46CB96FC4D463317", true},   {14, "6D2E1BE08FFDE99B", true},
        {28, "38394BC292C62E77", true},  {56, "E09CD5AD2F60C062", true},  {3, "3EE188C7015BAF12", false},
        {5, "032183F5478BC572", false},  {10, "06AC6EE75C85C516", false}, {35, "5549B771FD64D2B2", false},
    };
    for (const SCase& c : cases)
    {
        const std::string ours = EncryptBlock(PatternKey(c.length), "0123456789ABCDEF");
        if (c.same)
            EXPECT_EQ(c.textbook, ours) << "key of " << c.length << " bytes";
        else
            EXPECT_NE(c.textbook, ours) << "key of " << c.length << " bytes";
    }
}

TEST(BlowFishTest, AKeyLongerThanFiftySixBytesIsCutToItsStart)
{
    const Bytes longKey = PatternKey(60);
    // The cut is checked by comparing the 60-byte key with its own first 56 bytes.
    const Bytes start(longKey.begin(), longKey.begin() + 56);
    EXPECT_EQ(EncryptBlock(start, "0011223344556677"), EncryptBlock(longKey, "0011223344556677"));
    // This catches a cut that comes too early: if byte 56 were dropped as well, the 55-byte and
    // 56-byte keys would give the same block.
    EXPECT_NE(EncryptBlock(PatternKey(55), "0011223344556677"), EncryptBlock(start, "0011223344556677"));
}

TEST(BlowFishTest, EveryModeRoundTripsInPlaceAndEachCallChainsAfresh)
{
    const Bytes key = PatternKey(35);
    const std::uint8_t chain[8] = {1, 2, 3, 4, 5, 6, 7, 8};
    // 48 digits make 24 bytes, three blocks, so chaining from one block to the next takes part.
    const Bytes plain = FromHex("00112233445566778899AABBCCDDEEFF0123456789ABCDEF");
    for (BlowFishMode mode : {BlowFishMode::Ecb, BlowFishMode::Cbc, BlowFishMode::Cfb})
    {
        SCOPED_TRACE(static_cast<unsigned>(mode));
        CBlowFish cipher;
        cipher.Initialize(key.data(), static_cast<int>(key.size()), chain, mode, 0);
        Bytes apart(plain.size());
        cipher.Encrypt(plain.data(), apart.data(), plain.size());
        Bytes again(plain.size());
        // The second call on the same object must give the same bytes, which holds only if
        // chaining restarts from the block given to Initialize instead of going on from the last
        // output.
        cipher.Encrypt(plain.data(), again.data(), plain.size());
        EXPECT_EQ(apart, again);
        Bytes inPlace = plain;
        cipher.Encrypt(inPlace.data(), inPlace.data(), inPlace.size());
        EXPECT_EQ(apart, inPlace);
        EXPECT_NE(plain, apart);
        // Decrypting follows three encryptions without a reset, so it too has to start from the
        // original chaining block.
        cipher.Decrypt(inPlace.data(), inPlace.data(), inPlace.size());
        EXPECT_EQ(plain, inPlace);
    }
}

// Chaining is seen in the output: two equal blocks encipher alike in ECB only; and the
// chaining block is read as two little-endian words.
TEST(BlowFishTest, ChainingBlockIsReadAsLittleEndianWords)
{
    const Bytes key = PatternKey(8);
    // Read as little-endian words, 67 45 23 01 is 01234567 and EF CD AB 89 is 89ABCDEF.
    const std::uint8_t chain[8] = {0x67, 0x45, 0x23, 0x01, 0xEF, 0xCD, 0xAB, 0x89};
    CBlowFish cbc;
    cbc.Initialize(key.data(), 8, chain, BlowFishMode::Cbc, 0);
    Bytes block(8, 0);
    cbc.Encrypt(block.data(), block.data(), 8);
    // CBC of a zero block is ECB of the chain, taken big-endian: 01234567 89ABCDEF.
    EXPECT_EQ(EncryptBlock(key, "0123456789ABCDEF"), ToHex(block));

    CBlowFish ecb;
    ecb.Initialize(key.data(), 8, chain, BlowFishMode::Ecb, 0);
    // Sixteen equal bytes are two equal blocks, the input on which ECB and CBC differ visibly.
    Bytes twice(16, 0x5A);
    ecb.Encrypt(twice.data(), twice.data(), 16);
    EXPECT_TRUE(std::equal(twice.begin(), twice.begin() + 8, twice.begin() + 8));
    Bytes chained(16, 0x5A);
    cbc.Encrypt(chained.data(), chained.data(), 16);
    EXPECT_FALSE(std::equal(chained.begin(), chained.begin() + 8, chained.begin() + 8));
}

TEST(BlowFishTest, MisuseIsRefusedAndARefusedInitializeChangesNothing)
{
    const Bytes key = PatternKey(8);
    CBlowFish cipher;
    Bytes block(16, 0);
    // These three calls come before a successful Initialize, so each must be refused for the
    // missing key.
    EXPECT_NE("", Message([&] { cipher.Encrypt(block.data(), block.data(), 8); }));
    EXPECT_NE("", Message([&] { (void)cipher.GetBlockSize(); }));
    EXPECT_NE("", Message([&] { cipher.ClearChainingBlock(); }));
    // Each refused call spoils one argument, first the key pointer and then the length, and the
    // cipher must still count as uninitialized afterwards.
    EXPECT_NE("", Message([&] { cipher.Initialize(nullptr, 8, kZeroChain, BlowFishMode::Ecb, 0); }));
    EXPECT_NE("", Message([&] { cipher.Initialize(key.data(), 0, kZeroChain, BlowFishMode::Ecb, 0); }));
    EXPECT_FALSE(cipher.IsInitialized());

    cipher.Initialize(key.data(), 8, kZeroChain, BlowFishMode::Ecb, 0);
    EXPECT_EQ(8, cipher.GetBlockSize());
    const std::string modeRefusal =
        Message([&] { cipher.Initialize(key.data(), 8, kZeroChain, static_cast<BlowFishMode>(3), 0); });
    const std::string paddingRefusal =
        Message([&] { cipher.Initialize(key.data(), 8, kZeroChain, BlowFishMode::Cbc, 3); });
    EXPECT_NE("", modeRefusal);
    EXPECT_NE("", paddingRefusal);
    // Different texts show that the mode and the padding are refused for separate reasons.
    EXPECT_NE(modeRefusal, paddingRefusal);
    // Neither length is a positive number of 8-byte blocks: 0 is empty and 12 is a block and a
    // half. Both stay within the 16-byte buffer.
    for (std::size_t length : {std::size_t(0), std::size_t(12)})
    {
        EXPECT_NE("", Message([&] { cipher.Encrypt(block.data(), block.data(), length); })) << length;
        EXPECT_NE("", Message([&] { cipher.Decrypt(block.data(), block.data(), length); })) << length;
    }
    // Still ECB with the same key: the refused calls changed nothing.
    Bytes plain = FromHex("0123456789ABCDEF");
    cipher.Encrypt(plain.data(), plain.data(), 8);
    EXPECT_EQ(EncryptBlock(key, "0123456789ABCDEF"), ToHex(plain));
}
