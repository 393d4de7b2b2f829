/*
 * Pulls a stored scroll position and caret back into a text that may have become shorter, the line
 * before the column, since the line's length limits the column.
 */
#include "app/LastFileState.h"

void ClampLastFileState(LastFileState& state, int lineCount, const std::function<int(int)>& lineLength)
{
    const int lastLine = lineCount > 0 ? lineCount - 1 : 0;
    if (state.nTopLine >= lineCount)
        state.nTopLine = lastLine;
    if (state.nTopLine >= 0)
    {
        const int length = lineLength(state.nTopLine);
        if (state.nHorzPos >= length)
            state.nHorzPos = length - 1;
    }
    if (state.nCaretLine >= lineCount)
        state.nCaretLine = lastLine;
    if (state.nCaretLine >= 0)
    {
        const int length = lineLength(state.nCaretLine);
        // With a length of 5, a caret index of 5 stays, as a caret may stand after the last
        // character, while a horizontal position of 5 became 4 above.
        if (state.nCaretChar > length)
            state.nCaretChar = length;
    }
}
