// Find-results files (".qvr"): a header line "[QUILVERN SEARCH RESULT]" and one line per
// row, fields separated by "|" without quoting:
//   text row    path|0|startChar,startLine|endChar,endLine|line|replaced line
//   binary row  path|1|startOffset|endOffset|text|
// (positions counted from 0, character first). Written as UTF-8 with byte-order mark and CR LF,
// beside the target and put in its place only when complete; read through the text-file
// reader, so ANSI, UTF-8 and UTF-16 files all load.
//
// A file is outside input: ReadSearchResultFile checks every line before the caller touches
// its pane. Number fields must be plain decimal numbers in range (text positions up to
// INT_MAX, offsets up to UINT_MAX) and a row's end may not lie before its start; rows of
// other kinds are skipped, missing text fields are empty, a "|" inside a line text cuts it.
// User-interface thread; file errors throw CFileException.
#pragma once

#include "search/SearchResultItem.h"
#include "search/SearchResultModel.h"

#include "framework/base/String.h"

#include <vector>

extern const wchar_t kSearchResultHeader[];

struct SSearchResultFileRow
{
    CString path;
    SearchResultItem item;
    CString line;
    CString replaced;
};

struct SSearchResultFileError
{
    // 0: the header (an empty file too); else the 1-based number of the faulty line.
    int line = 0;
};

// Reads the whole file into the rows of a group of its own, which no pane holds yet. FALSE
// with error set for a bad header or a faulty row (the group then holds nothing useful).
// Throws CFileException when the file cannot be read.
BOOL ReadSearchResultFile(LPCWSTR path, CSearchResultModel::SGroup& group, SSearchResultFileError& error);

// One row's fields cut from a line: FALSE when the row is faulty; skip is set for a row of
// an unknown kind, which is not an error.
BOOL ParseSearchResultLine(const CString& line, SSearchResultFileRow& row, bool& skip);

// Writes every row of the model, groups in their order, to path (atomically). Throws
// CFileException; the old file is then left as it was.
void WriteSearchResultFile(LPCWSTR path, const CSearchResultModel& model);
