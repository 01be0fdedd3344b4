#pragma once

#include <cstdint>

#include "kqoapi/monitor/list.h"

namespace kqoapi {

struct HashEntry {
    std::int32_t key;
    void* value;
};

// Buckets are lists of entries, made when the first entry lands in them.
struct HashMap {
    long bucketCount;
    long entryCount;
    long usedBuckets;
    long cursorBucket;     // iteration: bucket of the last value handed out, -1 before the first
    ListNode* cursorNode;  // iteration: node of the last value handed out
    ListHead** buckets;
};

// Truncating remainder, made positive for negative keys.
long HashMapBucket(const HashMap* map, std::int32_t key);

// Null when bucketCount is 0 or less or memory runs out.
HashMap* HashMapCreate(long bucketCount);
// 0; -1996 for a key already present; -1915 when memory runs out; -2004 when the map was due to
// be rehashed and that failed. A rehash replaces map with a larger one.
int HashMapInsert(HashMap*& map, std::int32_t key, void* value);
// The value of key, or null.
void* cHashMap(HashMap* map, std::int32_t key);
// Removes key; its value, or null when absent.
void* HashMapRemove(HashMap* map, std::int32_t key);
// The next value of an iteration, null after the last (the next call starts over).
void* HashMapNext(HashMap* map);
void HashMapRewind(HashMap* map);
// Frees the map and its entries, and with freeValues the values (blocks of bMalloc).
void HashMapDestroy(HashMap* map, bool freeValues);
// Frees the values and leaves an empty map of the same size; -2005 (and a null map) when the
// new map can't be made.
int HashMapClear(HashMap*& map);

}  // namespace kqoapi
