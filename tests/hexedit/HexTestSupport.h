// Fixtures shared by the byte-buffer tests: a host that records what the buffer would show
// the user, a view that records notifications, and helpers to fill and read buffers.
#pragma once

#include "TestSupport.h"
#include "editor/TextBufferHostSupport.h"
#include "hexedit/BinaryBuffer.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace hextest
{
// The text buffer's recording host (the two buffers share one host), able to elevate by
// default.
class CRecordingHost : public qvtest::CRecordingTextHost
{
public:
    CRecordingHost() { canElevate = TRUE; }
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
