#pragma once

#include <atomic>
#include <cstddef>
#include <new>

#include "kqoapi/groups/ctq/ctqf_vfunc1.h"
#include "kqoapi/groups/ctq/ctqmt_lockguard.h"
#include "kqoapi/groups/ctq/ctqmt_mutex.h"
#include "kqoapi/groups/fnd/fndma_allocator.h"
#include "kqoapi/groups/fnd/fndma_default.h"
#include "kqoapi/groups/fnd/fndma_sizearith.h"
#include "kqoapi/groups/fnd/fnds_alignment.h"
#include "kqoapi/groups/fnd/fnds_assert.h"
#include "kqoapi/groups/fnd/fnds_stdexceptiontranslator.h"

namespace OstraneLP {

// A pool of reusable objects. Taking and giving back are lock-free; only
// growth takes the pool's mutex. Objects are built once, by the creator, and
// handed out again as they were given back: whoever takes one makes it ready.
//
// The pool grows by blocks of 1, 2, 4, 8, 16 and 32 objects, then 32 each
// time. Objects are destroyed only with the pool, which does not wait for
// objects still handed out: it must outlive every one of them.
//
// Each node carries a state word next to its free-list link. A taker first
// counts itself on the node (+2) and only then reads the node's link, and a
// node is pushed back on the free list only while nobody is counted on it, so
// the head can never come back to a node whose link a taker read before it
// was taken (the ABA case of a plain lock-free stack). When a node is given
// back while takers are counted on it, bit 0 marks it as left to one of them.
template <class TYPE>
class ctqc_ObjectPool {
public:
    // Called with the address of raw storage for one TYPE; constructs it there.
    using Creator = ctqf_Vfunc1<void*>;

    // Blocks come from allocator (null: the default allocator); creator must
    // be set.
    explicit ctqc_ObjectPool(const Creator& creator, fndma_Allocator* allocator = nullptr)
        : d_creator(creator), d_allocator_p(fndma_Default::allocator(allocator)) {
        FNDS_ASSERT(creator.isSet());
    }
    ctqc_ObjectPool(const ctqc_ObjectPool&) = delete;
    ctqc_ObjectPool& operator=(const ctqc_ObjectPool&) = delete;
    // Destroys every object, handed out or not, and frees the blocks.
    ~ctqc_ObjectPool();

    // An object as the last user gave it back (or fresh from the creator).
    // Throws what the allocator or the creator throws when the pool must grow.
    TYPE* getObject();
    // Gives back an object taken from this pool; it must not be used again.
    void releaseObject(TYPE* object);

    // Objects built so far, and those of them waiting in the pool.
    int numObjects() const { return d_numObjects.load(); }
    int numAvailableObjects() const { return d_numAvailable.load(); }

private:
    struct Node {
        std::atomic<Node*> d_next;
        // 2 for each holder counted on the node, plus bit 0 while the node
        // waits to be taken over by a counted holder.
        std::atomic<int> d_state;
    };
    struct Block {
        Block* d_next;
        int d_numNodes;
    };

    static_assert(alignof(TYPE) <= alignof(std::max_align_t), "blocks are max-aligned");
    static constexpr int kNodeAlignment = alignof(TYPE) > alignof(Node)
                                              ? static_cast<int>(alignof(TYPE))
                                              : alignof(Node);
    static constexpr int roundUp(std::size_t size, int alignment) {
        return static_cast<int>((size + alignment - 1) / alignment * alignment);
    }
    static constexpr int kObjectOffset = roundUp(sizeof(Node), alignof(TYPE));
    static constexpr int kNodeSize = roundUp(kObjectOffset + sizeof(TYPE), kNodeAlignment);
    static constexpr int kBlockHeaderSize = roundUp(sizeof(Block), fnds_Alignment::MAX_ALIGNMENT);
    static constexpr int kLargestStep = 32;

    static TYPE* objectOf(Node* node) {
        return std::launder(
            reinterpret_cast<TYPE*>(reinterpret_cast<unsigned char*>(node) + kObjectOffset));
    }
    static Node* nodeOf(TYPE* object) {
        return reinterpret_cast<Node*>(reinterpret_cast<unsigned char*>(object) - kObjectOffset);
    }
    static Node* nodeAt(Block* block, int index) {
        return reinterpret_cast<Node*>(reinterpret_cast<unsigned char*>(block) + kBlockHeaderSize +
                                       static_cast<std::size_t>(index) * kNodeSize);
    }

