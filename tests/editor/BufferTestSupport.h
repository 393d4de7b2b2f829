// Helpers of the text-buffer tests: a view that records what the buffer tells it, and
// shortcuts to fill and read a buffer.
#pragma once

#include "editor/buffer/CrystalTextBuffer.h"

#include <functional>
#include <initializer_list>
#include <ostream>
#include <string>
#include <vector>

namespace qvtest
{
// Records every notification and moves its caret through the update contexts.
class CRecordingView : public ITextBufferView
{
public:
    struct Call
    {
        ITextBufferView* source;
        bool hasContext;
        DWORD flags;
        int line;
    };

    void OnBufferChanged(ITextBufferView* source, CUpdateContext* context, DWORD flags, int line) override
    {
        calls.push_back(Call{source, context != nullptr, flags, line});
        if (context)
            context->AdjustPoint(caret);
        if (onChanged)
            onChanged();
    }
    BOOL GetWordWrap() const override { return wordWrap; }
    void AfterTextEdit(int action, const wchar_t* text) override
    {
        afterEdits.emplace_back(action, text ? text : L"");
        if (onAfterEdit)
            onAfterEdit();
    }
    DWORD GetEditMarks() const override { return editMarks; }
    void OnBufferModified(BOOL modified) override { modifiedStates.push_back(modified); }

    // Notifications other than the flags-only ones of edit marks.
    std::vector<Call> TextCalls() const
    {
        std::vector<Call> result;
        for (const Call& call : calls)
            if (!(call.flags & UpdateFlagsOnly))
                result.push_back(call);
        return result;
    }

    std::vector<Call> calls;
    POINT caret{0, 0};
    BOOL wordWrap = FALSE;
    DWORD editMarks = 0;
    std::vector<std::pair<int, std::wstring>> afterEdits;
    std::vector<BOOL> modifiedStates;
    std::function<void()> onChanged;
    std::function<void()> onAfterEdit;
};

// A new text holding the lines (one empty line for none), not modified, no undo history.
inline void FillBuffer(CCrystalTextBuffer& buffer, std::initializer_list<const wchar_t*> lines,
                       int lineEndMode = 0)
{
    buffer.InitEmpty(lineEndMode);
    bool first = true;
    for (const wchar_t* line : lines)
    {
        if (first)
            buffer.AppendToLine(0, line);
        else
            buffer.AddLine(line);
        first = false;
    }
}

// The whole text with lines joined by LF.
inline std::wstring BufferText(const CCrystalTextBuffer& buffer)
{
    std::wstring text;
    for (int line = 0; line < buffer.GetLineCount(); ++line)
    {
        if (line > 0)
            text += L'\n';
        text.append(buffer.GetLineText(line), static_cast<size_t>(buffer.GetLineLength(line)));
    }
    return text;
}

inline std::wstring LineText(const CCrystalTextBuffer& buffer, int line)
{
    return std::wstring(buffer.GetLineText(line), static_cast<size_t>(buffer.GetLineLength(line)));
}

inline bool SamePoint(POINT a, POINT b)
{
    return a.x == b.x && a.y == b.y;
}
}

// Lets gtest compare and print positions.
inline bool operator==(POINT a, POINT b)
{
    return a.x == b.x && a.y == b.y;
}
inline std::ostream& operator<<(std::ostream& out, POINT p)
{
    return out << "(" << p.x << ", " << p.y << ")";
}
