// IMethod: a block cipher as the password store uses it, whole blocks in and out. Every
// operation that needs a key throws std::runtime_error before one is set.
#pragma once

#include <cstddef>
#include <cstdint>

class IMethod
{
public:
    virtual ~IMethod() = default;
    // Enciphers or deciphers length bytes (a non-zero multiple of the block size) from in to
    // out; in and out may be the same buffer.
    virtual void Encrypt(const std::uint8_t* in, std::uint8_t* out, std::size_t length) = 0;
    virtual void Decrypt(const std::uint8_t* in, std::uint8_t* out, std::size_t length) = 0;
    // Chains from the initial block again.
    virtual void ClearChainingBlock() = 0;

    bool IsInitialized() const { return m_bInitialized; }

protected:
    bool m_bInitialized = false;
};
