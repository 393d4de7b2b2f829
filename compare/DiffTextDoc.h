// CDiffTextDoc: one side of a comparison window, a read-only text document whose text is a
// file, the listing of a folder, or a copy of a document open in the editor. It keeps the
// source partition of that text and the result partition of the latest comparison, which
// CDiffDoc::Compare fills and the side's view paints.
//
// States: placeholder (no path, no partitions, the two-line hint text), loaded (a path and
// a source partition) and compared (a result partition too, and the buffer rewritten with
// filler rows). The buffer is read-only and unmodified in every state. A source partition
// built from a loaded or copied text refers to the buffer's line texts rather than copying
// them: whatever frees or changes those texts (a load, the placeholder, a folder's rows)
// deletes the partitions first; filler rows only put empty lines between them.
//
// Owns both partitions. m_pCopyFrom is not owned: it is used only while that document is
// still open (looked up among the open documents each time); once it is gone, the side
// reloads from its path when that names a file, else keeps the text it copied.
// Not registered with a template: it belongs to its side view and goes with it.
// User-interface thread only. A file that cannot be read is reported by the text document
// and leaves the placeholder: OnOpenDocument answers FALSE.
#pragma once

#include "editor/document/TextEditDoc.h"

#include <memory>

class CDiffDoc;
class CFilePartition;
class CSideLoad;

class CDiffTextDoc : public CTextEditDoc
{
    DECLARE_DYNCREATE(CDiffTextDoc)
    DECLARE_MESSAGE_MAP()
public:
    CDiffTextDoc();
    ~CDiffTextDoc() override;

    void SetPathName(LPCTSTR lpszPathName, BOOL bAddToMRU = TRUE) override;
    void DeleteContents() override;
    BOOL OnNewDocument() override;
    BOOL OnOpenDocument(LPCTSTR lpszPathName) override;
    // A side's bookmarks are not the file's: closing one stores nothing.
    void OnCloseDocument() override;
    // A side is read again by comparing again (F5); its partitions refer to the texts of its
    // buffer, which a reload would free under them. Refused.
    BOOL Reload(BOOL askFirst) override;

    // Starts reading path on a worker thread for the next OnOpenDocument of it, so that the
    // other side can be read meanwhile. Nothing starts for a side that copies a document, nor
    // for a folder or a URL. The next OnOpenDocument takes or drops what was read.
    void PreloadFile(const CString& path);
    // Drops what PreloadFile started (waiting for its thread) without using it.
    void DropPreload();

    // The hint text in the current language; the buffer stays read-only and unmodified.
    void ShowPlaceholder();
    // The document copied on every (re)load; nullptr to read the path from disk.
    void SetCopyFrom(CTextEditDoc* doc);
    // The copied document while it is still open; nullptr otherwise (and forgotten then).
    CTextEditDoc* GetCopyFrom();
    // A new, empty result partition in place of the old one.
    CFilePartition& ResetResult();
    // The buffer is about to be filled anew (a folder comparison's rows): the source
    // partition, which refers to its texts, goes first.
    void DeleteSource();
    // The rows of the latest comparison changed the buffer: it becomes read-only and
    // unmodified again, without edit marks, and the views are told once.
    void FinishRewrite();

    // The comparison this side belongs to; told when the side goes first.
    void SetOwner(CDiffDoc* owner) { m_pOwner = owner; }

    CFilePartition* m_pResult = nullptr;
    CFilePartition* m_pSource = nullptr;
    CTextEditDoc* m_pCopyFrom = nullptr;

protected:
    BOOL AsksReadOnlyQuestion() const override { return FALSE; }
    // Nothing saves a side, and it belongs to no template the timers look in.
    BOOL IsAutoSaved() const override { return FALSE; }
    // The comparison reads the whole text at once.
    LoadPace GetLoadPace() const override { return LoadPace::Whole; }
    // The file read by PreloadFile when it is this path and read cleanly; else read here.
    std::unique_ptr<CTextBuffer> LoadBuffer(LPCTSTR lpszPathName) override;
    void OnSendMail();

private:
    CDiffDoc* m_pOwner = nullptr;
    // The copied document's serial: a document made later at its address is another one.
    unsigned long long m_nCopySerial = 0;
    std::unique_ptr<CSideLoad> m_pPreload;
    BOOL IsCopyOpen() const;
    void DeletePartitions();
    // OnOpenDocument's work.
    BOOL OpenSide(LPCTSTR lpszPathName);
    BOOL LoadFolder(LPCTSTR path);
    BOOL CopyDocument(CTextEditDoc& source, LPCTSTR path);
    void BuildSource();
    // Every view counts the whole text again, then repaints.
    void TellViewsAll();
    // Every view repaints, keeping what it counted.
    void RepaintViews();
    // The syntax colouring a side shows for a path (none for the placeholder).
    static CSyntaxColoring* ColoringFor(const CString& path);
};

// TRUE when doc is a document of one of the application's templates.
BOOL IsOpenDocument(const CDocument* doc);
