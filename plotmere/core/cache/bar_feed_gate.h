#pragma once

#include <cstdint>

// The adapter calls back for a loaded history outside the bar series' lock
// and for the other reasons inside it. The callback therefore takes that lock
// itself before the cache's, so the order is always feed series, then cache.
// Locking by handle is only sound while the handle lives: a handle is not
// released between a callback's lock and unlock; a release asked for
// meanwhile happens when the last callback on it leaves.

// False when the handle is being released: the callback must not touch it.
bool EnterBarCallback(uint32_t handle);
void LeaveBarCallback(uint32_t handle);
// Releases the feed bar series now, or when the callbacks on the handle have left.
void ReleaseBarSeriesHandle(uint32_t handle);
