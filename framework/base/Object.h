// CObject and CRuntimeClass: run-time class records for IsKindOf and for dynamic creation.
// Documents, views and frames are created from their class record (RUNTIME_CLASS(CMyView)
// ->CreateObject()), so every class that is created that way uses DECLARE_DYNCREATE /
// IMPLEMENT_DYNCREATE. Records are static and immutable; they may be read from any thread.
#pragma once

#include "framework/base/AfxBase.h"

class CObject;

struct CRuntimeClass
{
    const char* m_lpszClassName;
    int m_nObjectSize;
    CObject* (*m_pfnCreateObject)(); // nullptr for classes that cannot be created dynamically
    const CRuntimeClass* m_pBaseClass;

    // A new object of this class, or nullptr when the class is not dynamically creatable.
    CObject* CreateObject() const;
    BOOL IsDerivedFrom(const CRuntimeClass* pBaseClass) const;
    // The record of a class declared with DECLARE_DYNAMIC/DYNCREATE, by name; nullptr if none.
    static const CRuntimeClass* FromName(const char* lpszClassName);
    static const CRuntimeClass* FromName(const wchar_t* lpszClassName);

    // Records register themselves so that FromName can find them.
    struct Registrar
    {
        explicit Registrar(const CRuntimeClass* cls);
    };
};

class CObject
{
public:
    virtual ~CObject() = default;
    virtual const CRuntimeClass* GetRuntimeClass() const;
    BOOL IsKindOf(const CRuntimeClass* pClass) const;
    virtual void AssertValid() const {}

    static const CRuntimeClass classCObject;

protected:
    CObject() = default;
    CObject(const CObject&) = default;
    CObject& operator=(const CObject&) = default;
};

#define RUNTIME_CLASS(class_name) (&class_name::class##class_name)

#define DECLARE_DYNAMIC(class_name)                      \
public:                                                  \
    static const CRuntimeClass class##class_name;        \
    const CRuntimeClass* GetRuntimeClass() const override;

#define DECLARE_DYNCREATE(class_name) \
    DECLARE_DYNAMIC(class_name)       \
    static CObject* CreateObject();

#define QV_IMPLEMENT_RUNTIMECLASS(class_name, base_class_name, pfnNew)                          \
    const CRuntimeClass class_name::class##class_name = {#class_name, (int)sizeof(class_name), \
                                                         pfnNew, RUNTIME_CLASS(base_class_name)}; \
    static const CRuntimeClass::Registrar s_register##class_name(RUNTIME_CLASS(class_name));  \
    const CRuntimeClass* class_name::GetRuntimeClass() const { return RUNTIME_CLASS(class_name); }

#define IMPLEMENT_DYNAMIC(class_name, base_class_name) \
    QV_IMPLEMENT_RUNTIMECLASS(class_name, base_class_name, nullptr)

#define IMPLEMENT_DYNCREATE(class_name, base_class_name)                   \
    CObject* class_name::CreateObject() { return new class_name; }         \
    QV_IMPLEMENT_RUNTIMECLASS(class_name, base_class_name, class_name::CreateObject)

// A checked downcast: nullptr when the object is not of that class.
inline CObject* AfxDynamicDownCast(const CRuntimeClass* pClass, CObject* p)
{
    return p && p->IsKindOf(pClass) ? p : nullptr;
}
#define DYNAMIC_DOWNCAST(class_name, object) \
    (static_cast<class_name*>(AfxDynamicDownCast(RUNTIME_CLASS(class_name), (object))))
#define STATIC_DOWNCAST(class_name, object) (static_cast<class_name*>(object))
