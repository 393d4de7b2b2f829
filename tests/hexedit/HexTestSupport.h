// Fixtures shared by the byte-buffer tests: a host that records what the buffer would show
// the user, a view that records notifications, and helpers to fill and read buffers.
#pragma once

#include "TestSupport.h"
#include "hexedit/BinaryBuffer.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace hextest
{
// Answers questions with `answer`, remembers every message; can elevate when told to, and
// then copies the file the way the elevated helper would.
class CRecordingHost : public CBinaryBufferHost
{
public:
    int ShowMessage(const CString& text, UINT type) override
    {
        messages.push_back(text);
        return answer;
    }
    void ReportFileError(const CFileException& error) override { fileErrors.push_back(error.m_cause); }
    BOOL CanElevate() override { return canElevate; }
    BOOL SaveFileAsAdministrator(const CString& source, const CString& target) override
    {
        elevatedCopies.push_back(target);
        if (!elevationWorks)
            return FALSE;
        ::SetFileAttributesW(target, FILE_ATTRIBUTE_NORMAL);
        return ::CopyFileW(source, target, FALSE);
    }

    std::vector<CString> messages;
    std::vector<int> fileErrors;
    std::vector<CString> elevatedCopies;
    int answer = IDNO;
    BOOL canElevate = TRUE;
    BOOL elevationWorks = TRUE;
};

class CRecordingView : public IBinaryBufferView
{
public:
    void AttachBuffer(CBinaryBuffer* buffer) override { attached = buffer; }
    void OnBufferChanged(UINT offset, UINT count) override { changes.emplace_back(offset, count); }
    void SetDocumentModified(BOOL modified) override { documentModified = modified; }

    CBinaryBuffer* attached = nullptr;
    std::vector<std::pair<UINT, UINT>> changes;
    BOOL documentModified = FALSE;
};

// A buffer loaded from a scratch file of `size` pattern bytes (`original`), with a
// recording host.
class BufferOverFileTest : public testing::Test
{
protected:
    void Open(size_t size);

    qvtest::ScratchDir dir;
    CString path;
    std::string original;
    CRecordingHost host;
    CBinaryBuffer buffer;
};

// n bytes where each offset can be told from its neighbours.
std::string PatternBytes(size_t n, unsigned seed = 0);
// [offset, offset + count) of the buffer's data, read through GetData.
std::string ReadRange(CBinaryBuffer& buffer, UINT offset, UINT count);
inline std::string ReadAll(CBinaryBuffer& buffer) { return ReadRange(buffer, 0, buffer.GetLength()); }
inline const BYTE* Bytes(const std::string& s) { return reinterpret_cast<const BYTE*>(s.data()); }
// Equal byte strings; otherwise says where they first differ (without printing them whole).
testing::AssertionResult SameBytes(const std::string& expected, const std::string& actual);
// The text of a string-table id formatted with one path.
CString FormatWithPath(UINT id, const CString& path);
}
