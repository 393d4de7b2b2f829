// The core tests' scratch registry key, built into the templates tests as well.
#include "core/ScratchRegKey.cpp"
