/*
 * Turns byte buffers into 32-bit halves, runs them through the Blowfish rounds and applies the
 * chaining mode. Initialize must come first: it builds the P-array and the S-boxes by running the
 * cipher over its own half-made tables, and the buffer calls throw until it has finished.
 * EncryptBlock and DecryptBlock handle one block with those tables and check nothing; Encrypt and
 * Decrypt check the length, then loop over them with a chaining block of their own.
 */
#include "ftp/BlowFish.h"

#include "ftp/BlowFishTables.h"

#include <cstring>
#include <stdexcept>

namespace
{
// Each byte is widened before the shift, since a byte of 0x80 or more shifted by 24 would overflow
// a signed int. 01 02 03 04 gives 0x01020304; the little-endian reader makes 0x04030201 of the
// same bytes.
std::uint32_t ReadBigEndian(const std::uint8_t* bytes)
{
    return (std::uint32_t(bytes[0]) << 24) | (std::uint32_t(bytes[1]) << 16) | (std::uint32_t(bytes[2]) << 8) |
           std::uint32_t(bytes[3]);
}

std::uint32_t ReadLittleEndian(const std::uint8_t* bytes)
{
    return (std::uint32_t(bytes[3]) << 24) | (std::uint32_t(bytes[2]) << 16) | (std::uint32_t(bytes[1]) << 8) |
           std::uint32_t(bytes[0]);
}

void WriteBigEndian(std::uint32_t value, std::uint8_t* bytes)
{
    bytes[0] = static_cast<std::uint8_t>(value >> 24);
    bytes[1] = static_cast<std::uint8_t>(value >> 16);
    bytes[2] = static_cast<std::uint8_t>(value >> 8);
    bytes[3] = static_cast<std::uint8_t>(value);
}
} // namespace

void CBlowFish::Initialize(const std::uint8_t* key, int keyLength, const std::uint8_t* chain, BlowFishMode mode,
                           unsigned padding)
{
    if (!key)
        throw std::runtime_error("Blowfish: no key given");
    if (keyLength < 1)
        throw std::runtime_error("Blowfish: the key is empty");
    // An enum variable can hold a number without a name, such as 3 cast from a stored value.
    if (static_cast<unsigned>(mode) > 2)
        throw std::runtime_error("Blowfish: unknown chaining mode");
    if (padding > 2)
        throw std::runtime_error("Blowfish: unknown padding mode");
    if (!chain)
        throw std::runtime_error("Blowfish: no chaining block given");

    // Set before the key is compared, so that a call with an unchanged key still takes its new
    // mode and chaining block.
    m_mode = mode;
    m_padding = padding;
    m_initialChain = {ReadLittleEndian(chain), ReadLittleEndian(chain + 4)};
    m_chain = m_initialChain;

    std::array<std::uint8_t, kKeyLength> spread{};
    // The three-byte key "abc" is repeated 18 times and ends in "ab" (18 * 3 + 2 = 56). The mixing
    // below then starts again at "a", where the textbook schedule would go on with "c".
    for (int i = 0; i < kKeyLength; ++i)
        spread[i] = key[i % keyLength];
    // Comparing the spread keys makes "ab" and "abab" the same key, and saves the 521 block
    // encryptions below.
    if (m_bInitialized && m_bHasKey && spread == m_key)
        return;
    m_key = spread;
    m_bHasKey = true;

    // Start from the fixed tables again; what an earlier key left behind would otherwise be mixed
    // in.
    std::memcpy(m_p, kBlowFishInitP, sizeof(m_p));
    std::memcpy(m_s, kBlowFishInitS, sizeof(m_s));
    int position = 0;
    // 18 words need 72 bytes, so the 56-byte key wraps after entry 13 and entries 14 to 17 take
    // its first 16 bytes again.
    for (std::uint32_t& entry : m_p)
    {
        std::uint32_t word = 0;
        for (int i = 0; i < 4; ++i)
        {
            word = (word << 8) | m_key[position];
            position = (position + 1) % kKeyLength;
        }
        entry ^= word;
    }
    std::uint32_t left = 0;
    std::uint32_t right = 0;
    // Each result replaces two entries and is also the next input, so every step works with the
    // tables changed so far. The order cannot be altered.
    for (int i = 0; i < 18; i += 2)
    {
        EncryptBlock(left, right);
        m_p[i] = left;
        m_p[i + 1] = right;
    }
    // Goes on from the halves the P-array ended with; they are not reset between boxes.
    for (auto& box : m_s)
    {
        for (int i = 0; i < 256; i += 2)
        {
            EncryptBlock(left, right);
            box[i] = left;
            box[i + 1] = right;
        }
    }
    m_bInitialized = true;
}

