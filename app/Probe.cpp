#include "app/Probe.h"

#include "framework/base/Handle.h"

namespace
{
std::vector<ProbeSection>& Sections()
{
    static std::vector<ProbeSection> sections;
    return sections;
}

CString OneLine(CString value)
{
    value.Replace(L'\t', L' ');
    value.Replace(L'\r', L' ');
    value.Replace(L'\n', L' ');
    return value;
}
}

void CProbeReport::AddLine(LPCWSTR kind, const Fields& fields)
{
    m_text += kind;
    for (const auto& field : fields)
        m_text += L"\t" + field.first + L"=" + OneLine(field.second);
    m_text += L"\r\n";
}

BOOL CProbeReport::WriteTo(const CString& path) const
{
    const CString text = m_text + L"end\r\n";
    const CStringA bytes = AfxWideToCodePage(text, text.GetLength(), CP_UTF8);
    CFileHandle file(::CreateFileW(path, GENERIC_WRITE, FILE_SHARE_READ, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL,
                                   nullptr));
    if (!file)
        return FALSE;
    DWORD written = 0;
    return ::WriteFile(file.Get(), bytes.GetString(), static_cast<DWORD>(bytes.GetLength()), &written, nullptr) &&
           written == static_cast<DWORD>(bytes.GetLength());
}

UINT GetProbeMessage()
{
    static const UINT message = ::RegisterWindowMessageW(kProbeMessageName);
    return message;
}

UINT GetProbeTypeMessage()
{
    static const UINT message = ::RegisterWindowMessageW(kProbeTypeMessageName);
    return message;
}

CString GetProbeFile()
{
    wchar_t path[MAX_PATH * 4] = {};
    const DWORD length = ::GetEnvironmentVariableW(kProbeFileVariable, path, _countof(path));
    return length > 0 && length < _countof(path) ? CString(path) : CString();
}

void AddProbeSection(ProbeSection section)
{
    Sections().push_back(std::move(section));
}

void WriteProbeSections(CProbeReport& report)
{
    for (const ProbeSection& section : Sections())
        section(report);
}
