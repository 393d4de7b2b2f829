#include "editor/syntax/SyntaxColoring.h"

#include "core/FileUtil.h"
#include "core/LocString.h"
#include "core/WordCharacters.h"
#include "framework/win/FrameWnd.h"
#include "framework/win/WinApp.h"

#include "editor/IntelliSenseOptions.h"
#include "editor/syntax/SyntaxFolder.h"
#include "editor/syntax/SyntaxTextSource.h"
#include "res/resource.h"

#include <cwchar>

CSyntaxColoring::CSyntaxColoring(CWnd* pParent) : CLocDialog(IDD_SYNTAX_COLORING, pParent) {}
CSyntaxColoring::~CSyntaxColoring() = default;

CString CSyntaxColoring::GetFilePath() const
{
    if (m_strFileName.IsEmpty())
        return CString();
    return GetSyntaxFolder() + L"\\" + m_strFileName;
}

void CSyntaxColoring::RemoveFile(BOOL bDelete)
{
    CString path = GetFilePath();
    if (path.IsEmpty())
        return;
    if (bDelete)
    {
        ::DeleteFileW(path);
        return;
    }
    DWORD attributes = ::GetFileAttributesW(path);
    if (attributes != INVALID_FILE_ATTRIBUTES)
        ::SetFileAttributesW(path, attributes | FILE_ATTRIBUTE_HIDDEN);
}

BOOL CSyntaxColoring::HasExtension(const CString& strPath) const
{
    CString wanted = FoldAsciiCase(L"," + GetPathExtension(strPath) + L",");
    CString claimed = FoldAsciiCase(L"," + m_strExtensions + L",");
    return claimed.Find(wanted) >= 0;
}

void CSyntaxColoring::RebuildDerivedData()
{
    RebuildWordChars();
    m_keywordIndex.Build(m_aKeywords);
    DropExpressions();
}

// The underscore, and every character of a keyword that is neither letter, digit nor space:
// a keyword such as "a-b" makes the hyphen part of words everywhere.
void CSyntaxColoring::RebuildWordChars()
{
    m_mapWordChars.RemoveAll();
    m_parseChars.Drop();
    m_mapWordChars.Add(L'_');
    for (const auto& group : m_aKeywords)
        for (const CString& keyword : group)
            for (wchar_t c : keyword.Str())
                if (!IsLetterOrDigit(c) && c != L' ')
                    m_mapWordChars.Add(c);
}

void CSyntaxColoring::ReportPatternsGaveUp(ISyntaxTextSource* pView)
{
    m_bPatternsGaveUp = TRUE;
    if (m_bPatternsGaveUpReported || !pView)
        return;
    m_bPatternsGaveUpReported = TRUE; // before the report: drawing may run again meanwhile
    pView->ReportPatternsGaveUp(*this);
}

void ISyntaxTextSource::ReportPatternsGaveUp(CSyntaxColoring& definition)
{
    // Said in the status bar: this runs while a view draws, where a message box would stop
    // the drawing and come back with the next paint.
    CLocString text;
    text.Format(IDS_SYNTAX_PATTERN_GAVE_UP, definition.m_strDescription.GetString());
    if (auto* frame = dynamic_cast<CFrameWnd*>(AfxGetMainWnd()); frame && frame->m_hWnd)
        frame->SetMessageText(text);
}


void CSyntaxColoring::DropExpressions()
{
    for (auto& list : m_aKeywordExps)
        list.clear();
    m_expPreprocessor = CSyntaxPattern();
    m_bExpressionsCompiled = FALSE;
    m_bPatternsGaveUpReported = FALSE;
    m_bPatternsGaveUp = FALSE;
    m_nPatternSteps = 0;
}

void CSyntaxColoring::CompileExpressions()
{
    if (!m_bRegExp)
        return;
    for (int group = 0; group < 2; ++group)
    {
        m_aKeywordExps[group].clear();
        for (const CString& keyword : m_aKeywords[group])
        {
            // Matched where the scan stands, whatever follows; an invalid pattern stays in the
            // list and never matches.
            CSyntaxPattern pattern;
            pattern.Compile(keyword, !m_bMatchCase);
            m_aKeywordExps[group].push_back(std::move(pattern));
        }
    }
    m_expPreprocessor = CSyntaxPattern();
    if (!m_strPreprocessor.IsEmpty())
        m_expPreprocessor.Compile(m_strPreprocessor, FALSE);
    m_bExpressionsCompiled = TRUE;
}

bool CSyntaxColoring::FindsKeywordsExactOnly() const
{
    // With case correction on, a word typed in another case is found so that it can be
    // rewritten.
    return m_bMatchCase && !g_IntelliSenseOptions.m_bAutoCorrectKeywords;
}

BOOL CSyntaxColoring::FindKeyword(LPCTSTR pszText, int nLength, CString& strKeyword, int nGroup)
{
    if (nGroup < 0 || nGroup > 1)
        return FALSE;
    const CKeywordIndex::SHit hit = GetKeywordIndex().Find(pszText, nLength, FindsKeywordsExactOnly(), nGroup);
    if (!hit)
        return FALSE;
    strKeyword = m_aKeywords[nGroup][static_cast<size_t>(hit.nIndex)];
    return TRUE;
}

BOOL CSyntaxColoring::IsNumber(LPCTSTR pszText, int nLength)
{
    auto isDigit = [](wchar_t c) { return c >= L'0' && c <= L'9'; };
    if (nLength > 2 && pszText[0] == L'0' && pszText[1] == L'x')
    {
        for (int i = 2; i < nLength; ++i)
        {
            wchar_t c = pszText[i];
            if (!isDigit(c) && !(c >= L'A' && c <= L'F') && !(c >= L'a' && c <= L'f'))
                return FALSE;
        }
        return TRUE;
    }
    if (nLength < 1 || !isDigit(pszText[0]))
        return FALSE;
    for (int i = 1; i < nLength; ++i)
    {
        wchar_t c = pszText[i];
        if (!isDigit(c) && c != L'+' && c != L'-' && c != L'.' && c != L'E' && c != L'e')
            return FALSE;
    }
    return TRUE;
}

void CSyntaxColoring::AutoCorrectKeyword(int nLine, int nStart, int nLength, const CString& strKeyword,
                                         ISyntaxTextSource* pView)
{
    if (!g_IntelliSenseOptions.m_bAutoCorrectKeywords || !pView || !pView->CanCorrectText())
        return;
    if (nStart < 0 || nLength <= 0 || strKeyword.GetLength() != nLength)
        return;
    int lineLength = pView->GetLineLength(nLine);
    LPCTSTR chars = pView->GetLineText(nLine);
    if (!chars || nStart + nLength > lineLength)
        return;
    // The word goes on beyond the parsed row: it is not this keyword.
    if (nStart + nLength < lineLength)
    {
        wchar_t next = chars[nStart + nLength];
        if (IsWordCharacter(next))
            return;
    }
    // The user may still be typing the word.
    POINT caret = pView->GetCaretTextPos();
    if (caret.y == nLine && caret.x >= nStart && caret.x <= nStart + nLength)
        return;
    if (std::wmemcmp(chars + nStart, strKeyword.GetString(), static_cast<size_t>(nLength)) != 0)
        pView->OverwriteText(nLine, nStart, strKeyword, nLength);
}
