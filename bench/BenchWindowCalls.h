// Counts the calls this program makes into the window manager (user32.dll) and the graphics
// layer (gdi32.dll): every entry of the program's import table for those libraries is routed
// through a small counting stub, so that a benchmark can print how many calls one operation
// costs beside its time. Calls that the system libraries make among themselves are not seen;
// what the program itself asks for is.
//
// Benchmarks only: Install once, before the windows are made; the stubs stay until the
// process ends. Not thread-safe to install; the counters themselves are atomic.
#pragma once

#include <windows.h>

#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

class CWindowCallCounter
{
public:
    // The counts of the two libraries (and of each function, by name).
    struct SCounts
    {
        std::uint64_t user32 = 0;
        std::uint64_t gdi32 = 0;
        std::uint64_t Total() const { return user32 + gdi32; }
    };

    // Routes the import table's user32 and gdi32 entries through the counters; FALSE when
    // the table cannot be patched (the counts then stay 0).
    BOOL Install()
    {
        auto* base = reinterpret_cast<BYTE*>(::GetModuleHandleW(nullptr));
        auto* dos = reinterpret_cast<IMAGE_DOS_HEADER*>(base);
        auto* nt = reinterpret_cast<IMAGE_NT_HEADERS*>(base + dos->e_lfanew);
        const IMAGE_DATA_DIRECTORY& directory = nt->OptionalHeader.DataDirectory[IMAGE_DIRECTORY_ENTRY_IMPORT];
        if (!directory.VirtualAddress)
            return FALSE;
        // Collect the entries first: the stubs live in one executable block.
        struct SEntry
        {
            ULONG_PTR* slot;
            bool gdi;
            std::string name;
        };
        std::vector<SEntry> entries;
        for (auto* import = reinterpret_cast<IMAGE_IMPORT_DESCRIPTOR*>(base + directory.VirtualAddress); import->Name;
             ++import)
        {
            const char* dll = reinterpret_cast<const char*>(base + import->Name);
            const bool user = _stricmp(dll, "user32.dll") == 0;
            const bool gdi = _stricmp(dll, "gdi32.dll") == 0;
            if (!user && !gdi)
                continue;
            auto* names = reinterpret_cast<IMAGE_THUNK_DATA*>(
                base + (import->OriginalFirstThunk ? import->OriginalFirstThunk : import->FirstThunk));
            auto* slots = reinterpret_cast<ULONG_PTR*>(base + import->FirstThunk);
            for (size_t i = 0; slots[i]; ++i)
            {
                std::string name = "#ordinal";
                if (import->OriginalFirstThunk && !IMAGE_SNAP_BY_ORDINAL(names[i].u1.Ordinal))
                    name = reinterpret_cast<IMAGE_IMPORT_BY_NAME*>(base + names[i].u1.AddressOfData)->Name;
                entries.push_back({&slots[i], gdi, name});
            }
        }
        if (entries.empty())
            return FALSE;
        // Per entry: a 16-byte stub "lock inc qword [counter]; jmp [original]", then the
        // counters and the original addresses.
        const size_t n = entries.size();
        const size_t bytes = n * 16 + n * 8 * 2;
        auto* block = static_cast<BYTE*>(::VirtualAlloc(nullptr, bytes, MEM_COMMIT | MEM_RESERVE, PAGE_EXECUTE_READWRITE));
        if (!block)
            return FALSE;
        m_counters = reinterpret_cast<volatile LONG64*>(block + n * 16);
        auto* originals = reinterpret_cast<ULONG_PTR*>(block + n * 16 + n * 8);
        for (size_t i = 0; i < n; ++i)
        {
            BYTE* stub = block + i * 16;
            originals[i] = *entries[i].slot;
            m_counters[i] = 0;
            const auto counterOffset = static_cast<std::int32_t>(reinterpret_cast<BYTE*>(const_cast<LONG64*>(&m_counters[i])) - (stub + 8));
            const auto originalOffset = static_cast<std::int32_t>(reinterpret_cast<BYTE*>(&originals[i]) - (stub + 14));
            const BYTE code[16] = {0xF0, 0x48, 0xFF, 0x05, 0, 0, 0, 0, 0xFF, 0x25, 0, 0, 0, 0, 0xCC, 0xCC};
            std::memcpy(stub, code, sizeof(code));
            std::memcpy(stub + 4, &counterOffset, 4);
            std::memcpy(stub + 10, &originalOffset, 4);
            DWORD old = 0;
            if (::VirtualProtect(entries[i].slot, sizeof(ULONG_PTR), PAGE_READWRITE, &old))
            {
                *entries[i].slot = reinterpret_cast<ULONG_PTR>(stub);
                ::VirtualProtect(entries[i].slot, sizeof(ULONG_PTR), old, &old);
            }
            m_names.push_back(entries[i].name);
            m_isGdi.push_back(entries[i].gdi);
        }
        ::FlushInstructionCache(::GetCurrentProcess(), block, n * 16);
        return TRUE;
    }

    SCounts Read() const
    {
        SCounts counts;
        for (size_t i = 0; i < m_names.size(); ++i)
            (m_isGdi[i] ? counts.gdi32 : counts.user32) += static_cast<std::uint64_t>(m_counters[i]);
        return counts;
    }

    // Each function's count now, in the order of Names(); no allocation once out has room.
    void Snapshot(std::vector<std::uint64_t>& out) const
    {
        out.resize(m_names.size());
        for (size_t i = 0; i < m_names.size(); ++i)
            out[i] = static_cast<std::uint64_t>(m_counters[i]);
    }
    const std::vector<std::string>& Names() const { return m_names; }

    // Each function's count now, by name (for a closer look at where calls come from).
    std::vector<std::pair<std::string, std::uint64_t>> ReadByName() const
    {
        std::vector<std::pair<std::string, std::uint64_t>> counts;
        for (size_t i = 0; i < m_names.size(); ++i)
            counts.emplace_back(m_names[i], static_cast<std::uint64_t>(m_counters[i]));
        return counts;
    }

private:
    volatile LONG64* m_counters = nullptr;
    std::vector<std::string> m_names;
    std::vector<bool> m_isGdi;
};
