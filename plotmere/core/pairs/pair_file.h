#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "plotmere/core/pairs/pair_series.h"

// A pair's ".pmp" file: version 1, name, group, long multiplier, the long
// legs (count, then symbol and weight each), short multiplier, the short legs.
inline constexpr int32_t kPairFileVersion = 1;
inline constexpr const char* kPairFileExtension = ".pmp";

std::vector<uint8_t> EncodePairFile(const CPairSeries& pair);
// False for another version or bytes that don't hold exactly one whole pair
// (cut short, or with bytes after it); the pair is then left as it was.
bool DecodePairFile(std::span<const uint8_t> bytes, CPairSeries& pair);

// The file's name in the pairs folder: the pair's name made safe, since a
// name may hold '/', '\' or ".." and must never reach outside the folder. The
// real name stays inside the file.
std::string PairFileName(const std::string& pairName);
