/*
 * Doubly linked lists whose heads and nodes come from two separate pools. Nodes carry the caller's
 * pointers, so freeing a list releases the links but leaves the data alone.
 */
#include "kqoapi/monitor/list.h"

#include "kqoapi/monitor/node_pool.h"

namespace kqoapi {

ListHead* ListInit() {
    return static_cast<ListHead*>(NodePoolAllocate(ListHeadPool()));
}

ListNode* ListPushFront(ListHead* list, void* data) {
    if (list == nullptr) return nullptr;
    auto* node = static_cast<ListNode*>(NodePoolAllocate(ListNodePool()));
    // Nothing has been linked yet, so a failed allocation leaves the list as it was.
    if (node == nullptr) return nullptr;
    node->data = data;
    node->next = list->first;
    node->previous = nullptr;
    if (list->first != nullptr) {
        list->first->previous = node;
    } else {
        // In an empty list the new node becomes the last one as well as the first.
        list->last = node;
    }
    list->first = node;
    ++list->count;
    return node;
}

// The node must belong to this list; that isn't checked, and the count and both ends are adjusted
// on that assumption.
void* ListRemoveNode(ListHead* list, ListNode* node) {
    if (list == nullptr || node == nullptr) return nullptr;
    if (node->previous != nullptr) {
        node->previous->next = node->next;
    } else {
        list->first = node->next;
    }
    if (node->next != nullptr) {
        node->next->previous = node->previous;
    } else {
        list->last = node->previous;
    }
    --list->count;
    // Read before the node goes back to its pool, when its contents may no longer be used.
    void* data = node->data;
    NodePoolFree(ListNodePool(), node);
    return data;
}

void ListFree(ListHead* list) {
    if (list == nullptr) return;
    for (ListNode* node = list->first; node != nullptr;) {
        ListNode* next = node->next;
        NodePoolFree(ListNodePool(), node);
        node = next;
    }
    NodePoolFree(ListHeadPool(), list);
}

}  // namespace kqoapi
