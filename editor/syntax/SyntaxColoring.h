// CSyntaxColoring: the syntax definition of one programming language (its description,
// claimed extensions, comment delimiters, preprocessor marker, two keyword groups and
// switches), its ".syn" file, and the line parser that colours text with it.
//
// Ownership: the syntax list owns the definitions it holds; a definition made for a new or
// imported language belongs to its maker until it is handed to the list.
// Threads: user-interface thread only.
// Failures: LoadFromFile answers FALSE without a message; SaveToFile shows the file error to
// the user and WriteToFile hands it back; the parser never fails (an unusable pattern simply
// does not match). Patterns share the regular-expression work limit of a search, per parsed
// line: when it runs out the rest of the line gets no pattern colours, and the definition is
// reported to the user once (through the text source) until it is loaded again.
//
// The definition is also the modal dialog "Programming Language Configuration" (template
// 217): DoModal shows every field in an option tree and, on OK, checks the entries and writes
// them into the fields (IDCANCEL leaves every field as it was). Definitions used without a
// window simply never call DoModal.
//
// The fields are public: views, the options page and the configuration dialog read and set
// them. The derived data (extra word characters, keyword lookup, compiled patterns) follows
// the fields when the definition is loaded or saved; code that changes the keyword groups in
// memory calls RebuildDerivedData before it parses.
#pragma once

#include <cstddef>

#include "controls/XButton.h"
#include "core/LocDialogs.h"
#include "core/WordCharacters.h"
#include "editor/syntax/ColourRun.h"
#include "editor/syntax/KeywordIndex.h"
#include "editor/syntax/LineParseState.h"
#include "editor/syntax/ParseCharClasses.h"
#include "editor/syntax/SyntaxPattern.h"
#include "framework/base/String.h"

#include <vector>

class CFileException;
class COptionTree;
class COptionTreeItemCheckBox;
class COptionTreeItemComboBox;
class COptionTreeItemEdit;
class ISyntaxTextSource;
struct SyntaxFileHeader;

class CSyntaxColoring : public CLocDialog
{
    DECLARE_MESSAGE_MAP()
public:
    explicit CSyntaxColoring(CWnd* pParent = nullptr);
    ~CSyntaxColoring() override;
    CSyntaxColoring(const CSyntaxColoring&) = delete;
    CSyntaxColoring& operator=(const CSyntaxColoring&) = delete;

    // --- the definition
    std::vector<CString> m_aKeywords[2]; // group 1 and group 2, each in its own order
    CString m_strFileName;               // name inside the syntax folder; empty until stored
    CString m_strDescription;
    CString m_strExtensions;             // without dots, comma-separated, no spaces
    CString m_strBlockCommentStart;
    CString m_strBlockCommentEnd;
    CString m_strAltBlockCommentStart;
    CString m_strAltBlockCommentEnd;
    CString m_strLineComment;
    CString m_strAltLineComment;
    CString m_strPreprocessor;           // plain text, or a pattern when m_bRegExp is set
    BOOL m_bMatchCase = FALSE;
    BOOL m_bRegExp = FALSE;
    short m_nCommentColumn = 0;          // 1-based column a line comment must start in; 0 anywhere

    // --- the file
    // Reads the definition file of that name in the syntax folder into this freshly made
    // definition. FALSE (no message) when the file cannot be read, is shorter than its header
    // or has the wrong magic number. The keyword block is read whole.
    BOOL LoadFromFile(const CString& strFileName);
    // Writes the definition to GetFilePath. The file is written beside the old one first and
    // replaces it only once complete, so a failed save leaves the old file as it was. After a
    // rename the file last read or written is deleted once the new one is complete (unless
    // only the letter case changed). A failure is shown to the user as the framework's
    // message for its file error.
    void SaveToFile();
    // SaveToFile without the message: FALSE with the cause in *pError (when given).
    BOOL WriteToFile(CFileException* pError = nullptr);
    // The definition's file in the syntax folder; empty when m_strFileName is empty.
    CString GetFilePath() const;
    // Deletes the file (bDelete) or gives it the hidden attribute so that the syntax list
    // no longer loads it. Failures are ignored.
    void RemoveFile(BOOL bDelete);
    // Copy the fields into and out of a file header.
    void FillHeader(SyntaxFileHeader& header) const;
    void ReadHeader(const SyntaxFileHeader& header);

    // TRUE when the extension of the path is one of the extensions claimed (A-Z ignoring
    // case; a path without extension matches an empty item of the list).
    BOOL HasExtension(const CString& strPath) const;

    // --- parsing
    // Colours line nLine of the view as a whole (nRow -1) or only row nRow of it, starting in
    // state. With pRuns (room for three runs per character) runs are appended at *pnCount,
    // which advances. Returns the state at the end of the parsed text.
    LineParseState ParseLine(LineParseState state, int nLine, int nRow, SColourRun* pRuns, int* pnCount,
                             ISyntaxTextSource* pView);
    // The same on a definition that may be missing: no definition parses nothing and gives 0.
    static LineParseState ParseLine(CSyntaxColoring* pDefinition, LineParseState state, int nLine, int nRow,
                                    SColourRun* pRuns, int* pnCount, ISyntaxTextSource* pView);

