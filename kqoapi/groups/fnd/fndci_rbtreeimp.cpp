/*
 * Keeps a red-black tree and an ordered chain over the same nodes. No keys are compared: the
 * caller names a neighbour, the new node is hung red beside it, and insertFixup restores the
 * colour rules. Removal unlinks the chain first and the tree second, with deleteFixup called when
 * a black node was lost. The chain alone is enough to define the order, so rebuildFromChain can
 * discard the tree links and make them again.
 */
#include "kqoapi/groups/fnd/fndci_rbtreeimp.h"

#include <array>

#include "kqoapi/groups/fnd/fndma_sizearith.h"
#include "kqoapi/groups/fnd/fnds_stdassert.h"
#include "kqoapi/groups/fnd/fndu_print.h"

namespace OstraneLP {
namespace {

using Node = fndci_RbTreeImp::Node;
constexpr int RED = fndci_RbTreeImp::RED;
constexpr int BLACK = fndci_RbTreeImp::BLACK;

bool isBlack(const Node* node) {
    return node == nullptr || node->d_color == BLACK;
}

// Puts replacement where child hangs under parent (or at the root).
void replaceChild(Node* parent, Node* child, Node* replacement, Node** root) {
    // Without a parent, child was the root. The replacement's own parent link is left to the
    // caller, since replacement may be null.
    if (parent == nullptr) {
        *root = replacement;
    } else if (parent->d_left_p == child) {
        parent->d_left_p = replacement;
    } else {
        parent->d_right_p = replacement;
    }
}

// The pivot's left subtree lies in order between node and pivot, so it can pass to node without
// changing the sequence. Colours are left to the caller.
void rotateLeft(Node* node, Node** root) {
    FNDS_STDASSERT(node);
    FNDS_STDASSERT(node->d_right_p);
    FNDS_STDASSERT(root);
    FNDS_STDASSERT(*root);
    Node* pivot = node->d_right_p;
    node->d_right_p = pivot->d_left_p;
    if (pivot->d_left_p != nullptr) pivot->d_left_p->d_parent_p = node;
    pivot->d_parent_p = node->d_parent_p;
    replaceChild(node->d_parent_p, node, pivot, root);
    pivot->d_left_p = node;
    node->d_parent_p = pivot;
}

void rotateRight(Node* node, Node** root) {
    FNDS_STDASSERT(node);
    FNDS_STDASSERT(node->d_left_p);
    FNDS_STDASSERT(root);
    FNDS_STDASSERT(*root);
    Node* pivot = node->d_left_p;
    node->d_left_p = pivot->d_right_p;
    if (pivot->d_right_p != nullptr) pivot->d_right_p->d_parent_p = node;
    pivot->d_parent_p = node->d_parent_p;
    replaceChild(node->d_parent_p, node, pivot, root);
    pivot->d_right_p = node;
    node->d_parent_p = pivot;
}

// The new node is red, so black counts still hold and only a red parent can be wrong. The root is
// kept black, so a red parent has a parent itself.
void insertFixup(Node* node, Node** root) {
    FNDS_STDASSERT(node);
    FNDS_STDASSERT(node->d_parent_p);
    FNDS_STDASSERT(root);
    FNDS_STDASSERT(*root);
    while (node != *root && node->d_parent_p->d_color == RED) {
        Node* parent = node->d_parent_p;
        Node* grandparent = parent->d_parent_p;
        const bool parentIsLeft = parent == grandparent->d_left_p;
        Node* uncle = parentIsLeft ? grandparent->d_right_p : grandparent->d_left_p;
        // With a red uncle, recolouring is enough: black counts stay equal, but the grandparent,
        // now red, may clash two levels up.
        if (!isBlack(uncle)) {
            parent->d_color = BLACK;
            uncle->d_color = BLACK;
            grandparent->d_color = RED;
            node = grandparent;
            continue;
        }
        // An inner grandchild is turned outward first, so that one rotation about the grandparent
        // can finish.
        if (parentIsLeft && node == parent->d_right_p) {
            rotateLeft(parent, root);
            parent = node;
        } else if (!parentIsLeft && node == parent->d_left_p) {
            rotateRight(parent, root);
            parent = node;
        }
        parent->d_color = BLACK;
        grandparent->d_color = RED;
        if (parentIsLeft) {
            rotateRight(grandparent, root);
        } else {
            rotateLeft(grandparent, root);
        }
        break;
    }
    (*root)->d_color = BLACK;
}

// node (possibly a missing child) lacks one black on its paths; parent is
// where it hangs.
void deleteFixup(Node* node, Node* parent, Node** root) {
    FNDS_STDASSERT(root);
    // A red node makes up for the missing black when it is painted after the loop; at the root all
    // paths are equally short.
    while (node != *root && isBlack(node)) {
        // This holds for a null node too: the sibling's side has at least one black node, so the
        // sibling is never null.
        const bool isLeft = node == parent->d_left_p;
        Node* sibling = isLeft ? parent->d_right_p : parent->d_left_p;
        // Rotating a red sibling above parent gives node a black sibling, as the cases below need.
        if (sibling->d_color == RED) {
            sibling->d_color = BLACK;
            parent->d_color = RED;
            if (isLeft) {
                rotateLeft(parent, root);
            } else {
                rotateRight(parent, root);
            }
            sibling = isLeft ? parent->d_right_p : parent->d_left_p;
        }
        Node* outer = isLeft ? sibling->d_right_p : sibling->d_left_p;
        Node* inner = isLeft ? sibling->d_left_p : sibling->d_right_p;
        // Without a red nephew the sibling turns red, which evens out both sides but leaves the
        // whole subtree one black short.
        if (isBlack(outer) && isBlack(inner)) {
            sibling->d_color = RED;
            node = parent;
            parent = node->d_parent_p;
            continue;
        }
        // Only the inner nephew is red; this rotation puts a red node on the outer side.
        if (isBlack(outer)) {
            inner->d_color = BLACK;
            sibling->d_color = RED;
            if (isLeft) {
                rotateRight(sibling, root);
            } else {
                rotateLeft(sibling, root);
            }
            sibling = isLeft ? parent->d_right_p : parent->d_left_p;
            outer = isLeft ? sibling->d_right_p : sibling->d_left_p;
        }
        // The sibling rises with parent's colour, parent comes down black on node's side, and the
        // outer nephew replaces the sibling's black.
        sibling->d_color = parent->d_color;
        parent->d_color = BLACK;
        outer->d_color = BLACK;
        if (isLeft) {
            rotateLeft(parent, root);
        } else {
            rotateRight(parent, root);
        }
        node = *root;
    }
    if (node != nullptr) node->d_color = BLACK;
}

// Climbs when there is no left subtree, because the chain runs forward only. The result is null
// for the first node.
Node* predecessor(Node* node) {
    if (node->d_left_p != nullptr) {
        Node* result = node->d_left_p;
        while (result->d_right_p != nullptr) result = result->d_right_p;
        return result;
    }
    while (node->d_parent_p != nullptr && node == node->d_parent_p->d_left_p) {
        node = node->d_parent_p;
    }
    return node->d_parent_p;
}

char letter(const Node* node) {
    return node->d_color == BLACK ? 'b' : 'r';
}

void printNode(std::ostream& stream, const Node* node, int level, int spacesPerLevel) {
    fndu_Print::indent(stream, level, spacesPerLevel);
    if (node == nullptr) {
        stream << "nil\n";
        return;
    }
    stream << letter(node) << '\n';
    printNode(stream, node->d_left_p, level + 1, spacesPerLevel);
    printNode(stream, node->d_right_p, level + 1, spacesPerLevel);
}

void streamNode(std::ostream& stream, const Node* node) {
    if (node == nullptr) return;
    stream << letter(node) << " (";
    streamNode(stream, node->d_left_p);
    stream << ") (";
    streamNode(stream, node->d_right_p);
    stream << ')';
}

// A level of the rebuild: a finished subtree and the node that follows it.
struct Level {
    Node* subtree;
    // Black nodes on a downward path, less one: 0 for a single node, 1 for a perfect tree of
    // three.
    int height;
    Node* pending;
};
constexpr int MAX_LEVELS = 128;

}  // namespace

fndci_RbTreeImp::fndci_RbTreeImp(int valueSize, fndma_Allocator* basicAllocator)
    : d_nodePool(fndma_SizeArith::add(VALUE_OFFSET, valueSize), basicAllocator) {}

// Pool memory comes without a constructed header, so every field is set here. The caller
// constructs the value in its area.
fndci_RbTreeImp::Node* fndci_RbTreeImp::newNode() {
    auto* node = static_cast<Node*>(d_nodePool.allocate());
    node->d_parent_p = nullptr;
    node->d_left_p = nullptr;
    node->d_right_p = nullptr;
    node->d_next_p = nullptr;
    node->d_color = RED;
    return node;
}

void* fndci_RbTreeImp::insertAsFirst() {
    Node* node = newNode();
    node->d_next_p = d_first_p;
    // insertFixup needs a parent, so the first node of an empty tree is painted black directly.
    if (d_root_p == nullptr) {
        node->d_color = BLACK;
        d_root_p = node;
    } else {
        d_first_p->d_left_p = node;
        node->d_parent_p = d_first_p;
        insertFixup(node, &d_root_p);
    }
    d_first_p = node;
    ++d_numNodes;
    return valueOf(node);
}

void* fndci_RbTreeImp::insertAfter(void* value) {
    Node* node = value != nullptr ? nodeOf(value) : nullptr;
    FNDS_STDASSERT(node);
    return valueOf(insertAfter(node));
}

fndci_RbTreeImp::Node* fndci_RbTreeImp::insertAfter(Node* node) {
    FNDS_STDASSERT(node);
    Node* added = newNode();
    // If the right link is taken, the next node in order is the leftmost of that subtree, so its
    // left link is free.
    if (node->d_right_p == nullptr) {
        node->d_right_p = added;
        added->d_parent_p = node;
    } else {
        Node* n = node->d_next_p;
        FNDS_STDASSERT(0 == n->d_left_p);
        n->d_left_p = added;
        added->d_parent_p = n;
    }
    added->d_next_p = node->d_next_p;
    node->d_next_p = added;
    insertFixup(added, &d_root_p);
    ++d_numNodes;
    return added;
}

int fndci_RbTreeImp::remove(Node* node) {
    FNDS_STDASSERT(node);
    return remove(node, predecessor(node));
}

// node keeps its own d_next_p, which removeFromTree reads to find the successor. No destructor is
// run for the value, so that is up to the caller.
int fndci_RbTreeImp::remove(Node* node, Node* previous) {
    FNDS_STDASSERT(previous ? previous->d_next_p == node : d_first_p == node);
    if (previous != nullptr) {
        previous->d_next_p = node->d_next_p;
    } else {
        d_first_p = node->d_next_p;
    }
    removeFromTree(node);
    d_nodePool.deallocate(node);
    return --d_numNodes;
}

// A node with two children is not emptied by moving values: its successor
// leaves its own place and takes the node's, so every value keeps its address.
void fndci_RbTreeImp::removeFromTree(Node* node) {
    Node* child = nullptr;
    Node* childParent = nullptr;
    // What counts is the colour of the place that disappears, which with two children is the
    // successor's.
    int removedColor = node->d_color;
    if (node->d_left_p == nullptr || node->d_right_p == nullptr) {
        child = node->d_left_p != nullptr ? node->d_left_p : node->d_right_p;
        childParent = node->d_parent_p;
        if (child != nullptr) child->d_parent_p = childParent;
        replaceChild(node->d_parent_p, node, child, &d_root_p);
    } else {
        Node* successor = node->d_next_p;
        removedColor = successor->d_color;
        child = successor->d_right_p;
        // An adjacent successor keeps its right subtree, so the gap lies directly below it.
        if (successor == node->d_right_p) {
            childParent = successor;
        } else {
            childParent = successor->d_parent_p;
            if (child != nullptr) child->d_parent_p = childParent;
            childParent->d_left_p = child;
            successor->d_right_p = node->d_right_p;
            node->d_right_p->d_parent_p = successor;
        }
        successor->d_left_p = node->d_left_p;
        node->d_left_p->d_parent_p = successor;
        successor->d_parent_p = node->d_parent_p;
        replaceChild(node->d_parent_p, node, successor, &d_root_p);
        successor->d_color = node->d_color;
    }
    // childParent is needed because a null child cannot tell where it hangs.
    if (removedColor == BLACK && d_root_p != nullptr) deleteFixup(child, childParent, &d_root_p);
}

// Works like binary counting: levels of equal height merge into one, with the node between them as
// root. Seven nodes and an eighth give a perfect black tree rooted at the fourth, with the eighth
// pending. An empty chain gives a null root.
void fndci_RbTreeImp::rebuildFromChain() {
    std::array<Level, MAX_LEVELS> levels{};
    int top = 0;
    Node* lastFresh = nullptr;
    for (Node* node = d_first_p; node != nullptr; node = node->d_next_p) {
        node->d_parent_p = nullptr;
        node->d_left_p = nullptr;
        node->d_right_p = nullptr;
        node->d_color = BLACK;
        if (levels[top].pending != nullptr) {
            ++top;
            FNDS_STDASSERT(top < MAX_LEVELS);
            levels[top] = Level{nullptr, 0, nullptr};
        }
        if (levels[top].subtree == nullptr) {
            levels[top].subtree = node;
            // The latest leaf is the rightmost node of the top subtree, where a leftover node can
            // hang.
            lastFresh = node;
            continue;
        }
        levels[top].pending = node;
        // When node 4 arrives, node 2 takes 1 and 3 as children, and 4 becomes the pending node of
        // the merged level.
        while (top > 0 && levels[top].height == levels[top - 1].height) {
            Level& lower = levels[top - 1];
            const Level& upper = levels[top];
            Node* root = lower.pending;
            root->d_left_p = lower.subtree;
            lower.subtree->d_parent_p = root;
            root->d_right_p = upper.subtree;
            upper.subtree->d_parent_p = root;
            lower.subtree = root;
            ++lower.height;
            lower.pending = upper.pending;
            --top;
        }
    }
    // A last node with nothing after it becomes a red leaf, which adds no black to its path.
    if (levels[top].pending != nullptr) {
        Node* last = levels[top].pending;
        lastFresh->d_right_p = last;
        last->d_parent_p = lastFresh;
        last->d_color = RED;
    }
    for (; top > 0; --top) {
        Level& lower = levels[top - 1];
        const Level& upper = levels[top];
        // Lower subtrees are perfect and all black, so each step to the right reduces the height
        // by exactly one.
        const int steps = lower.height - upper.height;
        FNDS_STDASSERT(0 <= steps);
        Node* parent = nullptr;
        Node* found = lower.subtree;
        for (int i = 0; i < steps; ++i) {
            parent = found;
            found = found->d_right_p;
        }
        Node* joint = lower.pending;
        joint->d_left_p = found;
        found->d_parent_p = joint;
        joint->d_right_p = upper.subtree;
        upper.subtree->d_parent_p = joint;
        joint->d_parent_p = parent;
        if (parent != nullptr) {
            parent->d_right_p = joint;
            // Red keeps the black counts equal. With five nodes, 4 becomes the red right child of
            // 2 and holds 3 and 5.
            joint->d_color = RED;
        } else {
            lower.subtree = joint;
            ++lower.height;
        }
    }
    d_root_p = levels[0].subtree;
}

void fndci_RbTreeImp::print(std::ostream& stream, int level, int spacesPerLevel) const {
    FNDS_STDASSERT(0 <= spacesPerLevel);
    printNode(stream, d_root_p, level, spacesPerLevel);
}

std::ostream& operator<<(std::ostream& stream, const fndci_RbTreeImp& tree) {
    stream << '(';
    streamNode(stream, tree.root());
    return stream << ')';
}

}  // namespace OstraneLP
