// The core tests' scratch registry key, built into the application tests as well.
#include "core/ScratchRegKey.cpp"