int CBlowFish::GetBlockSize() const
{
    CheckInitialized();
    return kBlockSize;
}

void CBlowFish::CheckInitialized() const
{
    if (!m_bInitialized)
        throw std::runtime_error("Blowfish: no key set");
}

void CBlowFish::CheckLength(std::size_t length) const
{
    CheckInitialized();
    // Zero is refused too: 16 passes, 12 leaves 4 over and throws.
    if (length == 0 || length % kBlockSize != 0)
        throw std::runtime_error("Blowfish: the length is not a whole number of blocks");
}

void CBlowFish::ClearChainingBlock()
{
    CheckInitialized();
    m_chain = m_initialChain;
}

std::uint32_t CBlowFish::Round(std::uint32_t x) const
{
    // The sums wrap at 32 bits, as the cipher requires. For 0x01020304 the entries are 1, 2, 3 and
    // 4 of the four boxes in turn.
    return ((m_s[0][x >> 24] + m_s[1][(x >> 16) & 0xFF]) ^ m_s[2][(x >> 8) & 0xFF]) + m_s[3][x & 0xFF];
}

void CBlowFish::EncryptBlock(std::uint32_t& left, std::uint32_t& right) const
{
    std::uint32_t l = left;
    std::uint32_t r = right;
    // Two rounds a pass: the halves trade roles instead of being swapped, which is why they are
    // written back crossed.
    for (int i = 0; i < 16; i += 2)
    {
        l ^= m_p[i];
        r ^= Round(l);
        r ^= m_p[i + 1];
        l ^= Round(r);
    }
    left = r ^ m_p[17];
    right = l ^ m_p[16];
}

void CBlowFish::DecryptBlock(std::uint32_t& left, std::uint32_t& right) const
{
    std::uint32_t l = left;
    std::uint32_t r = right;
    // The same network with the P entries taken backwards, 17 down to 0, which undoes
    // EncryptBlock.
    for (int i = 17; i > 1; i -= 2)
    {
        l ^= m_p[i];
        r ^= Round(l);
        r ^= m_p[i - 1];
        l ^= Round(r);
    }
    left = r ^ m_p[0];
    right = l ^ m_p[1];
}

void CBlowFish::Encrypt(const std::uint8_t* in, std::uint8_t* out, std::size_t length)
{
    CheckLength(length);
    // A copy, so the member stays as it was. A block is read whole before it is written, so in and
    // out may be the same buffer.
    SBlock chain = m_chain;
    for (std::size_t at = 0; at < length; at += kBlockSize)
    {
        std::uint32_t left = ReadBigEndian(in + at);
        std::uint32_t right = ReadBigEndian(in + at + 4);
        switch (m_mode)
        {
        case BlowFishMode::Cbc:
            left ^= chain.left;
            right ^= chain.right;
            EncryptBlock(left, right);
            chain = {left, right};
            break;
        case BlowFishMode::Cfb:
        {
            // CFB encrypts the previous ciphertext block and XORs the result with the data;
            // decryption therefore also calls EncryptBlock.
            SBlock key = chain;
            EncryptBlock(key.left, key.right);
            left ^= key.left;
            right ^= key.right;
            chain = {left, right};
            break;
        }
        case BlowFishMode::Ecb:
        default:
            EncryptBlock(left, right);
            break;
        }
        WriteBigEndian(left, out + at);
        WriteBigEndian(right, out + at + 4);
    }
}

void CBlowFish::Decrypt(const std::uint8_t* in, std::uint8_t* out, std::size_t length)
{
    CheckLength(length);
    SBlock chain = m_chain;
    for (std::size_t at = 0; at < length; at += kBlockSize)
    {
        // Kept because the next block chains on the ciphertext, which left and right no longer
        // hold after decryption.
        const SBlock cipher = {ReadBigEndian(in + at), ReadBigEndian(in + at + 4)};
        std::uint32_t left = cipher.left;
        std::uint32_t right = cipher.right;
        switch (m_mode)
        {
        case BlowFishMode::Cbc:
            DecryptBlock(left, right);
            left ^= chain.left;
            right ^= chain.right;
            chain = cipher;
            break;
        case BlowFishMode::Cfb:
        {
            SBlock key = chain;
            EncryptBlock(key.left, key.right);
            left ^= key.left;
            right ^= key.right;
            chain = cipher;
            break;
        }
        case BlowFishMode::Ecb:
        default:
            DecryptBlock(left, right);
            break;
        }
        WriteBigEndian(left, out + at);
        WriteBigEndian(right, out + at + 4);
    }
}
