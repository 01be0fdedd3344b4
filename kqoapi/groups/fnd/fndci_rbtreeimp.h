#pragma once

#include <ostream>

#include "kqoapi/groups/fnd/fndma_allocator.h"
#include "kqoapi/groups/fnd/fndma_pool.h"
#include "kqoapi/groups/fnd/fnds_alignment.h"

namespace OstraneLP {

// The untyped engine of the ordered containers: a red-black tree whose nodes
// are also chained in order, so traversal is a list walk and an insertion goes
// after a node the caller has already found. Values live in the nodes, taken
// from a pool, so a value never moves while it is in the tree. Not
// thread-safe.
class fndci_RbTreeImp {
public:
    enum Color { RED = 0, BLACK = 1 };

    struct Node {
        Node* d_parent_p;
        Node* d_left_p;
        Node* d_right_p;
        Node* d_next_p;  // the next node in order, null for the last
        int d_color;
    };

    // The value area follows the node header at this offset, maximally aligned.
    static constexpr int VALUE_OFFSET =
        (static_cast<int>(sizeof(Node)) + fnds_Alignment::MAX_ALIGNMENT - 1) &
        -fnds_Alignment::MAX_ALIGNMENT;

    static void* valueOf(Node* node) { return reinterpret_cast<char*>(node) + VALUE_OFFSET; }
    static Node* nodeOf(void* value) {
        return reinterpret_cast<Node*>(static_cast<char*>(value) - VALUE_OFFSET);
    }

    // Nodes carry valueSize bytes of value; null means the default allocator.
    explicit fndci_RbTreeImp(int valueSize, fndma_Allocator* basicAllocator = nullptr);
    fndci_RbTreeImp(const fndci_RbTreeImp&) = delete;
    fndci_RbTreeImp& operator=(const fndci_RbTreeImp&) = delete;

    // A new first node; returns its value area.
    void* insertAsFirst();
    // A new node after the one holding value; returns its value area.
    void* insertAfter(void* value);
    // A new node right after node in order.
    Node* insertAfter(Node* node);

    // Removes node (its predecessor is looked up); returns the new count.
    int remove(Node* node);
    // Removes node, whose predecessor in order is previous (null for the
    // first node); returns the new count.
    int remove(Node* node, Node* previous);

    // Rebuilds a balanced tree over the chain in linear time; the chain and
    // the values stay as they are.
    void rebuildFromChain();

    // The shape in pre-order, one node a line ("b" or "r"), "nil" for an
    // empty subtree, each line indented by its depth.
    void print(std::ostream& stream, int level = 0, int spacesPerLevel = 4) const;

    Node* root() const { return d_root_p; }
    Node* first() const { return d_first_p; }
    int numNodes() const { return d_numNodes; }

private:
    Node* newNode();
    void removeFromTree(Node* node);

    Node* d_root_p = nullptr;
    Node* d_first_p = nullptr;
    int d_numNodes = 0;
    fndma_Pool d_nodePool;
};

// The shape on one line: "(" then, for a node, its letter, " (", the left
// subtree, ") (", the right subtree, ")"; nothing for an empty subtree; ")".
std::ostream& operator<<(std::ostream& stream, const fndci_RbTreeImp& tree);

}  // namespace OstraneLP
