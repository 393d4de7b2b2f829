// The core tests' scratch registry key, built into the controls tests as well.
#include "core/ScratchRegKey.cpp"
