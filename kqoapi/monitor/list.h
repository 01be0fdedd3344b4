#pragma once

namespace kqoapi {

struct ListNode {
    ListNode* next;
    ListNode* previous;
    void* data;
};

struct ListHead {
    ListNode* first;
    ListNode* last;
    long count;
};

// An empty list from the list-head pool; null when the pool is exhausted.
ListHead* ListInit();
// Pushes data at the front; the new node, or null when the node pool is exhausted.
ListNode* ListPushFront(ListHead* list, void* data);
// Unlinks and frees the node; its data.
void* ListRemoveNode(ListHead* list, ListNode* node);
// Frees every node and the head; the data stay with the caller.
void ListFree(ListHead* list);

}  // namespace kqoapi
