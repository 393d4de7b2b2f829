// The core tests' scratch registry key and the framework tests' answering application,
// built into the FTP tests as well.
#include "core/ScratchRegKey.cpp"
#include "framework/WindowTestSupport.cpp"
