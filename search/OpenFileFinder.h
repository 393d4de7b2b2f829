// COpenFileFinder: which of the editor's open documents shows a file that a walk over a
// folder met. A document's path is compared with the file's as written (any case) and, when
// that differs, by the file it names (volume and file id): a short name, another spelling
// or a hard link of the same file is found too. Each document path is looked up on disk
// once per finder, which lives as long as one run; the walked file's volume is asked only
// when a document's file id equals its own.
//
// User-interface thread only. A path that cannot be looked up on disk is compared as written
// only; nothing is reported. Memory exhaustion raises the framework's memory exception.
#pragma once

#include "search/FindHost.h"

#include <map>
#include <vector>

class COpenFileFinder
{
public:
    // The documents among docs that show the file at path (a full path); listedId is the
    // file id its folder listing gave, when idKnown.
    std::vector<SOpenFileDocument> Find(const std::vector<SOpenFileDocument>& docs, const CString& path,
                                        ULONGLONG listedId, bool idKnown);

private:
    struct SIdentity
    {
        CString fullPath;
        bool known = false; // volume and id were read
        DWORD volume = 0;
        ULONGLONG id = 0;
    };
    const SIdentity& IdentityOf(const CString& documentPath);
    // The file's identity from disk: its full path always, volume and id when it opens.
    static SIdentity ReadIdentity(const CString& path);

    std::map<CString, SIdentity> m_documents; // by the path as a document holds it
};
