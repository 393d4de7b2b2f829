// The core tests' scratch registry key, built into the editor tests as well.
#include "core/ScratchRegKey.cpp"
