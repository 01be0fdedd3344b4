/*
 * Keeps record handles and their sizes in a circular array that doubles when full. Entry i sits at
 * (d_head + i) % d_capacity, and just the occupied slots hold live objects: pushes construct in
 * raw memory, pops destroy in place. The ring must not be empty when popped.
 */
#include "kqoapi/groups/apq/apql_recordring.h"

#include <new>
#include <utility>

#include "kqoapi/groups/fnd/fndma_default.h"
#include "kqoapi/groups/fnd/fndma_sizearith.h"
#include "kqoapi/groups/fnd/fnds_stdexceptiontranslator.h"

namespace OstraneLP {

apql_RecordRing::apql_RecordRing(fndma_Allocator* allocator)
    : d_allocator_p(fndma_Default::allocator(allocator)) {}

apql_RecordRing::~apql_RecordRing() {
    clear();
    if (d_slots_p != nullptr) d_allocator_p->deallocate(d_slots_p);
}

void apql_RecordRing::pushBack(const ctqma_SharedPtr<apql_Record>& handle, int size) {
    // Has to come first: the capacity may still be 0, and the index is taken modulo it.
    growIfFull();
    new (&d_slots_p[(d_head + d_length) % d_capacity]) Entry{handle, size};
    ++d_length;
}

void apql_RecordRing::pushFront(const ctqma_SharedPtr<apql_Record>& handle, int size) {
    growIfFull();
    // Adding the capacity keeps the dividend from going negative: head 0 with capacity 8 gives 7.
    const int head = (d_head + d_capacity - 1) % d_capacity;
    new (&d_slots_p[head]) Entry{handle, size};
    d_head = head;
    ++d_length;
}

void apql_RecordRing::popBack() {
    slot(d_length - 1).~Entry();
    --d_length;
}

void apql_RecordRing::popFront() {
    slot(0).~Entry();
    d_head = (d_head + 1) % d_capacity;
    --d_length;
}

void apql_RecordRing::clear() {
    while (d_length > 0) popBack();
    d_head = 0;
}

void apql_RecordRing::growIfFull() {
    if (d_length < d_capacity) return;
    const int capacity =
        d_capacity == 0 ? INITIAL_CAPACITY : fndma_SizeArith::multiply(d_capacity, 2);
    const int size = fndma_SizeArith::multiply(capacity, static_cast<int>(sizeof(Entry)));
    auto* slots = static_cast<Entry*>(d_allocator_p->allocate(size));
    if (slots == nullptr) fnds_StdExceptionTranslator::throwBadAlloc();
    // Entries move in logical order, which undoes the wrap: with capacity 4 and head 3, slots 3,
    // 0, 1, 2 become 0, 1, 2, 3. The head and capacity change only afterwards, since slot still
    // needs the old ones.
    for (int i = 0; i < d_length; ++i) {
        new (&slots[i]) Entry{std::move(slot(i))};
        slot(i).~Entry();
    }
    if (d_slots_p != nullptr) d_allocator_p->deallocate(d_slots_p);
    d_slots_p = slots;
    d_capacity = capacity;
    d_head = 0;
}

}  // namespace OstraneLP
