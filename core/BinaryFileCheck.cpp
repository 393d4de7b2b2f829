#include "core/BinaryFileCheck.h"

#include "framework/base/File.h"

#include <algorithm>
#include <cstring>

namespace
{
constexpr UINT kSampleSize = 4096;
constexpr int kControlBytesOfBinary = 3;

BOOL HasByteOrderMark(const BYTE* head)
{
    return (head[0] == 0xFF && head[1] == 0xFE) || (head[0] == 0xFE && head[1] == 0xFF) ||
           (head[0] == 0xEF && head[1] == 0xBB && head[2] == 0xBF);
}

// head: the first three bytes (zeros past the end); last: the file's last byte; sample: the
// first bytes, up to kSampleSize.
BOOL Judge(const BYTE* head, BYTE last, const BYTE* sample, UINT count)
{
    if (HasByteOrderMark(head))
        return FALSE;
    if (last == 0)
        return TRUE;
    int controls = 0;
    for (UINT i = 0; i < count; ++i)
    {
        const BYTE value = sample[i];
        if (value < 32 && value != '\t' && value != '\n' && value != '\r' && ++controls >= kControlBytesOfBinary)
            return TRUE;
    }
    return FALSE;
}

BOOL JudgeFile(CFile& file)
{
    BYTE head[3] = {};
    file.Read(head, sizeof(head));
    if (HasByteOrderMark(head))
        return FALSE;

    // An empty file has no last byte: the seek before its start fails, and it is text.
    file.Seek(-1, CFile::end);
    BYTE last = 1;
    if (file.Read(&last, 1) != 1)
        return FALSE;

    BYTE sample[kSampleSize];
    file.SeekToBegin();
    const UINT count = file.Read(sample, kSampleSize);
    return Judge(head, last, sample, count);
}
}

BOOL IsBinaryFile(LPCWSTR path)
{
    if (!path || !*path)
        return FALSE;
    CFile file;
    if (!file.Open(path, CFile::modeRead | CFile::shareDenyNone | CFile::typeBinary))
        return FALSE;
    try
    {
        return JudgeFile(file);
    }
    catch (CException&)
    {
        return FALSE;
    }
}

BOOL IsBinaryData(const BYTE* data, size_t size)
{
    if (!data || size == 0)
        return FALSE;
    BYTE head[3] = {};
    memcpy(head, data, std::min<size_t>(size, sizeof(head)));
    return Judge(head, data[size - 1], data, static_cast<UINT>(std::min<size_t>(size, kSampleSize)));
}
