/*
 * Checks an integer-keyed hash map from bucket choice through growth, iteration and freeing. Each
 * test starts with a fresh map of eleven buckets, so keys that differ by a multiple of 11 share a
 * chain. The tests read the map's counters and bucket lists directly as well as its return values,
 * because growth and removal show up there. Most values are plain numbers dressed as pointers, and
 * only the last test stores allocated blocks.
 */
#include <gtest/gtest.h>

#include <climits>
#include <map>
#include <vector>

#include "kqoapi/monitor/hash_map.h"
#include "kqoapi/monitor/memory.h"
#include "kqoapi/tests/trace_capture.h"

namespace kqoapi {
namespace {

using testing::TraceCapture;

// Makes a recognisable value without allocating. Such a pointer must not be dereferenced or freed,
// and callers pass nonzero numbers because null is what a failed lookup returns.
void* Value(std::intptr_t v) {
    return reinterpret_cast<void*>(v);
}

class HashMapTest : public ::testing::Test {
protected:
    // False leaves the stored values alone, which the made-up pointers from Value need.
    void TearDown() override { HashMapDestroy(m_map, false); }

    HashMap* m_map = HashMapCreate(11);
    TraceCapture m_capture;
};

TEST_F(HashMapTest, BucketOfAKey) {
    // The bucket is the key's magnitude modulo 11, so -16 gives 16 % 11 = 5. INT32_MIN has no
    // positive 32-bit counterpart: its magnitude 2147483648 leaves 2 only when computed without
    // overflow.
    const struct {
        std::int32_t key;
        long bucket;
    } cases[] = {{0, 0}, {5, 5}, {-5, 5}, {11, 0}, {-11, 0}, {-16, 5}, {INT32_MIN, 2}};
    for (const auto& c : cases) {
        EXPECT_EQ(HashMapBucket(m_map, c.key), c.bucket) << c.key;
    }
    ASSERT_EQ(HashMapInsert(m_map, -5, Value(1)), 0);
    ASSERT_NE(m_map->buckets[5], nullptr);
    // The entry keeps the signed key, so -5 and 5 share a bucket but remain different keys.
    EXPECT_EQ(static_cast<HashEntry*>(m_map->buckets[5]->first->data)->key, -5);
}

TEST_F(HashMapTest, InsertLookupRemove) {
    EXPECT_EQ(HashMapInsert(m_map, 7, Value(70)), 0);
    EXPECT_EQ(HashMapInsert(m_map, 18, Value(180)), 0);
    EXPECT_EQ(m_map->entryCount, 2);
    EXPECT_EQ(m_map->usedBuckets, 1);
    EXPECT_EQ(cHashMap(m_map, 7), Value(70));
    EXPECT_EQ(cHashMap(m_map, 18), Value(180));
    // 29 % 11 is 7 too, so this miss has to compare keys along a filled chain.
    EXPECT_EQ(cHashMap(m_map, 29), nullptr);

    EXPECT_EQ(HashMapRemove(m_map, 7), Value(70));
    EXPECT_EQ(HashMapRemove(m_map, 7), nullptr);
    // Key 18 still occupies bucket 7. Only removing the last entry resets the bucket pointer to
    // null and lowers usedBuckets.
    EXPECT_EQ(m_map->usedBuckets, 1);
    EXPECT_EQ(HashMapRemove(m_map, 18), Value(180));
    EXPECT_EQ(m_map->buckets[7], nullptr);
    EXPECT_EQ(m_map->usedBuckets, 0);
    EXPECT_EQ(m_map->entryCount, 0);
    EXPECT_EQ(cHashMap(nullptr, 1), nullptr);
    EXPECT_EQ(HashMapCreate(0), nullptr);
}

TEST_F(HashMapTest, DuplicateKeyIsRefusedAfterTheRehashCheck) {
    ASSERT_EQ(HashMapInsert(m_map, 7, Value(70)), 0);
    ASSERT_EQ(HashMapInsert(m_map, 18, Value(180)), 0);
    // Two entries in one used bucket are crowded, so the map grows before the key is found.
    EXPECT_EQ(HashMapInsert(m_map, 7, Value(71)), -1996);
    // The refused insert still leaves its mark: the map has grown, while the entries and the first
    // value are unchanged.
    EXPECT_EQ(m_map->bucketCount, 23);
    EXPECT_EQ(m_map->entryCount, 2);
    EXPECT_EQ(cHashMap(m_map, 7), Value(70));
}

TEST_F(HashMapTest, CrowdedMapIsRehashedTo23Buckets) {
    // Keys 0..9 and 11..18: 18 entries in 10 of the 11 buckets, 1.8 a used bucket.
    std::vector<std::int32_t> keys;
    for (std::int32_t k = 0; k < 10; ++k) keys.push_back(k);
    for (std::int32_t k = 11; k < 19; ++k) keys.push_back(k);
    for (std::int32_t k : keys) ASSERT_EQ(HashMapInsert(m_map, k, Value(k + 100)), 0) << k;
    ASSERT_EQ(m_map->bucketCount, 11);
    // Bucket 10 stays empty, so the growth below comes from crowding and not from every bucket
    // being in use.
    ASSERT_EQ(m_map->usedBuckets, 10);

    // The check runs before the insert and sees 18 / 10 = 1.8. One key earlier it saw 17 / 10 =
    // 1.7 and left the map alone.
    ASSERT_EQ(HashMapInsert(m_map, 19, Value(119)), 0);
    keys.push_back(19);
    EXPECT_EQ(m_map->bucketCount, 23);
    EXPECT_EQ(m_map->entryCount, 19);
    for (std::int32_t k : keys) {
        EXPECT_EQ(cHashMap(m_map, k), Value(k + 100)) << k;
    }
}

TEST_F(HashMapTest, MapWithEveryBucketUsedIsRehashed) {
    for (std::int32_t k = 0; k < 11; ++k) ASSERT_EQ(HashMapInsert(m_map, k, Value(k + 1)), 0);
    ASSERT_EQ(m_map->bucketCount, 11);
    // Eleven entries in eleven buckets average just 1.0, so here full use alone triggers the
    // growth. Keys 0 to 11 then each get their own bucket out of 23.
    ASSERT_EQ(HashMapInsert(m_map, 11, Value(12)), 0);
    EXPECT_EQ(m_map->bucketCount, 23);
    EXPECT_EQ(m_map->entryCount, 12);
    EXPECT_EQ(m_map->usedBuckets, 12);
}

TEST_F(HashMapTest, IterationVisitsEveryValueOnceAndSurvivesRemoval) {
    for (std::int32_t k = 0; k < 8; ++k)
        ASSERT_EQ(HashMapInsert(m_map, k * 11 % 30, Value(k + 1)), 0);
    std::map<void*, int> seen;
    // HashMapNext takes only the map, so the position is kept inside it. The null that ends a pass
    // also rewinds it, which the second count below relies on.
    for (void* v = HashMapNext(m_map); v != nullptr; v = HashMapNext(m_map)) {
        ++seen[v];
        // Recovers the key from the value: value 4 came from k = 3, and 3 * 11 % 30 = 3.
        const auto key =
            static_cast<std::int32_t>((reinterpret_cast<std::intptr_t>(v) - 1) * 11 % 30);
        if (reinterpret_cast<std::intptr_t>(v) % 2 == 0) {
            // Removes the entry just returned, so the iteration must already be able to go on
            // without it. Values 2, 4, 6 and 8 go, leaving four.
            EXPECT_EQ(HashMapRemove(m_map, key), v);
        }
    }
    EXPECT_EQ(seen.size(), 8u);
    for (const auto& [value, count] : seen) {
        EXPECT_EQ(count, 1) << value;
    }
    EXPECT_EQ(m_map->entryCount, 4);
    int again = 0;
    while (HashMapNext(m_map) != nullptr) ++again;
    EXPECT_EQ(again, 4);
}

TEST_F(HashMapTest, EntryWithoutDataIsReportedAndSkipped) {
    ASSERT_EQ(HashMapInsert(m_map, 3, Value(30)), 0);
    ASSERT_EQ(HashMapInsert(m_map, 14, Value(140)), 0);
    ListNode* node = m_map->buckets[3]->first;  // key 14, pushed last
    void* saved = node->data;
    // The search for key 3 meets this emptied node first, must trace it and then go on to the next
    // node.
    node->data = nullptr;
    EXPECT_EQ(cHashMap(m_map, 3), Value(30));
    // Puts the entry back so that the map is whole again when TearDown destroys it.
    node->data = saved;
    char expected[128];
    std::snprintf(expected, sizeof expected,
                  "cHashMap:  pHash = %p, pNode->cListNodeData = %p, key = %x\n",
                  static_cast<void*>(m_map), nullptr, 3u);
    EXPECT_EQ(TraceCapture::Texts(), std::vector<std::string>{expected});
}

TEST_F(HashMapTest, ClearAndDestroyFreeTheValues) {
    const long frees = GetMemoryStatistics().frees;
    for (std::int32_t k = 0; k < 5; ++k) ASSERT_EQ(HashMapInsert(m_map, k, bMalloc(8)), 0);
    // The old map is freed here, so m_map must hold a fresh one afterwards, which TearDown
    // destroys.
    ASSERT_EQ(HashMapClear(m_map), 0);
    ASSERT_NE(m_map, nullptr);
    EXPECT_EQ(m_map->bucketCount, 11);
    EXPECT_EQ(m_map->entryCount, 0);
    // The five values and the old map itself.
    EXPECT_EQ(GetMemoryStatistics().frees, frees + 6);

    HashMap* other = HashMapCreate(3);
    ASSERT_EQ(HashMapInsert(other, 1, bMalloc(8)), 0);
    HashMapDestroy(other, true);
    // Two more than before: the one value, freed because of the true argument, and the map.
    EXPECT_EQ(GetMemoryStatistics().frees, frees + 8);
}

}  // namespace
}  // namespace kqoapi
