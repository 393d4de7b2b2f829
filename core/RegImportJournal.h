// What a registry import changed, kept so that an import that fails part-way can put the
// registry back as it was: keys it created, values it set or deleted (with their old type
// and data) and whole trees it deleted. Each change is noted just before it is made; the
// rollback undoes them newest first.
// One import at a time; the thread that imports. Memory: a copy of every deleted tree.
#pragma once

#include "framework/base/String.h"

#include <vector>

class CRegImportJournal
{
public:
    // Before root\path is created: notes the first key on the path that does not exist yet,
    // which the rollback deletes with everything below it.
    void BeforeCreateKey(HKEY root, const CString& path);
    // Before the value is set or deleted: notes its type and data, or that it was absent.
    void BeforeValueChange(HKEY root, const CString& path, const CString& name);
    // Before root\path is deleted: notes the whole tree, which the rollback writes back.
    void BeforeDeleteKey(HKEY root, const CString& path);

    // Undoes every noted change, newest first. FALSE when some step could not be undone
    // (the others are still tried).
    BOOL Rollback();

private:
    struct SValue
    {
        CString name;
        bool present = false;
        DWORD type = REG_NONE;
        std::vector<BYTE> data;
    };
    struct STree
    {
        CString name;
        std::vector<SValue> values;
        std::vector<STree> children;
    };
    enum class StepKind
    {
        RemoveCreatedKey,
        RestoreValue,
        RestoreTree,
    };
    struct SStep
    {
        StepKind kind;
        HKEY root;
        CString path;
        SValue value;
        STree tree;
    };

    static bool ReadTree(HKEY root, const CString& path, STree& tree);
    static bool WriteTree(HKEY root, const CString& path, const STree& tree);
    static bool WriteValue(HKEY root, const CString& path, const SValue& value);

    std::vector<SStep> m_steps;
};
