/*
 * Collects class records in one mutex-guarded list as their registrars are constructed, and
 * searches that list by name. Creation and kind tests do not touch the list: they use only the
 * record itself, its creation pointer and its chain of base pointers.
 */
#include "framework/base/Object.h"

#include <cstring>
#include <mutex>
#include <vector>

namespace
{
// Function-local so that registration from other translation units' static initialisers is safe.
std::vector<const CRuntimeClass*>& Registry()
{
    static std::vector<const CRuntimeClass*> classes;
    return classes;
}
std::mutex& RegistryLock()
{
    static std::mutex lock;
    return lock;
}
}

const CRuntimeClass CObject::classCObject = {"CObject", (int)sizeof(CObject), nullptr, nullptr};
static const CRuntimeClass::Registrar s_registerCObject(&CObject::classCObject);

CRuntimeClass::Registrar::Registrar(const CRuntimeClass* cls)
{
    std::lock_guard<std::mutex> guard(RegistryLock());
    Registry().push_back(cls);
}

CObject* CRuntimeClass::CreateObject() const
{
    return m_pfnCreateObject ? m_pfnCreateObject() : nullptr;
}

BOOL CRuntimeClass::IsDerivedFrom(const CRuntimeClass* pBaseClass) const
{
    // The walk starts at this record, so a class counts as derived from itself. It ends at the
    // record whose base is nullptr, and a null argument gives FALSE.
    for (const CRuntimeClass* c = this; c; c = c->m_pBaseClass)
        if (c == pBaseClass)
            return TRUE;
    return FALSE;
}

const CRuntimeClass* CRuntimeClass::FromName(const char* lpszClassName)
{
    if (!lpszClassName)
        return nullptr;
    std::lock_guard<std::mutex> guard(RegistryLock());
    for (const CRuntimeClass* c : Registry())
        if (std::strcmp(c->m_lpszClassName, lpszClassName) == 0)
            return c;
    return nullptr;
}

const CRuntimeClass* CRuntimeClass::FromName(const wchar_t* lpszClassName)
{
    if (!lpszClassName)
        return nullptr;
    // Records hold narrow names. A name that does not fit in 256 bytes with its terminator
    // converts to 0 and is reported as not found.
    char narrow[256];
    int n = ::WideCharToMultiByte(CP_ACP, 0, lpszClassName, -1, narrow, sizeof(narrow), nullptr, nullptr);
    return n > 0 ? FromName(narrow) : nullptr;
}

const CRuntimeClass* CObject::GetRuntimeClass() const
{
    return &classCObject;
}

BOOL CObject::IsKindOf(const CRuntimeClass* pClass) const
{
    return GetRuntimeClass()->IsDerivedFrom(pClass);
}
