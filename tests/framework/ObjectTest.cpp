/*
 * Exercises run-time class information on a small tree, with a circle and a square both derived
 * from a shape. The macros give each class a CRuntimeClass object, through which the tests create
 * objects, ask for kinship and look classes up by name.
 */
#include "framework/base/Object.h"

#include <gtest/gtest.h>

#include <memory>

namespace
{
class CShape : public CObject
{
    DECLARE_DYNAMIC(CShape)
};
IMPLEMENT_DYNAMIC(CShape, CObject)

class CCircle : public CShape
{
    DECLARE_DYNCREATE(CCircle)
public:
    int radius = 7;
};
IMPLEMENT_DYNCREATE(CCircle, CShape)

class CSquare : public CShape
{
    DECLARE_DYNCREATE(CSquare)
};
IMPLEMENT_DYNCREATE(CSquare, CShape)
}

TEST(RuntimeClass, CreatesObjectsDynamicallyByClass)
{
    // CreateObject returns a new object that the caller owns.
    std::unique_ptr<CObject> made(RUNTIME_CLASS(CCircle)->CreateObject());
    ASSERT_NE(nullptr, made);
    EXPECT_TRUE(made->IsKindOf(RUNTIME_CLASS(CCircle)));
    EXPECT_TRUE(made->IsKindOf(RUNTIME_CLASS(CShape)));
    EXPECT_TRUE(made->IsKindOf(RUNTIME_CLASS(CObject)));
    EXPECT_FALSE(made->IsKindOf(RUNTIME_CLASS(CSquare)));
    // The value 7 shows that the class's own constructor ran.
    EXPECT_EQ(7, static_cast<CCircle*>(made.get())->radius);

    EXPECT_EQ(nullptr, RUNTIME_CLASS(CShape)->CreateObject()); // not DYNCREATE
    // A sibling class yields null, while a base class succeeds.
    EXPECT_EQ(nullptr, DYNAMIC_DOWNCAST(CSquare, made.get()));
    EXPECT_NE(nullptr, DYNAMIC_DOWNCAST(CShape, made.get()));
}

TEST(RuntimeClass, FindsClassesByName)
{
    EXPECT_EQ(RUNTIME_CLASS(CSquare), CRuntimeClass::FromName("CSquare"));
    EXPECT_EQ(RUNTIME_CLASS(CCircle), CRuntimeClass::FromName(L"CCircle"));
    EXPECT_EQ(nullptr, CRuntimeClass::FromName("CTriangle"));
    EXPECT_STREQ("CCircle", RUNTIME_CLASS(CCircle)->m_lpszClassName);
}