    // Parsing a long line in parts. ParseLineFrom parses line nLine (as a whole line, runs
    // counted from its start) from the mark from (m_nPos 0: the line's start, in from's
    // state) and may stop at the first place at or after nStopAt where no word is open; with
    // pMarks (only together with runs) it adds marks every kParseMarkSpacing characters past
    // the last one there. Answers the state where it stopped, or the line's end state with
    // *pbEnded TRUE. Only a definition without patterns, while keyword correction is off,
    // can be parsed that way (CanParseFromMarks); otherwise nothing is parsed.
    BOOL CanParseFromMarks() const;
    LineParseState ParseLineFrom(const SParseMark& from, int nStopAt, int nLine, SColourRun* pRuns, int* pnCount,
                                 ISyntaxTextSource* pView, SParseMarks* pMarks, BOOL* pbEnded);
    // The longest delimiter: how far ahead of a place the parser reads.
    int GetDelimiterReach() const;

    BOOL IsWordChar(wchar_t c) const { return IsSyntaxWordCharacter(c, m_mapWordChars); }
    // Looks the word up in keyword group nGroup (0 or 1); the keyword as stored comes back in
    // strKeyword.
    BOOL FindKeyword(LPCTSTR pszText, int nLength, CString& strKeyword, int nGroup);
    static BOOL IsNumber(LPCTSTR pszText, int nLength);
    // Rewrites the keyword typed at nStart of the line in its defined letter case, when the
    // option is on, the text may change and the caret has left the word.
    void AutoCorrectKeyword(int nLine, int nStart, int nLength, const CString& strKeyword, ISyntaxTextSource* pView);
    // Compiles the keyword and preprocessor patterns (regular-expression mode only).
    void CompileExpressions();
    // Tells the view, the first time since loading, that a pattern gave up on a line.
    void ReportPatternsGaveUp(ISyntaxTextSource* pView);
    // The engine steps the patterns of one parse may take. A line has the budget of one
    // search over it, and a row of a wrapped line its share of its line's budget, so that the
    // rows of a line take no more together than the line. Once a pattern has given up since
    // loading, a parse keeps only the steps earned per character (no up-front part): every
    // further runaway line gives up within a few steps per character, and drawing stays quick.
    std::ptrdiff_t GetPatternBudget(int nTextLength, int nLineLength) const;
    // The engine steps the patterns have taken since loading (tests pin the work of a line).
    long long GetPatternSteps() const { return m_nPatternSteps; }

    // Rebuilds the extra word characters and the keyword lookup from the keyword groups and
    // drops the compiled patterns (they are compiled again when next needed).
    void RebuildDerivedData();

    // --- the dialog
    BOOL OnInitDialog() override;
    CXButton m_btnOK;
    CXButton m_btnCancel;
    COptionTree* m_pOptionTree = nullptr; // exists while the dialog's window does
    COptionTreeItemEdit* m_pItemFile = nullptr;
    COptionTreeItemEdit* m_pItemDescription = nullptr;
    COptionTreeItemEdit* m_pItemExtensions = nullptr;
    COptionTreeItemEdit* m_pItemLineComment = nullptr;
    COptionTreeItemEdit* m_pItemAltLineComment = nullptr;
    COptionTreeItemComboBox* m_pItemCommentColumn = nullptr;
    COptionTreeItemEdit* m_pItemBlockCommentStart = nullptr;
    COptionTreeItemEdit* m_pItemBlockCommentEnd = nullptr;
    COptionTreeItemEdit* m_pItemAltBlockCommentStart = nullptr;
    COptionTreeItemEdit* m_pItemAltBlockCommentEnd = nullptr;
    COptionTreeItemEdit* m_pItemPreprocessor = nullptr;
    COptionTreeItemEdit* m_pItemKeywords[2] = {};
    COptionTreeItemCheckBox* m_pItemMatchCase = nullptr;
    COptionTreeItemCheckBox* m_pItemRegExp = nullptr;

    // --- derived data, never stored
    CWordCharSet m_mapWordChars;               // word characters besides the letters and digits
    std::vector<CSyntaxPattern> m_aKeywordExps[2];
    CSyntaxPattern m_expPreprocessor;

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    void OnOK() override;
    void OnDestroy();

private:
    friend class CLineParser;
    void BuildTree();
    void LoadItems();
    void SaveItems(CDataExchange* pDX);
    // The name of the file last read or written in the syntax folder; empty for a new one.
    CString m_strStoredFileName;
    BOOL ReadFromPath(const CString& strPath);
    void RebuildWordChars();
    void DropExpressions();
    // The keyword lookup of both groups, built again when a group's list was replaced.
    const CKeywordIndex& GetKeywordIndex()
    {
        if (!m_keywordIndex.IsBuiltFor(m_aKeywords))
            m_keywordIndex.Build(m_aKeywords);
        return m_keywordIndex;
    }
    // Keywords are found only in their own letter case: with "match case", unless keyword
    // correction is on.
    bool FindsKeywordsExactOnly() const;

    CKeywordIndex m_keywordIndex;
    CParseCharClasses m_parseChars; // follows the delimiters; dropped when the word characters change
    BOOL m_bExpressionsCompiled = FALSE;
    BOOL m_bPatternsGaveUpReported = FALSE;
    BOOL m_bPatternsGaveUp = FALSE; // since loading
    long long m_nPatternSteps = 0;
};
