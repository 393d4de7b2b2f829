// The core tests' scratch registry key, built into the print tests as well.
#include "core/ScratchRegKey.cpp"
