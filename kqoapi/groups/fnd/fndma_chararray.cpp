/*
 * Keeps bytes in one block that is never null and never smaller than 1 byte, with the used length
 * tracked apart from the capacity. The appends and inserts all end in insertBytes, which alone
 * deals with growth and with a source lying inside the array. Wherever the block is replaced, the
 * new one is allocated before the old one is freed, so a failed allocation leaves the array as it
 * was. Growth invalidates pointers and references obtained earlier through data or operator[].
 */
#include "kqoapi/groups/fnd/fndma_chararray.h"

#include <cstdint>
#include <cstring>
#include <functional>

#include "kqoapi/groups/fnd/fndma_default.h"
#include "kqoapi/groups/fnd/fndma_growthutil.h"
#include "kqoapi/groups/fnd/fndma_sizearith.h"
#include "kqoapi/groups/fnd/fnds_stdassert.h"
#include "kqoapi/groups/fnd/fnds_stdexceptiontranslator.h"

namespace OstraneLP {
namespace {

// Turns a null from the allocator into bad_alloc, so callers can use the result without a check.
char* allocateBytes(fndma_Allocator* allocator, int size) {
    void* block = allocator->allocate(size);
    if (block == nullptr) fnds_StdExceptionTranslator::throwBadAlloc();
    return static_cast<char*>(block);
}

// Range checks widened so that an index plus a count cannot wrap.
bool fits(int index, int numElements, int length) {
    return std::int64_t{index} + numElements <= length;
}

}  // namespace

// Doubling starts from size, so the result is a power of two only if size is one: from 1, a
// minLength of 10 gives 16, but from 3 it gives 3, 6, 12.
int fndma_CharArray::calculateSufficientSize(int minLength, int size) {
    FNDS_STDASSERT(1 <= size);
    FNDS_STDASSERT(0 <= minLength);
    return fndma_GrowthUtil::doubleUntil(size, minLength);
}

int fndma_CharArray::nextCapacity(int size) {
    return fndma_GrowthUtil::doubled(size);
}

fndma_CharArray::fndma_CharArray(fndma_Allocator* basicAllocator)
    : fndma_CharArray(InitialCapacity(1), basicAllocator) {}

fndma_CharArray::fndma_CharArray(int length, fndma_Allocator* basicAllocator)
    : fndma_CharArray(length, 0, basicAllocator) {}

// The capacity is doubled up from 1 rather than set to length: 5 bytes get a capacity of 8, and 0
// bytes get 1.
fndma_CharArray::fndma_CharArray(int length, char value, fndma_Allocator* basicAllocator)
    : d_array_p(nullptr),
      d_size(calculateSufficientSize(length, 1)),
      d_length(length),
      d_allocator_p(fndma_Default::allocator(basicAllocator)) {
    d_array_p = allocateBytes(d_allocator_p, d_size);
    std::memset(d_array_p, value, static_cast<std::size_t>(d_length));
}

// The capacity is taken as given, without doubling: 10 gives 10, and 0 gives 1 because the block
// is never empty.
fndma_CharArray::fndma_CharArray(const InitialCapacity& numElements,
                                 fndma_Allocator* basicAllocator)
    : d_array_p(nullptr),
      d_size(numElements.d_i > 1 ? numElements.d_i : 1),
      d_length(0),
      d_allocator_p(fndma_Default::allocator(basicAllocator)) {
    FNDS_STDASSERT(0 <= numElements.d_i);
    d_array_p = allocateBytes(d_allocator_p, d_size);
}

// With rounding, 10 gives a capacity of 16, without it 10. Anything below 1 gives 1.
fndma_CharArray::fndma_CharArray(const InitialCapacity& numElements, bool roundToPowerOfTwo,
                                 fndma_Allocator* basicAllocator)
    : d_array_p(nullptr),
      d_size(numElements.d_i < 1 ? 1
             : roundToPowerOfTwo ? calculateSufficientSize(numElements.d_i, 1)
                                 : numElements.d_i),
      d_length(0),
      d_allocator_p(fndma_Default::allocator(basicAllocator)) {
    d_array_p = allocateBytes(d_allocator_p, d_size);
}

fndma_CharArray::fndma_CharArray(const char* srcArray, int numElements,
                                 fndma_Allocator* basicAllocator)
    : fndma_CharArray(InitialCapacity(1), basicAllocator) {
    FNDS_STDASSERT(srcArray);
    FNDS_STDASSERT(0 <= numElements);
    // The delegated constructor has finished by now, so the object counts as constructed: if this
    // throws, the destructor runs and frees the first block.
    insertBytes(0, srcArray, numElements);
}

// Neither the allocator nor the capacity comes from original. A null basicAllocator means the
// default one, and the capacity is doubled from 1 to fit the length.
fndma_CharArray::fndma_CharArray(const fndma_CharArray& original, fndma_Allocator* basicAllocator)
    : fndma_CharArray(InitialCapacity(1), basicAllocator) {
    insertBytes(0, original.d_array_p, original.d_length);
}

fndma_CharArray::~fndma_CharArray() {
    // These checks spell out the class invariant: a block and an allocator are present, and the
    // length lies between 0 and a capacity of at least 1.
    FNDS_STDASSERT(d_array_p);
    FNDS_STDASSERT(1 <= d_size);
    FNDS_STDASSERT(0 <= d_length);
    FNDS_STDASSERT(d_allocator_p);
    FNDS_STDASSERT(d_length <= d_size);
    d_allocator_p->deallocate(d_array_p);
}

fndma_CharArray& fndma_CharArray::operator=(const fndma_CharArray& rhs) {
    // Besides saving work, this keeps memcpy below from being given overlapping ranges.
    if (this == &rhs) return *this;
    if (d_size < rhs.d_length) {
        // The old bytes are all overwritten, so they are not carried over.
        const int newSize = calculateSufficientSize(rhs.d_length, d_size);
        char* array = allocateBytes(d_allocator_p, newSize);
        d_allocator_p->deallocate(d_array_p);
        d_array_p = array;
        d_size = newSize;
    }
    d_length = rhs.d_length;
    std::memcpy(d_array_p, rhs.d_array_p, static_cast<std::size_t>(d_length));
    return *this;
}

// Appending is inserting at the end: a source inside this array must be read
// before a growing append frees the buffer it lies in.
void fndma_CharArray::append(const fndma_CharArray& srcArray) {
    insert(d_length, srcArray);
}

void fndma_CharArray::append(const fndma_CharArray& srcArray, int srcIndex, int numElements) {
    insert(d_length, srcArray, srcIndex, numElements);
}

void fndma_CharArray::append(const char* srcArray, int srcIndex, int numElements) {
    insert(d_length, srcArray, srcIndex, numElements);
}

void fndma_CharArray::insert(int dstIndex, char item) {
    // item is a by-value copy, so inserting an element of this same array is unaffected by the
    // bytes moving.
    insertBytes(dstIndex, &item, 1);
}

void fndma_CharArray::insert(int dstIndex, const fndma_CharArray& srcArray) {
    insertBytes(dstIndex, srcArray.d_array_p, srcArray.d_length);
}

void fndma_CharArray::insert(int dstIndex, const fndma_CharArray& srcArray, int srcIndex,
                             int numElements) {
    FNDS_STDASSERT(0 <= srcIndex);
    FNDS_STDASSERT(0 <= numElements);
    FNDS_STDASSERT(fits(srcIndex, numElements, srcArray.d_length));
    insertBytes(dstIndex, srcArray.d_array_p + srcIndex, numElements);
}

void fndma_CharArray::insert(int dstIndex, const char* srcArray, int srcIndex, int numElements) {
    FNDS_STDASSERT(srcArray);
    FNDS_STDASSERT(0 <= srcIndex);
    FNDS_STDASSERT(0 <= numElements);
    insertBytes(dstIndex, srcArray + srcIndex, numElements);
}

// Opens a gap of numElements bytes at dstIndex and fills it from source. The work is either a
// rebuild in a larger block or a shift in place, and in the second case a source inside the array
// may itself have been moved by the shift.
void fndma_CharArray::insertBytes(int dstIndex, const char* source, int numElements) {
    FNDS_STDASSERT(0 <= dstIndex);
    FNDS_STDASSERT(dstIndex <= d_length);
    FNDS_STDASSERT(0 <= numElements);
    if (numElements == 0) return;
    // Computed before anything is changed, so a length that does not fit in an int leaves the
    // array intact.
    const int newLength = fndma_SizeArith::add(d_length, numElements);
    const auto count = static_cast<std::size_t>(numElements);
    const auto tail = static_cast<std::size_t>(d_length - dstIndex);
    // std::less orders pointers into unrelated blocks consistently, which the built-in comparison
    // does not promise.
    const std::less<const char*> before;
    // The test runs up to the capacity, not the length, so that a source in the unused bytes is
    // noticed and caught by the check below.
    const bool inside = !before(source, d_array_p) && before(source, d_array_p + d_size);
    const std::ptrdiff_t srcIndex = inside ? source - d_array_p : 0;
    // A source inside the array must lie in the bytes in use: past them lie
    // stale bytes, and the tail is about to move over them.
    FNDS_STDASSERT(!inside || fits(static_cast<int>(srcIndex), numElements, d_length));
    if (newLength > d_size) {
        // The source is read from the old buffer before it is freed.
        const int newSize = calculateSufficientSize(newLength, d_size);
        char* array = allocateBytes(d_allocator_p, newSize);
        std::memcpy(array, d_array_p, static_cast<std::size_t>(dstIndex));
        std::memcpy(array + dstIndex, source, count);
        std::memcpy(array + dstIndex + numElements, d_array_p + dstIndex, tail);
        d_allocator_p->deallocate(d_array_p);
        d_array_p = array;
        d_size = newSize;
        d_length = newLength;
        return;
    }
    // The old and new places of the tail overlap when it is longer than the gap, hence memmove.
    std::memmove(d_array_p + dstIndex + numElements, d_array_p + dstIndex, tail);
    d_length = newLength;
    if (!inside || srcIndex + numElements <= dstIndex) {
        // Either the source lies outside the array or it ends at or before the insertion point, so
        // the shift did not touch it.
        std::memcpy(d_array_p + dstIndex, source, count);
    } else if (srcIndex < dstIndex) {
        // The source straddles the insertion point: its head stayed, its rest
        // moved up with the tail.
        const auto ne1 = static_cast<std::size_t>(dstIndex - srcIndex);
        // Inserting 4 bytes from index 1 at index 3 of ABCDEF: the tail DEF moves to index 7 and
        // ne1 is 2. BC is copied from index 1 to 3, then DE from index 7 to 5, giving ABCBCDEDEF.
        std::memcpy(d_array_p + dstIndex, source, ne1);
        std::memcpy(d_array_p + dstIndex + ne1, d_array_p + dstIndex + numElements, count - ne1);
    } else {
        // The whole source lay in the tail and moved up by numElements, so it is read from its new
        // place. That place starts at or after the end of the gap, so the ranges cannot overlap.
        std::memcpy(d_array_p + dstIndex, source + numElements, count);
    }
}

void fndma_CharArray::remove(int index) {
    remove(index, 1);
}

void fndma_CharArray::remove(int index, int numElements) {
    FNDS_STDASSERT(0 <= index);
    FNDS_STDASSERT(0 <= numElements);
    FNDS_STDASSERT(fits(index, numElements, d_length));
    // The sum cannot overflow, because the check above bounds it by d_length.
    const int end = index + numElements;
    // Closes the gap by moving the rest down: removing 2 bytes at index 1 of ABCDE moves DE to
    // index 1 and leaves ADE. The capacity stays.
    std::memmove(d_array_p + index, d_array_p + end, static_cast<std::size_t>(d_length - end));
    d_length -= numElements;
}

void fndma_CharArray::replace(int dstIndex, const fndma_CharArray& srcArray, int srcIndex,
                              int numElements) {
    FNDS_STDASSERT(0 <= dstIndex);
    FNDS_STDASSERT(0 <= srcIndex);
    FNDS_STDASSERT(0 <= numElements);
    FNDS_STDASSERT(fits(dstIndex, numElements, d_length));
    FNDS_STDASSERT(fits(srcIndex, numElements, srcArray.d_length));
    // srcArray may be this array, so the ranges can overlap and memmove is needed. The length does
    // not change.
    std::memmove(d_array_p + dstIndex, srcArray.d_array_p + srcIndex,
                 static_cast<std::size_t>(numElements));
}

void fndma_CharArray::reserveCapacity(int numElements) {
    // From a capacity of 4, asking for 9 gives exactly 9 here but 16 with reserveCapacityRaw. A
    // request at or below the capacity does nothing.
    if (d_size < numElements) reallocate(numElements);
}

void fndma_CharArray::reserveCapacityRaw(int numElements) {
    const int newSize = calculateSufficientSize(numElements, d_size);
    if (newSize != d_size) reallocate(newSize);
}

void fndma_CharArray::setLength(int newLength) {
    setLength(newLength, 0);
}

void fndma_CharArray::setLength(int newLength, char value) {
    FNDS_STDASSERT(0 <= newLength);
    if (newLength > d_length) {
        if (newLength > d_size) reallocate(calculateSufficientSize(newLength, d_size));
        // Bytes left over from an earlier shrink are overwritten too: going from length 5 to 2 and
        // back to 5 leaves value at indexes 2 to 4, not the old content.
        std::memset(d_array_p + d_length, value, static_cast<std::size_t>(newLength - d_length));
    }
    d_length = newLength;
}

// Moves the bytes in use to a block of exactly newSize; bytes past d_length are not carried over.
void fndma_CharArray::reallocate(int newSize) {
    FNDS_STDASSERT(1 <= newSize);
    FNDS_STDASSERT(d_length <= newSize);
    char* array = allocateBytes(d_allocator_p, newSize);
    std::memcpy(array, d_array_p, static_cast<std::size_t>(d_length));
    d_allocator_p->deallocate(d_array_p);
    d_array_p = array;
    d_size = newSize;
}

}  // namespace OstraneLP
