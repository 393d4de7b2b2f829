// The core tests' scratch registry key, built into the find-results tests as well.
#include "core/ScratchRegKey.cpp"
