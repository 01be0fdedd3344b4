#pragma once

namespace kqoapi {

// Puts a socket in Global.SelectMask (skipped when the mask is full) and raises the highest
// socket number.
void AddToSelectMask(int socket);

// Takes a socket out of both masks.
void RemoveFromMasks(int socket);

}  // namespace kqoapi