    // A node the caller is counted on, taken over from its giver.
    TYPE* takeOver(Node* node) {
        d_numAvailable.fetch_sub(1);
        return objectOf(node);
    }
    // Pushes the chain first..last on the free list.
    void push(Node* first, Node* last);
    // Builds the next block of objects and puts them on the free list; under
    // d_mutex.
    void replenish();
    // Destroys the first numNodes objects of block and frees it.
    void destroyBlock(Block* block, int numNodes);

    Creator d_creator;
    fndma_Allocator* d_allocator_p;
    std::atomic<Node*> d_freeList{nullptr};
    std::atomic<int> d_numObjects{0};
    std::atomic<int> d_numAvailable{0};
    ctqmt_Mutex d_mutex;        // serialises growth
    Block* d_blocks = nullptr;  // under d_mutex
    // Negative: the next block's size, doubling; positive: a fixed size.
    int d_growth = -1;  // under d_mutex
};

template <class TYPE>
ctqc_ObjectPool<TYPE>::~ctqc_ObjectPool() {
    while (d_blocks != nullptr) {
        Block* block = d_blocks;
        d_blocks = block->d_next;
        destroyBlock(block, block->d_numNodes);
    }
}

template <class TYPE>
TYPE* ctqc_ObjectPool<TYPE>::getObject() {
    constexpr int kHeadRereads = 3;
    for (;;) {
        Node* node = d_freeList.load();
        if (node == nullptr) {
            ctqmt_LockGuard<ctqmt_Mutex> guard(&d_mutex);
            if (d_freeList.load() == nullptr) replenish();
            continue;
        }
        if (node->d_state.fetch_add(2) + 2 != 2) {
            // Another taker is counted too: give it a moment to finish.
            for (int i = 0; i < kHeadRereads && d_freeList.load() == node; ++i) {
            }
        }
        Node* expected = node;
        if (d_freeList.load() == node &&
            d_freeList.compare_exchange_strong(expected, node->d_next.load())) {
            return takeOver(node);
        }
        // Not taken: drop the count, unless the node was left to this caller.
        for (;;) {
            int state = node->d_state.load();
            if ((state & 1) != 0) {
                if (node->d_state.compare_exchange_strong(state, state & ~1)) {
                    return takeOver(node);
                }
            } else if (node->d_state.compare_exchange_strong(state, state - 2)) {
                break;
            }
        }
    }
}

template <class TYPE>
void ctqc_ObjectPool<TYPE>::releaseObject(TYPE* object) {
    Node* node = nodeOf(object);
    for (;;) {
        int state = node->d_state.load();
        if (state == 2) {
            if (node->d_state.compare_exchange_strong(state, 0)) {
                push(node, node);
                break;
            }
        } else if (node->d_state.compare_exchange_strong(state, (state - 2) | 1)) {
            break;  // a counted taker takes it over
        }
    }
    d_numAvailable.fetch_add(1);
}

template <class TYPE>
void ctqc_ObjectPool<TYPE>::push(Node* first, Node* last) {
    Node* head = d_freeList.load();
    do {
        last->d_next.store(head);
    } while (!d_freeList.compare_exchange_weak(head, first));
}

template <class TYPE>
void ctqc_ObjectPool<TYPE>::replenish() {
    const int numNodes = d_growth < 0 ? -d_growth : d_growth;
    const int size =
        fndma_SizeArith::add(kBlockHeaderSize, fndma_SizeArith::multiply(numNodes, kNodeSize));
    Block* block = static_cast<Block*>(d_allocator_p->allocate(size));
    if (block == nullptr) fnds_StdExceptionTranslator::throwBadAlloc();
    block->d_next = nullptr;
    block->d_numNodes = numNodes;
    int built = 0;
    try {
        for (; built < numNodes; ++built) {
            Node* node = new (nodeAt(block, built)) Node;
            node->d_next.store(built + 1 < numNodes ? nodeAt(block, built + 1) : nullptr);
            node->d_state.store(0);
            d_creator(objectOf(node));
        }
    } catch (...) {
        destroyBlock(block, built);
        throw;
    }
    block->d_next = d_blocks;
    d_blocks = block;
    push(nodeAt(block, 0), nodeAt(block, numNodes - 1));
    d_numObjects.fetch_add(numNodes);
    d_numAvailable.fetch_add(numNodes);
    if (d_growth <= -kLargestStep) {
        d_growth = -d_growth;
    } else if (d_growth < 0) {
        d_growth *= 2;
    }
}

template <class TYPE>
void ctqc_ObjectPool<TYPE>::destroyBlock(Block* block, int numNodes) {
    for (int i = 0; i < numNodes; ++i) objectOf(nodeAt(block, i))->~TYPE();
    d_allocator_p->deallocate(block);
}

}  // namespace OstraneLP
