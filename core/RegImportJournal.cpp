/*
 * Records registry state ahead of a change and restores it on request. Each Before method reads
 * the present state through CRegKeyEx and adds at most one step to m_steps, the list that Rollback
 * walks backwards and then empties. The calls must come in the order of the changes, since each
 * step is undone on the state that the later steps have already restored. Trees are read and
 * written by recursion, with one key open per level.
 */
#include "core/RegImportJournal.h"

#include "core/RegKeyEx.h"

namespace
{
bool KeyExists(HKEY root, const CString& path)
{
    CRegKeyEx key;
    return key.Open(root, path, KEY_READ) == ERROR_SUCCESS;
}

// The value's type and data; false when it does not exist or cannot be read.
bool ReadValue(const CRegKeyEx& key, const CString& name, DWORD& type, std::vector<BYTE>& data)
{
    ULONG size = 0;
    if (key.QueryValue(name, &type, nullptr, &size) != ERROR_SUCCESS)
        return false;
    data.resize(size);
    // The value may grow between the two calls; ask again with the new size.
    for (int attempt = 0; attempt < 4; ++attempt)
    {
        size = static_cast<ULONG>(data.size());
        const LONG result = key.QueryValue(name, &type, data.empty() ? nullptr : data.data(), &size);
        if (result == ERROR_SUCCESS)
        {
            data.resize(size);
            return true;
        }
        if (result != ERROR_MORE_DATA)
            return false;
        // The failed call has put the size now needed into size, so the next round has that much
        // room. After four rounds the value counts as unreadable.
        data.resize(size);
    }
    return false;
}
}

void CRegImportJournal::BeforeCreateKey(HKEY root, const CString& path)
{
    // The shortest prefix of the path that is missing is the key the import creates first.
    for (int end = 0; end <= path.GetLength();)
    {
        int next = path.Find(L'\\', end);
        if (next < 0)
            next = path.GetLength();
        const CString prefix = path.Left(next);
        // With only Software present, Software\A\B is tried as Software and then as Software\A,
        // which is noted. When the whole path exists no step is added, so the rollback keeps the
        // key.
        if (!KeyExists(root, prefix))
        {
            m_steps.push_back(SStep{StepKind::RemoveCreatedKey, root, prefix, SValue(), STree()});
            return;
        }
        end = next + 1;
    }
}

void CRegImportJournal::BeforeValueChange(HKEY root, const CString& path, const CString& name)
{
    SStep step{StepKind::RestoreValue, root, path, SValue(), STree()};
    step.value.name = name;
    CRegKeyEx key;
    // For a value that does not exist, present stays false, which tells WriteValue to delete it.
    if (key.Open(root, path, KEY_READ) == ERROR_SUCCESS)
        step.value.present = ReadValue(key, name, step.value.type, step.value.data);
    m_steps.push_back(step);
}

void CRegImportJournal::BeforeDeleteKey(HKEY root, const CString& path)
{
    SStep step{StepKind::RestoreTree, root, path, SValue(), STree()};
    // A key that does not exist leaves no step, so the rollback will not create it.
    if (ReadTree(root, path, step.tree))
        m_steps.push_back(step);
}

bool CRegImportJournal::ReadTree(HKEY root, const CString& path, STree& tree)
{
    // The name of the top tree stays empty, as its place is known from the step's path; only
    // children carry names.
    CRegKeyEx key;
    if (key.Open(root, path, KEY_READ) != ERROR_SUCCESS)
        return false;
    std::vector<CString> names;
    key.EnumValues(names);
    for (const CString& name : names)
    {
        SValue value;
        value.name = name;
        value.present = ReadValue(key, name, value.type, value.data);
        if (value.present)
            tree.values.push_back(value);
    }
    names.clear();
    key.EnumSubKeys(names);
    for (const CString& name : names)
    {
        STree child;
        child.name = name;
        if (ReadTree(root, path + L"\\" + name, child))
            tree.children.push_back(child);
    }
    return true;
}

bool CRegImportJournal::WriteValue(HKEY root, const CString& path, const SValue& value)
{
    CRegKeyEx key;
    if (key.Open(root, path, KEY_READ | KEY_WRITE) != ERROR_SUCCESS)
        return !value.present; // a value that was absent is absent with its key
    if (!value.present)
    {
        const LONG result = key.DeleteValue(value.name);
        return result == ERROR_SUCCESS || result == ERROR_FILE_NOT_FOUND;
    }
    return key.SetValue(value.name, value.type, value.data.empty() ? nullptr : value.data.data(),
                        static_cast<ULONG>(value.data.size())) == ERROR_SUCCESS;
}

bool CRegImportJournal::WriteTree(HKEY root, const CString& path, const STree& tree)
{
    CRegKeyEx key;
    if (key.Create(root, path) != ERROR_SUCCESS)
        return false;
    bool whole = true;
    // The write stands before "&& whole" so that it runs even after an earlier failure; the other
    // way round, one failure would skip all the rest.
    for (const SValue& value : tree.values)
        whole = key.SetValue(value.name, value.type, value.data.empty() ? nullptr : value.data.data(),
                             static_cast<ULONG>(value.data.size())) == ERROR_SUCCESS && whole;
    for (const STree& child : tree.children)
        whole = WriteTree(root, path + L"\\" + child.name, child) && whole;
    return whole;
}

BOOL CRegImportJournal::Rollback()
{
    bool whole = true;
    // Suppose a value goes from 1 to 2 and then to 3: the steps hold 1 and 2. Backwards, 2 is
    // written first and 1 last, which is the value before the import.
    for (auto step = m_steps.rbegin(); step != m_steps.rend(); ++step)
    {
        switch (step->kind)
        {
        case StepKind::RemoveCreatedKey:
        {
            const int slash = step->path.ReverseFind(L'\\');
            CRegKeyEx parent;
            LONG result = parent.Open(step->root, step->path.Left(slash < 0 ? 0 : slash), CRegKeyEx::kReadWrite);
            if (result == ERROR_SUCCESS)
                result = parent.RecurseDeleteKey(step->path.Mid(slash + 1));
            // A key that is already gone counts as undone, for example when creating it was the
            // very thing that failed.
            whole = (result == ERROR_SUCCESS || result == ERROR_FILE_NOT_FOUND) && whole;
            break;
        }
        case StepKind::RestoreValue:
            whole = WriteValue(step->root, step->path, step->value) && whole;
            break;
        case StepKind::RestoreTree:
            whole = WriteTree(step->root, step->path, step->tree) && whole;
            break;
        }
    }
    // Emptied even when a step failed, so a second call does nothing and returns TRUE.
    m_steps.clear();
    return whole ? TRUE : FALSE;
}
