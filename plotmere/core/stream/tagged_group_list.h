#pragma once

#include <cstdint>
#include <functional>

class CTaggedFile;

// Reads the groups of a list whose count came from the file: at most `count`
// consecutive groups of the current group, and none past its end, each read
// by `loadOne` between its brackets. Returns how many were read; a damaged
// count never makes it allocate or loop beyond what the file holds.
int32_t LoadGroupList(CTaggedFile& file, int32_t count,
                      const std::function<void(CTaggedFile&)>& loadOne);

// The count for a list read for as long as its group holds groups, whatever
// count the file claims.
inline constexpr int32_t kEveryGroup = INT32_MAX;
