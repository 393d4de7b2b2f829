// CDocument: the data of one open file (or untitled buffer) shown by one or more views.
// It keeps the title, the path, the modified flag and the list of its views; commands
// reach it from its active view. A document is created by its template, belongs to that
// template's list and, with m_bAutoDelete (the default), deletes itself when its last view
// goes away. Loading and saving the bytes is the derived class's work (LoadContents /
// SaveContents); the base saves through the atomic writer (framework/base/AtomicFileWriter.h),
// so a failed save leaves the old file intact and the document modified. Failures are reported to the user as message boxes and
// returned as FALSE. User-interface thread only.
#pragma once

#include "framework/base/CmdTarget.h"
#include "framework/base/String.h"

#include <vector>

class CDocTemplate;
class CFrameWnd;
class CView;
class CFile;
class CException;

class CDocument : public CCmdTarget
{
    DECLARE_DYNAMIC(CDocument)
    DECLARE_MESSAGE_MAP()
public:
    CDocument();
    ~CDocument() override;

    const CString& GetTitle() const { return m_strTitle; }
    virtual void SetTitle(LPCTSTR lpszTitle);
    const CString& GetPathName() const { return m_strPathName; }
    // Sets the path and makes its file name the title.
    virtual void SetPathName(LPCTSTR lpszPathName, BOOL bAddToMRU = TRUE);
    void ClearPathName() { m_strPathName.Empty(); }
    CDocTemplate* GetDocTemplate() const { return m_pDocTemplate; }

    virtual BOOL IsModified() { return m_bModified; }
    virtual void SetModifiedFlag(BOOL bModified = TRUE) { m_bModified = bModified; }

    // --- views (not owned: a view removes itself when it is destroyed)
    virtual void AddView(CView* pView);
    virtual void RemoveView(CView* pView);
    POSITION GetFirstViewPosition() const;
    CView* GetNextView(POSITION& rPosition) const;
    const std::vector<CView*>& GetViews() const { return m_viewList; }
    // Calls OnUpdate of every view but pSender.
    void UpdateAllViews(CView* pSender, LPARAM lHint = 0, CObject* pHint = nullptr);
    // Gives every frame of the document a new title (after SetTitle).
    void UpdateFrameCounts();

    // --- life cycle
    virtual BOOL OnNewDocument();
    virtual BOOL OnOpenDocument(LPCTSTR lpszPathName);
    virtual BOOL OnSaveDocument(LPCTSTR lpszPathName);
    // Closes every frame of the document and deletes it (m_bAutoDelete).
    virtual void OnCloseDocument();
    virtual void DeleteContents() {}
    // The document's data from or into an open file; throw CException on failure.
    virtual void LoadContents(CFile& file) {}
    virtual void SaveContents(CFile& file) {}
    virtual void ReportSaveLoadException(LPCTSTR lpszPathName, const CException* e, BOOL bSaving, UINT nIDPDefault);

    // --- closing and saving from the user interface
    // FALSE when the frame should stay open (the user cancelled the save question).
    virtual BOOL CanCloseFrame(CFrameWnd* pFrame);
    // Asks "Save changes to ...?" when modified; FALSE on Cancel or a failed save.
    virtual BOOL SaveModified();
    virtual void PreCloseFrame(CFrameWnd* pFrame) {}
    // Saves to lpszPathName, or asks for a name when it is null/empty. bReplace: the document
    // takes the new name (Save As) rather than saving a copy.
    virtual BOOL DoSave(LPCTSTR lpszPathName, BOOL bReplace = TRUE);
    // Save: with a path that the file may be written to, else Save As.
    virtual BOOL DoFileSave();

    BOOL OnCmdMsg(UINT nID, int nCode, void* pExtra, AFX_CMDHANDLERINFO* pHandlerInfo) override;

    BOOL m_bAutoDelete = TRUE;
    BOOL m_bEmbedded = FALSE;

protected:
    virtual void OnChangedViewList();
    void OnFileClose();
    void OnFileSave();
    void OnFileSaveAs();

    CString m_strTitle;
    CString m_strPathName;
    CDocTemplate* m_pDocTemplate = nullptr;
    std::vector<CView*> m_viewList;
    BOOL m_bModified = FALSE;

private:
    friend class CDocTemplate;
};

// POSITION over an index of a vector: index + 1, so that nullptr ends the sequence.
inline POSITION AfxIndexToPosition(size_t index)
{
    return reinterpret_cast<POSITION>(static_cast<uintptr_t>(index + 1));
}
inline size_t AfxPositionToIndex(POSITION pos)
{
    return static_cast<size_t>(reinterpret_cast<uintptr_t>(pos)) - 1;
}
// The item at pos; pos moves on to the next one (nullptr after the last).
template <typename T>
const T& AfxNextInVector(const std::vector<T>& items, POSITION& pos)
{
    size_t i = AfxPositionToIndex(pos);
    pos = i + 1 < items.size() ? AfxIndexToPosition(i + 1) : nullptr;
    return items[i];
}
