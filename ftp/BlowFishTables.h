// The cipher's initial tables: the hexadecimal digits of pi (BlowFishTables.cpp, written by
// MakeBlowFishTables.py).
#pragma once

#include <cstdint>

extern const std::uint32_t kBlowFishInitP[18];
extern const std::uint32_t kBlowFishInitS[4][256];
