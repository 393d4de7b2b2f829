// CBlowFish: the Blowfish block cipher (64-bit blocks, 16 rounds) with ECB, CBC and CFB
// chaining, kept bit-exact with the passwords that older versions stored:
// - the key is first spread cyclically over 56 bytes (a longer key is cut to 56), and the
//   P-array is mixed with that 56-byte key read round from its start; for keys of 1, 2, 4, 7,
//   8, 14, 28 and 56 bytes this is the textbook schedule, for other lengths it is not;
// - the initial chaining block is read as two little-endian words (left half first), data
//   blocks as two big-endian words;
// - every Encrypt or Decrypt call chains afresh from the current chaining block: a call
//   never carries its last block over to the next one.
// The padding mode is checked and kept, never applied: callers hand over whole blocks.
//
// Errors throw std::runtime_error (a refused Initialize changes nothing). Encrypt and Decrypt
// do not change the object, so one initialised object may serve several threads.
#pragma once

#include "ftp/Method.h"

#include <array>
#include <cstdint>

enum class BlowFishMode : unsigned
{
    Ecb = 0,
    Cbc = 1,
    Cfb = 2,
};

class CBlowFish : public IMethod
{
public:
    static constexpr int kBlockSize = 8;
    static constexpr int kKeyLength = 56;

    CBlowFish() = default;

    // key: keyLength bytes (at least 1); chain: 8 bytes; padding 0 to 2. A key equal to the
    // current one after spreading keeps the tables already made.
    void Initialize(const std::uint8_t* key, int keyLength, const std::uint8_t* chain, BlowFishMode mode,
                    unsigned padding);
    int GetBlockSize() const;

    void Encrypt(const std::uint8_t* in, std::uint8_t* out, std::size_t length) override;
    void Decrypt(const std::uint8_t* in, std::uint8_t* out, std::size_t length) override;
    void ClearChainingBlock() override;

    // One block in place, as its left and right halves.
    void EncryptBlock(std::uint32_t& left, std::uint32_t& right) const;
    void DecryptBlock(std::uint32_t& left, std::uint32_t& right) const;

private:
    struct SBlock
    {
        std::uint32_t left = 0;
        std::uint32_t right = 0;
    };

    void CheckInitialized() const;
    void CheckLength(std::size_t length) const;
    std::uint32_t Round(std::uint32_t x) const;

    BlowFishMode m_mode = BlowFishMode::Ecb;
    unsigned m_padding = 0;
    bool m_bHasKey = false;
    std::array<std::uint8_t, kKeyLength> m_key{};
    SBlock m_initialChain;
    SBlock m_chain;
    std::uint32_t m_p[18] = {};
    std::uint32_t m_s[4][256] = {};
};
