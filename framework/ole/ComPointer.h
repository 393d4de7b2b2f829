// CComPointer: owns one reference to a COM object (Release in the destructor).
// Attach takes over a reference the caller holds; the pointer constructor adds one.
#pragma once

#include <unknwn.h>

#include <utility>

template <typename T>
class CComPointer
{
public:
    CComPointer() noexcept = default;
    explicit CComPointer(T* p) noexcept : m_p(p)
    {
        if (m_p)
            m_p->AddRef();
    }
    ~CComPointer() { Reset(); }
    CComPointer(const CComPointer& other) noexcept : CComPointer(other.m_p) {}
    CComPointer(CComPointer&& other) noexcept : m_p(std::exchange(other.m_p, nullptr)) {}
    CComPointer& operator=(CComPointer other) noexcept
    {
        std::swap(m_p, other.m_p);
        return *this;
    }

    T* Get() const noexcept { return m_p; }
    T* operator->() const noexcept { return m_p; }
    explicit operator bool() const noexcept { return m_p != nullptr; }
    // The address to receive an owned reference (the old one is released first).
    T** Receive() noexcept
    {
        Reset();
        return &m_p;
    }
    void Attach(T* p) noexcept
    {
        Reset();
        m_p = p;
    }
    T* Detach() noexcept { return std::exchange(m_p, nullptr); }
    void Reset() noexcept
    {
        if (T* p = std::exchange(m_p, nullptr))
            p->Release();
    }

private:
    T* m_p = nullptr;
};
