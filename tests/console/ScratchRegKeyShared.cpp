// The core tests' scratch registry key, built into the console tests as well.
#include "core/ScratchRegKey.cpp"
