// The options carried out before any window exists.
#include "TestSupport.h"
#include "app/QuilvernApp.h"
#include "core/RegKeyEx.h"

#include <gtest/gtest.h>

namespace
{
const wchar_t* const kOpenWithKeys[] = {L".htm\\OpenWithList\\Quilvern.exe", L"Applications\\Quilvern.exe"};

void CreateOpenWithKeys()
{
    for (const wchar_t* key : kOpenWithKeys)
    {
        CRegKeyEx created;
        ASSERT_EQ(ERROR_SUCCESS, created.Create(HKEY_CLASSES_ROOT, CString(key) + L"\\shell\\open"));
        created.SetString(L"x", L"value");
    }
}

bool KeyExists(HKEY root, const wchar_t* path)
{
    CRegKeyEx key;
    return key.Open(root, path, KEY_READ) == ERROR_SUCCESS;
}

TEST(ParseEarlyCommandLine, UninstallRemovesTheOpenWithKeysInAnyCase)
{
    for (const wchar_t* commandLine : {L"quilvern.exe /u", L"quilvern.exe -U", L"quilvern.exe a.txt /U b.txt"})
    {
        CreateOpenWithKeys();
        CQuilvernApp app;
        app.SetCommandLine(commandLine);
        EXPECT_TRUE(app.ParseEarlyCommandLine()) << CStringA(commandLine).GetString();
        EXPECT_EQ(0, app.m_nEarlyExitCode);
        for (const wchar_t* key : kOpenWithKeys)
            EXPECT_FALSE(KeyExists(HKEY_CLASSES_ROOT, key)) << CStringA(key).GetString();
    }
}

TEST(ParseEarlyCommandLine, SaveAsCopiesAndTellsWhetherTheCopyWasMade)
{
    qvtest::ScratchDir dir;
    const CString source = dir / L"source.txt";
    const CString target = dir / L"target.txt";
    ASSERT_TRUE(qvtest::WriteBytes(source, "new"));
    ASSERT_TRUE(qvtest::WriteBytes(target, "old"));

    const struct
    {
        CString commandLine;
        bool copied;
    } cases[] = {
        {L"quilvern.exe /saveas \"" + source + L"\" \"" + target + L"\"", true},
        {L"quilvern.exe /saveas \"" + source + L"\"", false},
        {L"quilvern.exe /SAVEAS \"" + (dir / L"missing.txt") + L"\" \"" + target + L"\"", false},
    };
    for (const auto& c : cases)
    {
        ASSERT_TRUE(qvtest::WriteBytes(target, "old"));
        CQuilvernApp app;
        app.SetCommandLine(c.commandLine);
        EXPECT_TRUE(app.ParseEarlyCommandLine()) << CStringA(c.commandLine).GetString();
        EXPECT_EQ(c.copied, app.m_nEarlyExitCode == 0) << CStringA(c.commandLine).GetString();
        EXPECT_EQ(c.copied ? "new" : "old", qvtest::ReadBytes(target)) << CStringA(c.commandLine).GetString();
    }
}

TEST(ParseEarlyCommandLine, IgnoresUnknownOptionsAndPaths)
{
    CQuilvernApp app;
    app.SetCommandLine(L"quilvern.exe /x f.txt -verbose \"d b\\b.txt:12\"");
    EXPECT_FALSE(app.ParseEarlyCommandLine());
    ASSERT_EQ(4u, app.GetCommandLineArguments().size());
    EXPECT_EQ(CString(L"d b\\b.txt:12"), app.GetCommandLineArguments()[3]);
}
}
