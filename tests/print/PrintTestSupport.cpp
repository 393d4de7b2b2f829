#include "PrintTestSupport.h"

#include "framework/docview/View.h"

#include <map>

namespace printtest
{
CString LinesSource::ExpandForPrint(int line, int start, int count)
{
    const std::wstring& text = m_lines[line];
    int column = 0;
    for (int i = 0; i < start; ++i)
        column += text[i] == L'\t' ? 4 - column % 4 : 1;
    std::wstring out;
    for (int i = start; i < start + count && i < static_cast<int>(text.size()); ++i)
    {
        if (text[i] == L'\t')
        {
            const int cells = 4 - column % 4;
            out.append(static_cast<size_t>(cells), L' ');
            column += cells;
        }
        else
        {
            out += text[i];
            ++column;
        }
    }
    return out.c_str();
}

LineParseState LinesSource::ColourLine(LineParseState state, int line, SColourRun* runs, int* count)
{
    *count = 0;
    if (m_lines[line].rfind(L"kw ", 0) == 0)
    {
        runs[0] = {0, TextColourKeyword1};
        runs[1] = {2, TextColourNormal};
        *count = 2;
    }
    return state + 1;
}

LOGFONTW LinesSource::GetScreenFont()
{
    LOGFONTW font{};
    font.lfHeight = -13;
    wcscpy(font.lfFaceName, L"Courier New");
    return font;
}

std::vector<std::wstring> NumberedLines(int n)
{
    std::vector<std::wstring> lines;
    for (int i = 1; i <= n; ++i)
        lines.push_back(L"line " + std::to_wstring(i));
    return lines;
}

LinesSource& TestEngine::Use(std::vector<std::wstring> lines)
{
    auto owned = std::make_unique<LinesSource>(std::move(lines));
    source = owned.get();
    Attach(nullptr, std::move(owned));
    return *source;
}

BOOL TestEngine::Print(IPrintDevice& device, const CString& docName)
{
    CPrintInfo info;
    return RunJob(device, info, docName, CString(), L"Test printer", L"on FILE:");
}

std::wstring EmfPage::Joined() const
{
    std::wstring out;
    for (const EmfText& t : texts)
    {
        if (!out.empty())
            out += L"|";
        out += t.text;
    }
    return out;
}

const EmfText* EmfPage::Find(const std::wstring& text) const
{
    for (const EmfText& t : texts)
        if (t.text == text)
            return &t;
    return nullptr;
}

namespace
{
struct ReadState
{
    EmfPage page;
    std::map<DWORD, LOGFONTW> fonts;
    LOGFONTW font{};
    COLORREF colour = 0;
};

int CALLBACK OnRecord(HDC, HANDLETABLE*, const ENHMETARECORD* record, int, LPARAM data)
{
    auto& state = *reinterpret_cast<ReadState*>(data);
    switch (record->iType)
    {
    case EMR_EXTCREATEFONTINDIRECTW:
    {
        const auto* font = reinterpret_cast<const EMREXTCREATEFONTINDIRECTW*>(record);
        state.fonts[font->ihFont] = font->elfw.elfLogFont;
        break;
    }
    case EMR_SELECTOBJECT:
    {
        const auto* select = reinterpret_cast<const EMRSELECTOBJECT*>(record);
        auto it = state.fonts.find(select->ihObject);
        if (it != state.fonts.end())
            state.font = it->second;
        break;
    }
    case EMR_SETTEXTCOLOR:
        state.colour = reinterpret_cast<const EMRSETTEXTCOLOR*>(record)->crColor;
        break;
    case EMR_EXTTEXTOUTW:
    {
        const auto* text = reinterpret_cast<const EMREXTTEXTOUTW*>(record);
        const auto* chars =
            reinterpret_cast<const wchar_t*>(reinterpret_cast<const BYTE*>(record) + text->emrtext.offString);
        EmfText t;
        t.text.assign(chars, text->emrtext.nChars);
        t.at = POINT{text->emrtext.ptlReference.x, text->emrtext.ptlReference.y};
        if (text->emrtext.offDx)
        {
            const auto* dx = reinterpret_cast<const INT*>(reinterpret_cast<const BYTE*>(record) + text->emrtext.offDx);
            for (DWORD i = 0; i < text->emrtext.nChars; ++i)
                t.width += dx[i];
        }
        t.colour = state.colour;
        t.font = state.font;
        t.clipped = (text->emrtext.fOptions & ETO_CLIPPED) != 0;
        t.clip = RECT{text->emrtext.rcl.left, text->emrtext.rcl.top, text->emrtext.rcl.right, text->emrtext.rcl.bottom};
        if (!t.text.empty())
            state.page.texts.push_back(t);
        break;
    }
    case EMR_RECTANGLE:
    {
        const RECTL& box = reinterpret_cast<const EMRRECTANGLE*>(record)->rclBox;
        state.page.rectangles.push_back(RECT{box.left, box.top, box.right, box.bottom});
    }
        break;
    case EMR_LINETO:
        ++state.page.lines;
        break;
    default:
        break;
    }
    return 1;
}
}

EmfPage ReadPage(HENHMETAFILE page)
{
    ReadState state;
    ::EnumEnhMetaFile(nullptr, page, &OnRecord, &state, nullptr);
    return state.page;
}
}
