/*
 * Checks a red-black tree of untyped values whose nodes are also linked in order on a chain
 * through d_next_p. The tree is given a value size and no way to compare keys: callers pick each
 * position with insertAsFirst or insertAfter, then write the value into the storage they get back.
 * The helpers read a tree by its chain, by its child links and as text, and isValid demands that
 * the first two agree. Later tests put random insertions, removals and rebuilds through the same
 * check.
 */
#include "kqoapi/groups/fnd/fndci_rbtreeimp.h"

#include <gtest/gtest.h>

#include <climits>
#include <cstdint>
#include <iostream>
#include <iterator>
#include <map>
#include <new>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "kqoapi/groups/fnd/fnds_alignment.h"
#include "kqoapi/groups/fnd/tests/recording_allocator.h"

namespace OstraneLP {
namespace {

using Node = fndci_RbTreeImp::Node;

struct Item {
    int key;
    int id;
};

// The cast is right only for trees made with sizeof(Item), because the tree itself knows no value
// type.
Item& itemOf(Node* node) {
    return *static_cast<Item*>(fndci_RbTreeImp::valueOf(node));
}

// Follows only d_next_p, so the result is independent of the child links and can be compared with
// what walk collects.
std::vector<Node*> chain(const fndci_RbTreeImp& tree) {
    std::vector<Node*> nodes;
    for (Node* node = tree.first(); node != nullptr; node = node->d_next_p) nodes.push_back(node);
    return nodes;
}

// Checks the subtree's links and colours and appends it in order; returns its
// black height, or -1 after a failure.
int walk(Node* node, Node* parent, std::vector<Node*>* inOrder, std::string* fault) {
    // A missing child counts as black height 0, so a lone black node returns 1 and a red one 0. In
    // (b (r () ()) (r () ())) both sides return 0 and the root 1.
    if (node == nullptr) return 0;
    if (node->d_parent_p != parent) *fault = "parent link";
    if (node->d_color == fndci_RbTreeImp::RED && parent != nullptr &&
        parent->d_color == fndci_RbTreeImp::RED) {
        *fault = "red node with a red child";
    }
    const int left = walk(node->d_left_p, node, inOrder, fault);
    inOrder->push_back(node);
    const int right = walk(node->d_right_p, node, inOrder, fault);
    if (left != right) *fault = "black heights differ";
    return left + (node->d_color == fndci_RbTreeImp::BLACK ? 1 : 0);
}

::testing::AssertionResult isValid(const fndci_RbTreeImp& tree) {
    std::string fault;
    std::vector<Node*> inOrder;
    if (tree.root() != nullptr && tree.root()->d_color != fndci_RbTreeImp::BLACK) {
        fault = "red root";
    }
    walk(tree.root(), nullptr, &inOrder, &fault);
    if (inOrder != chain(tree)) fault = "chain differs from the in-order walk";
    if (static_cast<int>(inOrder.size()) != tree.numNodes()) fault = "node count";
    for (Node* node : inOrder) {
        const auto value = reinterpret_cast<std::uintptr_t>(fndci_RbTreeImp::valueOf(node));
        if (value % fnds_Alignment::MAX_ALIGNMENT != 0) fault = "misaligned value";
    }
    if (fault.empty()) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << fault;
}

std::string shape(const fndci_RbTreeImp& tree) {
    std::ostringstream out;
    out << tree;
    return out.str();
}

// A tree of n values appended one after the other, keys 0 to n - 1.
std::vector<Item*> appendValues(fndci_RbTreeImp* tree, int n) {
    std::vector<Item*> items;
    for (int i = 0; i < n; ++i) {
        // insertAfter needs a predecessor, which the first value lacks. The pointers collected
        // earlier stay usable because nodes keep their addresses while the tree is rebalanced.
        void* value = items.empty() ? tree->insertAsFirst() : tree->insertAfter(items.back());
        items.push_back(static_cast<Item*>(value));
        *items.back() = Item{i, i};
    }
    return items;
}

TEST(FndciRbTreeImp, ThreeAppendedValues) {
    CountingAllocator allocator;
    fndci_RbTreeImp tree(sizeof(Item), &allocator);
    const std::vector<Item*> items = appendValues(&tree, 3);
    // Value 1 hangs red to the right of black 0, then 2 arrives red below red 1; a rotation lifts
    // 1 to a black root with 0 and 2 as red children.
    EXPECT_EQ("(b (r () ()) (r () ()))", shape(tree));
    EXPECT_TRUE(isValid(tree));
    std::vector<int> keys;
    for (Node* node : chain(tree)) keys.push_back(itemOf(node).key);
    EXPECT_EQ((std::vector<int>{0, 1, 2}), keys);
}

TEST(FndciRbTreeImp, RemovingTheRootMovesItsSuccessorNode) {
    CountingAllocator allocator;
    fndci_RbTreeImp tree(sizeof(Item), &allocator);
    const std::vector<Item*> items = appendValues(&tree, 3);
    EXPECT_EQ(1, tree.remove(fndci_RbTreeImp::nodeOf(items[1]), tree.first()) - 1);
    // The root had two children, so its successor's node is relinked into the root's place.
    // Copying the value instead would leave items[2] pointing at a removed node.
    EXPECT_EQ(fndci_RbTreeImp::nodeOf(items[2]), tree.root());
    EXPECT_EQ(
        (std::vector<Node*>{fndci_RbTreeImp::nodeOf(items[0]), fndci_RbTreeImp::nodeOf(items[2])}),
        chain(tree));
    EXPECT_EQ(0, items[0]->key);
    EXPECT_EQ(2, items[2]->key);
    EXPECT_TRUE(isValid(tree));
    EXPECT_EQ(1, tree.remove(tree.root()));
    EXPECT_EQ(0, tree.remove(tree.first()));
    EXPECT_EQ(nullptr, tree.root());
    EXPECT_EQ(nullptr, tree.first());
}

TEST(FndciRbTreeImp, RebuildSmallChains) {
    // In these sizes the left side stays all black and surplus nodes turn up red on the right.
    // Three nodes fill two black levels; a fourth becomes a red leaf at the far right; with five,
    // the right child is red over two black leaves, so both sides still have the same black
    // height.
    const std::pair<int, const char*> cases[] = {
        {0, "()"},
        {1, "(b () ())"},
        {2, "(b () (r () ()))"},
        {3, "(b (b () ()) (b () ()))"},
        {4, "(b (b () ()) (b () (r () ())))"},
        {5, "(b (b () ()) (r (b () ()) (b () ())))"},
    };
    for (const auto& [n, expected] : cases) {
        fndci_RbTreeImp tree(sizeof(Item));
        appendValues(&tree, n);
        tree.rebuildFromChain();
        EXPECT_EQ(expected, shape(tree)) << n;
        EXPECT_TRUE(isValid(tree)) << n;
    }
}

TEST(FndciRbTreeImp, RebuildKeepsTheChainAndTheValues) {
    std::mt19937 random(11);
    for (int n = 0; n <= 300; n += n < 40 ? 1 : 13) {
        fndci_RbTreeImp tree(sizeof(Item));
        // Random insertion points give an arbitrary shape to rebuild from.
        for (int i = 0; i < n; ++i) {
            const std::vector<Node*> nodes = chain(tree);
            // The position ranges from 0 to the node count: 0 means before the first node, k means
            // after node k - 1. An empty tree can yield only 0, so nodes[at - 1] is not read
            // there.
            const std::size_t at = random() % (nodes.size() + 1);
            void* value =
                at == 0 ? tree.insertAsFirst() : tree.insertAfter(tree.valueOf(nodes[at - 1]));
            *static_cast<Item*>(value) = Item{i, i};
        }
        const std::vector<Node*> before = chain(tree);
        std::vector<int> ids;
        for (Node* node : before) ids.push_back(itemOf(node).id);
        tree.rebuildFromChain();
        EXPECT_EQ(before, chain(tree)) << n;
        ASSERT_TRUE(isValid(tree)) << n;
        for (int i = 0; i < n; ++i) EXPECT_EQ(ids[i], itemOf(before[i]).id) << n;
    }
}

TEST(FndciRbTreeImp, PrintsTheShape) {
    fndci_RbTreeImp tree(sizeof(Item));
    std::ostringstream empty;
    tree.print(empty);
    EXPECT_EQ("nil\n", empty.str());
    tree.insertAsFirst();
    std::ostringstream single;
    tree.print(single, 0, 4);
    EXPECT_EQ("b\n    nil\n    nil\n", single.str());
    // The second value becomes the left child of the first, and the left subtree prints first.
    // With 2 spaces per level, the root at level 1 stands at 2, the red child at 4 and its nils at
    // 6.
    tree.insertAsFirst();
    std::ostringstream nested;
    tree.print(nested, 1, 2);
    EXPECT_EQ("  b\n    r\n      nil\n      nil\n    nil\n", nested.str());
}

TEST(FndciRbTreeImp, RefusedNodeLeavesTheTreeAsItWas) {
    RecordingAllocator allocator;
    fndci_RbTreeImp tree(sizeof(Item), &allocator);
    const std::vector<Item*> items = appendValues(&tree, 3);
    allocator.allocationLimit = allocator.allocations;
    const std::string before = shape(tree);
    // appendValues starts with an empty list of its own, so its first call is insertAsFirst; the
    // next line covers insertAfter.
    EXPECT_THROW(appendValues(&tree, 2), std::bad_alloc);
    EXPECT_THROW(tree.insertAfter(items[0]), std::bad_alloc);
    EXPECT_EQ(3, tree.numNodes());
    EXPECT_EQ(before, shape(tree));
    EXPECT_TRUE(isValid(tree));
}

TEST(FndciRbTreeImp, ValueSizesThatWouldWrapAreBadAlloc) {
    EXPECT_THROW(fndci_RbTreeImp(INT_MAX), std::bad_alloc);
}

// Random insertions after the last node not greater than a key, removals and
// rebuilds against a std::multimap (which also keeps equal keys in insertion
// order); after every step the tree is checked whole and every value must
// still be where it was put.
TEST(FndciRbTreeImp, MatchesAMultimapModel) {
    CountingAllocator allocator;
    {
        fndci_RbTreeImp tree(sizeof(Item), &allocator);
        std::multimap<int, int> model;
        std::map<int, Item*> addresses;
        std::mt19937 random(2024);
        int nextId = 0;
        for (int step = 0; step < 4000; ++step) {
            // Of 100 draws, 55 insert, 42 remove and 3 rebuild. An empty model forces an
            // insertion, since a removal would compute a remainder by zero.
            const int choice = static_cast<int>(random() % 100);
            if (choice < 55 || model.empty()) {
                const int key = static_cast<int>(random() % 60);
                Node* last = nullptr;
                // Equal keys send the search right, so last ends on the final node whose key is
                // not above the wanted one. With keys 3, 5, 5, 8 and a new 5 it is the second 5,
                // behind which the multimap also puts the new entry.
                for (Node* node = tree.root(); node != nullptr;) {
                    const bool after = itemOf(node).key <= key;
                    if (after) last = node;
                    node = after ? node->d_right_p : node->d_left_p;
                }
                Item* item = nullptr;
                if (last == nullptr) {
                    item = static_cast<Item*>(tree.insertAsFirst());
                } else if (step % 2 == 0) {
                    item = static_cast<Item*>(tree.insertAfter(fndci_RbTreeImp::valueOf(last)));
                } else {
                    item = &itemOf(tree.insertAfter(last));
                }
                *item = Item{key, nextId};
                addresses[nextId] = item;
                model.emplace(key, nextId++);
            } else if (choice < 97) {
                const auto index = static_cast<std::ptrdiff_t>(random() % model.size());
                // For index 0 the loop below does not run and previous stays null, which tells
                // remove that the node is the first.
                Node* previous = nullptr;
                Node* node = tree.first();
                for (std::ptrdiff_t i = 0; i < index; ++i) {
                    previous = node;
                    node = node->d_next_p;
                }
                const auto entry = std::next(model.begin(), index);
                ASSERT_EQ(entry->second, itemOf(node).id);
                const int count = step % 2 == 0 ? tree.remove(node, previous) : tree.remove(node);
                // entry is read here because the next line invalidates it.
                addresses.erase(entry->second);
                model.erase(entry);
                EXPECT_EQ(static_cast<int>(model.size()), count);
            } else {
                tree.rebuildFromChain();
            }
            ASSERT_TRUE(isValid(tree)) << "step " << step;
            auto expected = model.begin();
            for (Node* node : chain(tree)) {
                ASSERT_EQ(expected->first, itemOf(node).key) << "step " << step;
                ASSERT_EQ(expected->second, itemOf(node).id) << "step " << step;
                ASSERT_EQ(addresses[expected->second], &itemOf(node)) << "step " << step;
                ++expected;
            }
            ASSERT_EQ(model.end(), expected);
        }
    }
    EXPECT_TRUE(allocator.live.empty());
}

TEST(FndciRbTreeImpDeathTest, PreconditionsEndTheProcess) {
    fndci_RbTreeImp tree(sizeof(Item));
    const std::vector<Item*> items = appendValues(&tree, 3);
    // items[2] follows items[1], not the first node, so the given predecessor is wrong. Each death
    // check runs in a child process, which leaves this tree with its three nodes.
    EXPECT_DEATH(tree.remove(fndci_RbTreeImp::nodeOf(items[2]), tree.first()), "");
    // The cast chooses between the overloads for values and nodes; a bare nullptr would be
    // ambiguous.
    EXPECT_DEATH(tree.insertAfter(static_cast<void*>(nullptr)), "");
    EXPECT_DEATH(tree.print(std::cout, 0, -1), "");
}

}  // namespace
}  // namespace OstraneLP
