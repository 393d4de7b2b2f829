#include "app/NewFileFilters.h"

std::vector<SNewFileType> ParseNewFileTypes(const CString& filters)
{
    std::vector<SNewFileType> types;
    int pos = 0;
    for (;;)
    {
        const int descriptionEnd = filters.Find(L'|', pos);
        if (descriptionEnd < 0)
            break;
        const int patternsEnd = filters.Find(L'|', descriptionEnd + 1);
        if (patternsEnd < 0)
            break;
        const CString description = filters.Mid(pos, descriptionEnd - pos);
        const CString patterns = filters.Mid(descriptionEnd + 1, patternsEnd - descriptionEnd - 1);
        pos = patternsEnd + 1;
        if (description.IsEmpty() || description == L"|")
            continue;
        int patternPos = 0;
        while (patternPos <= patterns.GetLength())
        {
            int patternEnd = patterns.Find(L';', patternPos);
            if (patternEnd < 0)
                patternEnd = patterns.GetLength();
            CString extension = patterns.Mid(patternPos, patternEnd - patternPos);
            patternPos = patternEnd + 1;
            extension.Remove(L'*');
            // A user's list may put blanks after the semicolons.
            extension.Trim();
            if (extension.IsEmpty() || extension == L".")
                continue;
            types.push_back({description + L" -> " + extension, extension});
        }
    }
    return types;
}
