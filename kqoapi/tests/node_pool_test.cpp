/*
 * Checks the fixed-size element pool and the doubly linked list. A pool hands out zeroed elements
 * from a block, chains another block when that one is full, and on a free checks that the address
 * is an element in use. The list tests follow the first, last and neighbour links through pushes
 * and removals.
 */
#include <gtest/gtest.h>

#include <set>

#include "kqoapi/monitor/list.h"
#include "kqoapi/monitor/node_pool.h"

namespace kqoapi {
namespace {

TEST(NodePoolTest, ElementSizeHoldsTheFreeLinkAndKeepsAlignment) {
    // With eight-byte pointers 12 bytes are needed, and the alignment then makes it at least 16.
    EXPECT_GE(NodePoolElementSize(1), static_cast<long>(sizeof(void*) + 4));
    EXPECT_EQ(NodePoolElementSize(1) % static_cast<long>(alignof(void*)), 0);
    EXPECT_EQ(NodePoolElementSize(static_cast<long>(sizeof(ListNode))),
              static_cast<long>(sizeof(ListNode)));
}

TEST(NodePoolTest, ChainsABlockWhenFullAndChecksWhatIsFreed) {
    NodePoolBlock* pool = NodePoolCreate(2, 24);
    ASSERT_NE(pool, nullptr);
    std::set<void*> seen;
    void* elements[3];
    for (void*& e : elements) {
        e = NodePoolAllocate(pool);
        ASSERT_NE(e, nullptr);
        EXPECT_TRUE(seen.insert(e).second);
        for (long i = 0; i < pool->elementSize; ++i) EXPECT_EQ(static_cast<char*>(e)[i], 0);
    }
    // Two elements fill the first block, so the third came from a chained one with one place left.
    ASSERT_NE(pool->next, nullptr);
    EXPECT_EQ(pool->freeCount, 0);
    EXPECT_EQ(pool->next->freeCount, 1);

    long outside = 0;
    EXPECT_EQ(NodePoolFree(pool, &outside), -1996);
    // Inside the block, but four bytes past an element's start.
    EXPECT_EQ(NodePoolFree(pool, static_cast<char*>(elements[0]) + 4), -1996);
    EXPECT_EQ(NodePoolFree(pool, elements[2]), 0);
    // A second free is refused, so the count stays at 2.
    EXPECT_EQ(NodePoolFree(pool, elements[2]), -1996);
    EXPECT_EQ(pool->next->freeCount, 2);
    EXPECT_EQ(NodePoolFree(pool, elements[0]), 0);
    // The first block's place is reused although the second has two free.
    EXPECT_EQ(NodePoolAllocate(pool), elements[0]);
    NodePoolDestroy(pool);
}

TEST(NodePoolTest, RefusesEmptyShapes) {
    EXPECT_EQ(NodePoolCreate(0, 8), nullptr);
    EXPECT_EQ(NodePoolCreate(4, 0), nullptr);
}

TEST(ListTest, PushesAtTheFrontAndUnlinks) {
    ListHead* list = ListInit();
    ASSERT_NE(list, nullptr);
    int a = 1, b = 2, c = 3;
    ListNode* na = ListPushFront(list, &a);
    ListNode* nb = ListPushFront(list, &b);
    ListNode* nc = ListPushFront(list, &c);
    ASSERT_TRUE(na && nb && nc);
    EXPECT_EQ(list->first, nc);
    EXPECT_EQ(list->last, na);
    EXPECT_EQ(list->count, 3);

    EXPECT_EQ(ListRemoveNode(list, nb), &b);
    EXPECT_EQ(nc->next, na);
    EXPECT_EQ(na->previous, nc);
    EXPECT_EQ(ListRemoveNode(list, na), &a);
    EXPECT_EQ(list->last, nc);
    EXPECT_EQ(ListRemoveNode(list, nc), &c);
    EXPECT_EQ(list->first, nullptr);
    EXPECT_EQ(list->last, nullptr);
    EXPECT_EQ(list->count, 0);

    ListPushFront(list, &a);
    // One node is still linked; its value is a local, which the list must not free.
    ListFree(list);
}

}  // namespace
}  // namespace kqoapi
