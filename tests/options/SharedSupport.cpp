// The core tests' scratch registry key and the framework tests' answering application,
// built into the options tests as well, with the language-download tests' fetcher.
#include "core/ScratchRegKey.cpp"
#include "framework/WindowTestSupport.cpp"
// The language-download tests' in-memory fetcher, for the Language page.
#include "core/LangDownloadTestSupport.cpp"
