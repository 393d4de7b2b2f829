// CDiffDoc: the document of a comparison window. It holds the two sides (CDiffTextDoc), runs
// the comparison of their texts or folders, rewrites both buffers so that equal rows face
// each other (a blank filler row faces every added or deleted line) and records where the
// first and the last change blocks lie for the navigation of the form.
//
// The sides are made by OnNewDocument and belong to their side views, which close them when
// they go (the side then tells this document); a side that never got a view is deleted with
// this document, and one that outlives it forgets it.
// User-interface thread only. Compare answers what it found; identical sides are told to the
// user ("Files are identical.") and leave both buffers as they are.
#pragma once

#include "framework/docview/Document.h"

#include <vector>

class CDiffTextDoc;
class CDocTemplate;
class CTextEditDoc;

class CDiffDoc : public CDocument
{
    DECLARE_DYNCREATE(CDiffDoc)
public:
    CDiffDoc() = default;
    ~CDiffDoc() override;

    // The base's new document, then two new sides showing the placeholder; the title
    // "Compare Files". FALSE when any of these fails.
    BOOL OnNewDocument() override;

    enum class CompareResult
    {
        NotCompared, // a side holds no text to compare (no source partition)
        Identical,
        Different,
    };
    // Makes the sides ready to compare the paths of the boxes: two folders take their paths;
    // any other side is loaded unless it shows that path already, uncompared. The right side
    // is read on a worker thread while the left one is read here. FALSE when a side could not
    // be loaded (told to the user) or is missing.
    BOOL OpenSides(const CString& left, const CString& right);
    // Compares the sides: two folders as folders, anything else as texts.
    CompareResult Compare();

    // A new comparison window of the template, both sides showing the placeholder; nullptr
    // when it cannot be made.
    static CDiffDoc* OpenNew(CDocTemplate& diffTemplate, BOOL visible = TRUE);
    // Compare Changes: a new window comparing doc's file (left) with a copy of its unsaved
    // text (right). A file that cannot be read stops it after the load's message: the window
    // stays, uncompared.
    static CDiffDoc* OpenChanges(CDocTemplate& diffTemplate, CTextEditDoc& doc, BOOL visible = TRUE);
    // Compare Changes is offered for a modified text document with a path: an untitled or a
    // binary document has no text file to compare with.
    static BOOL CanCompareChanges(CDocument* doc);

    CDiffTextDoc* GetLeft() const { return m_pLeft; }
    CDiffTextDoc* GetRight() const { return m_pRight; }
    // A side is going (its last view went first): the comparison forgets it.
    void ForgetSide(CDiffTextDoc* side);
    // The views of both sides (the text views of the window's form).
    std::vector<CView*> GetSideViews() const;
    // "left <-> right" by the sides' titles when both have a path, else "Compare Files".
    CString GetComparisonTitle() const;
    void UpdateTitle();

    // The last row of the first change block and the first row of the last one; -1 for none.
    int m_nFirstBlockEnd = -1;
    int m_nLastBlockStart = -1;

    // The changes of the latest comparison: the first row of each, in order. A change starts
    // where the left or the right status turns to another one that is not "same": the rows
    // Next Change stops at. Empty before a comparison and for identical sides.
    const std::vector<int>& GetChangeStarts() const { return m_changeStarts; }
    // The index of the change that holds row; -1 for a row both sides have alike.
    int FindChangeAt(int row) const;

private:
    void RewriteTexts();
    void RewriteFolders();
    // The block values from both results.
    void FindBlocks();
    void FindChangeStarts();

    std::vector<int> m_changeStarts;

    CDiffTextDoc* m_pLeft = nullptr;
    CDiffTextDoc* m_pRight = nullptr;
};
