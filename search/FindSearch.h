// CFindSearch: the searches of the find pane in the open documents: the first, next and
// previous match of a request in the active document, its selection or all open documents;
// Find All into a find-results list; Replace, and Replace All with one undo group per changed
// document. It keeps the state the searches share: the record and messages flags, the cycle
// of interactive searching (the first match met, so that coming back to it ends the cycle)
// and the last selection it made.
//
// The find dialog owns one and hands it a request (SetRequest) at the start of every
// operation. Documents are reached through the application's document templates, views
// through CFindTarget, results lists, messages and the main window through CFindHost.
// Outcomes that the user must know of are told by message boxes through the host ("Cannot
// find the string.", the finished notice, counts, an invalid or too complex expression); the
// functions answer FALSE when they found or changed nothing. User-interface thread only.
#pragma once

#include "search/FindRequest.h"

#include "editor/search/SearchFlag.h"

#include "framework/gdi/Types.h"

#include <memory>
#include <vector>

class CDocument;
class CFindHost;
class CFindTarget;
class CSearchResultView;
class CView;

class CFindSearch
{
public:
    // The first match of an interactive search cycle.
    struct SCycle
    {
        CString text;
        DWORD flags = 0;
        CView* view = nullptr; // compared, never followed
        CPoint start{-1, -1};
        CPoint end{-1, -1};
    };
    // The match the last search selected, as the view shows it.
    struct SLastSelection
    {
        CView* view = nullptr; // compared, never followed
        CPoint start{-1, -1};
        CPoint end{-1, -1};
    };

    // host: null for CFindHost::Current() at each call.
    explicit CFindSearch(CFindHost* host = nullptr);
    ~CFindSearch();

    void SetRequest(const SFindRequest& request) { m_request = request; }
    const SFindRequest& GetRequest() const { return m_request; }

    // With SearchRegExp: TRUE when the find text compiles; otherwise tells the user why not
    // (once) and answers FALSE. Always TRUE for plain text.
    BOOL CheckExpression();

    // The first match of the scope, each view searched from its beginning. doc: in, the
    // document for the scopes Active Document and Selection (null: the active one); out, the
    // match's document.
    BOOL FindFirst(BOOL interactive, CPoint& start, CDocument*& doc, CPoint& end);
    // The next (Backward: previous) match from *pos in doc, or from the target view's
    // selection when pos is null. Out: *pos the match start, doc its document, end its end.
    BOOL FindNext(BOOL interactive, CPoint* pos, CDocument*& doc, CPoint& end, FindDirection direction);
    // Every match of the scope as one group of the chosen results list.
    BOOL FindAll();
    // Replaces the selected match of the active document (the caller goes on with FindNext).
    BOOL ReplaceCurrent();
    // The next match from pos in doc (null: the active one) replaced; pos moves to the end of
    // the inserted text.
    BOOL ReplaceNext(BOOL interactive, CPoint& pos, CDocument*& doc);
    BOOL ReplaceAll();

    // The first text view (or other searchable view) of the document, else of the active
    // editor document; its last view when it has none; null without a document.
    CView* GetTargetView(CDocument* doc);

    BOOL m_bRecord = FALSE;
    BOOL m_bMessages = TRUE;
    SCycle m_cycle;
    SLastSelection m_lastSelection;

private:
    CFindHost& Host() const;
    CSearchResultView* ResultList() const;
    BOOL Search(CFindTarget& target, const CPoint& from, const CPoint& blockStart, const CPoint& blockEnd,
                DWORD flags, BOOL wrap, CPoint& start, CPoint& end);
    BOOL SearchSelection(CFindTarget& target, const CPoint* pos, DWORD flags, BOOL interactive, BOOL first,
                         CPoint& start, CPoint& end);
    BOOL PassesColumnTest(CFindTarget& target, const CPoint& blockStart, const CPoint& blockEnd, DWORD flags,
                          CPoint& start, CPoint& end);
    // Searches the whole of each document's first searchable view in the application's order,
    // from startDoc's view at from (the others from their beginning, or end when backward).
    std::unique_ptr<CFindTarget> WalkDocuments(CView* startView, const CPoint* from, DWORD flags, BOOL skipBefore,
                                               CPoint& start, CPoint& end);
    void MatchFound(CFindTarget& target, const CPoint& start, const CPoint& end, BOOL interactive);
    // Find All over whole documents, each walked in one call of its target: the matches the
    // FindFirst and FindNext loop finds, without a search set up for each. FALSE (nothing
    // done) for a request it does not serve: a selection, a view that cannot walk.
    bool FindAllByWalk(int& count, bool& stopped);
    void ReportNothingFound();
    // The start of Find All or Replace All: the request checked, the recording on, the
    // group opened in the chosen list (null when there is none); FALSE to do nothing.
    BOOL BeginRecordedRun(CSearchResultView*& list);
    // The end of Find All or Replace All: the group closed and marked, the recording off,
    // the reasons and the count told; FALSE when nothing was counted.
    BOOL EndRecordedRun(CSearchResultView* list, bool stopped, int count, UINT countMessage);
    // Sets a selection given in characters (visual columns in column mode).
    static void RestoreSelection(CFindTarget& target, const CPoint& start, const CPoint& end);
    void ReportStopped();

    CFindHost* m_pHost;
    SFindRequest m_request;
    int m_nLastRow = -1;         // the row the last recorded match got
    CView* m_pNamedView = nullptr; // the view m_strDocumentName names (compared only)
    CString m_strDocumentName;
    CString m_strLine;           // room for line texts of result rows
    std::unique_ptr<CFindTarget> m_pMatchTarget; // the target of FindNext's last match
    // Replace All adds a text match's row once it knows the replaced line: the match waits
    // here until then, or until the next match when it is not replaced.
    bool m_bDeferRows = false;
    bool m_bRowPending = false;
    CPoint m_pendingStart;
    CPoint m_pendingEnd;
    CString m_strPendingLine;
    void FlushPendingRow();
    bool m_bStopped = false;     // a search of this request gave up on a too complex expression
    CDocument* m_pGroupDoc = nullptr; // the document whose undo group Replace All is filling
    // A view that Replace All changed: its drawing held, and the user's selection (in
    // characters) moved across every change, set again when the run ends.
    struct SReplacedView
    {
        CView* view = nullptr;
        std::shared_ptr<void> hold;
        CPoint selStart;
        CPoint selEnd;
    };
    std::vector<SReplacedView>* m_pReplaced = nullptr; // while Replace All runs
};
