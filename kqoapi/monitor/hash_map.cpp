/*
 * Maps 32-bit keys to untyped pointers, with chained entries taken from a shared pool. An insert
 * may replace the whole map by a larger one, which is why it takes the pointer by reference; other
 * copies of that pointer are then stale. Iteration runs on a cursor inside the map, so only one
 * can be under way at a time. The map doesn't own its values, except where HashMapDestroy is told
 * to free them or HashMapClear does so.
 */
#include "kqoapi/monitor/hash_map.h"

#include <climits>

#include "kqoapi/monitor/memory.h"
#include "kqoapi/monitor/node_pool.h"
#include "kqoapi/trace/trace.h"

namespace kqoapi {
namespace {

HashEntry* EntryOf(const ListNode* node) {
    return static_cast<HashEntry*>(node->data);
}

ListNode* FindNode(HashMap* map, std::int32_t key) {
    ListHead* bucket = map->buckets[HashMapBucket(map, key)];
    if (bucket == nullptr) return nullptr;
    for (ListNode* node = bucket->first; node != nullptr; node = node->next) {
        if (EntryOf(node) == nullptr) {
            bTrace2("cHashMap:  pHash = %p, pNode->cListNodeData = %p, key = %x\n",
                    static_cast<void*>(map), node->data, static_cast<unsigned>(key));
            continue;
        }
        if (EntryOf(node)->key == key) return node;
    }
    return nullptr;
}

// Stores a new key without the rehash check; leaves the map unchanged on failure.
int Store(HashMap* map, std::int32_t key, void* value) {
    // A reference into the bucket array: a list made here is in place at once, so the failure path
    // has to take it out again.
    ListHead*& bucket = map->buckets[HashMapBucket(map, key)];
    const bool newBucket = bucket == nullptr;
    if (newBucket && (bucket = ListInit()) == nullptr) return -1915;
    auto* entry = static_cast<HashEntry*>(NodePoolAllocate(HashEntryPool()));
    if (entry != nullptr) {
        entry->key = key;
        entry->value = value;
        if (ListPushFront(bucket, entry) != nullptr) {
            if (newBucket) ++map->usedBuckets;
            ++map->entryCount;
            return 0;
        }
        NodePoolFree(HashEntryPool(), entry);
    }
    if (newBucket) {
        ListFree(bucket);
        bucket = nullptr;
    }
    return -1915;
}

// Crowded: more than 1.7 entries a used bucket, or no bucket left unused.
bool DueForRehash(const HashMap* map) {
    if (map->entryCount == 0) return false;
    // Whole-number form of the 1.7 limit: 17 entries in 10 used buckets pass (170 > 170 is false),
    // 18 don't. Two keys sharing the only used bucket are already enough, as 20 > 17.
    return map->entryCount * 10 > map->usedBuckets * 17 || map->usedBuckets == map->bucketCount;
}

// Copies into a map of 2n + 1 buckets, 11 becoming 23, and gives up the old one only when every
// entry is over. A failure therefore leaves the old map intact. Values are never freed here, since
// both maps point at the same ones. The new map's cursor is at the start, so an iteration under
// way begins again.
int Rehash(HashMap*& map) {
    if (map->bucketCount > (LONG_MAX - 1) / 2) return -2004;
    HashMap* larger = HashMapCreate(map->bucketCount * 2 + 1);
    if (larger == nullptr) return -2004;
    for (long b = 0; b < map->bucketCount; ++b) {
        if (map->buckets[b] == nullptr) continue;
        // Walked from the back because Store pushes to the front; entries that share a bucket
        // again keep their order.
        for (ListNode* node = map->buckets[b]->last; node != nullptr; node = node->previous) {
            if (EntryOf(node) == nullptr) continue;
            if (Store(larger, EntryOf(node)->key, EntryOf(node)->value) != 0) {
                HashMapDestroy(larger, false);
                return -2004;
            }
        }
    }
    HashMapDestroy(map, false);
    map = larger;
    return 0;
}

}  // namespace

// With 5 buckets, key -7 leaves -2 and lands in bucket 2, the same as key 7. The remainder is
// smaller in size than bucketCount, so negating it can't overflow.
long HashMapBucket(const HashMap* map, std::int32_t key) {
    const long remainder = static_cast<long>(key) % map->bucketCount;
    return remainder < 0 ? -remainder : remainder;
}

HashMap* HashMapCreate(long bucketCount) {
    if (bucketCount <= 0) return nullptr;
    const long header = static_cast<long>(sizeof(HashMap));
    const long slot = static_cast<long>(sizeof(ListHead*));
    if (bucketCount > (LONG_MAX - header) / slot) return nullptr;
    void* memory = bMalloc(header + bucketCount * slot);
    if (memory == nullptr) return nullptr;
    auto* map = static_cast<HashMap*>(memory);
    map->bucketCount = bucketCount;
    map->entryCount = 0;
    map->usedBuckets = 0;
    map->cursorBucket = -1;
    map->cursorNode = nullptr;
    // The bucket array lies right behind the struct in the same block, so a single bFree releases
    // both.
    map->buckets = reinterpret_cast<ListHead**>(map + 1);
    for (long b = 0; b < bucketCount; ++b) map->buckets[b] = nullptr;
    return map;
}

int HashMapInsert(HashMap*& map, std::int32_t key, void* value) {
    if (map == nullptr) return -1996;
    // Runs before the search for a duplicate, so even a call that ends in -1996 may have replaced
    // the map.
    if (DueForRehash(map) && Rehash(map) != 0) return -2004;
    if (FindNode(map, key) != nullptr) return -1996;
    return Store(map, key, value);
}

// A key stored with a null value can't be told from an absent one.
void* cHashMap(HashMap* map, std::int32_t key) {
    if (map == nullptr) return nullptr;
    const ListNode* node = FindNode(map, key);
    return node != nullptr ? EntryOf(node)->value : nullptr;
}

void* HashMapRemove(HashMap* map, std::int32_t key) {
    if (map == nullptr) return nullptr;
    ListNode* node = FindNode(map, key);
    if (node == nullptr) return nullptr;
    const long b = HashMapBucket(map, key);
    // Removing the entry an iteration stands on steps the cursor back, so the iteration goes on
    // with the following entry instead of a freed node.
    if (map->cursorNode == node) {
        map->cursorNode = node->previous;
        // HashMapNext raises the bucket number before it looks: for a first node removed from
        // bucket 4 this stores 3, and the next call starts at the new front of 4, or passes over
        // it if the bucket is gone.
        if (map->cursorNode == nullptr) map->cursorBucket = b - 1;
    }
    HashEntry* entry = EntryOf(node);
    void* value = entry->value;
    NodePoolFree(HashEntryPool(), entry);
    ListRemoveNode(map->buckets[b], node);
    if (map->buckets[b]->count == 0) {
        ListFree(map->buckets[b]);
        map->buckets[b] = nullptr;
        --map->usedBuckets;
    }
    --map->entryCount;
    return value;
}

void HashMapRewind(HashMap* map) {
    if (map == nullptr) return;
    map->cursorBucket = -1;
    map->cursorNode = nullptr;
}

// A null value in the map looks like the end to a caller that loops until null, though the cursor
// hasn't been rewound.
void* HashMapNext(HashMap* map) {
    if (map == nullptr) return nullptr;
    ListNode* node = map->cursorNode != nullptr ? map->cursorNode->next : nullptr;
    while (node == nullptr || EntryOf(node) == nullptr) {
        if (node != nullptr) {
            node = node->next;
            continue;
        }
        if (++map->cursorBucket >= map->bucketCount) {
            HashMapRewind(map);
            return nullptr;
        }
        ListHead* bucket = map->buckets[map->cursorBucket];
        node = bucket != nullptr ? bucket->first : nullptr;
    }
    map->cursorNode = node;
    return EntryOf(node)->value;
}

void HashMapDestroy(HashMap* map, bool freeValues) {
    if (map == nullptr) return;
    for (long b = 0; b < map->bucketCount; ++b) {
        ListHead* bucket = map->buckets[b];
        if (bucket == nullptr) continue;
        // The nodes live until ListFree, so node->next is still good after the entry went back to
        // the pool.
        for (ListNode* node = bucket->first; node != nullptr; node = node->next) {
            HashEntry* entry = EntryOf(node);
            if (entry == nullptr) continue;
            if (freeValues && entry->value != nullptr) bFree(entry->value);
            NodePoolFree(HashEntryPool(), entry);
        }
        ListFree(bucket);
    }
    bFree(map);
}

int HashMapClear(HashMap*& map) {
    if (map == nullptr) return -2005;
    const long buckets = map->bucketCount;
    HashMapDestroy(map, true);
    map = HashMapCreate(buckets);
    return map != nullptr ? 0 : -2005;
}

}  // namespace kqoapi
