#pragma once

#include "kqoapi/groups/fnd/fndma_allocator.h"

namespace OstraneLP {

// A growable array of bytes whose capacity only grows, by doubling. Sources of
// insertions may lie inside the array itself.
class fndma_CharArray {
public:
    // Tells the capacity constructors from the length constructors.
    struct InitialCapacity {
        explicit InitialCapacity(int numElements) : d_i(numElements) {}
        int d_i;
    };

    // size (at least 1) doubled until it is at least minLength; minLength
    // itself when a further doubling would pass INT_MAX.
    static int calculateSufficientSize(int minLength, int size);
    // The capacity after one doubling of size, at most INT_MAX.
    static int nextCapacity(int size);

    // Null means the default allocator as it stands now.
    explicit fndma_CharArray(fndma_Allocator* basicAllocator = nullptr);
    // length bytes of 0 (or of value).
    explicit fndma_CharArray(int length, fndma_Allocator* basicAllocator = nullptr);
    fndma_CharArray(int length, char value, fndma_Allocator* basicAllocator = nullptr);
    // Empty, with room for numElements bytes (at least 1).
    explicit fndma_CharArray(const InitialCapacity& numElements,
                             fndma_Allocator* basicAllocator = nullptr);
    // As above; roundToPowerOfTwo takes the power of two reached from 1.
    fndma_CharArray(const InitialCapacity& numElements, bool roundToPowerOfTwo,
                    fndma_Allocator* basicAllocator = nullptr);
    fndma_CharArray(const char* srcArray, int numElements,
                    fndma_Allocator* basicAllocator = nullptr);
    fndma_CharArray(const fndma_CharArray& original, fndma_Allocator* basicAllocator = nullptr);
    ~fndma_CharArray();

    fndma_CharArray& operator=(const fndma_CharArray& rhs);

    void append(const fndma_CharArray& srcArray);
    void append(const fndma_CharArray& srcArray, int srcIndex, int numElements);
    void append(const char* srcArray, int srcIndex, int numElements);

    void insert(int dstIndex, char item);
    void insert(int dstIndex, const fndma_CharArray& srcArray);
    void insert(int dstIndex, const fndma_CharArray& srcArray, int srcIndex, int numElements);
    void insert(int dstIndex, const char* srcArray, int srcIndex, int numElements);

    void remove(int index);
    void remove(int index, int numElements);

    // Overwrites numElements bytes at dstIndex; the ranges may overlap.
    void replace(int dstIndex, const fndma_CharArray& srcArray, int srcIndex, int numElements);

    // Capacity exactly numElements if it is smaller.
    void reserveCapacity(int numElements);
    // Capacity doubled until it holds numElements.
    void reserveCapacityRaw(int numElements);

    // Growing fills with 0 (or value); shrinking keeps the capacity.
    void setLength(int newLength);
    void setLength(int newLength, char value);

    char& operator[](int index) { return d_array_p[index]; }
    const char& operator[](int index) const { return d_array_p[index]; }
    const char* data() const { return d_array_p; }
    int length() const { return d_length; }
    int capacity() const { return d_size; }

private:
    // Inserts numElements bytes from source, which may lie in this array.
    void insertBytes(int dstIndex, const char* source, int numElements);
    void reallocate(int newSize);

    char* d_array_p;
    int d_size;
    int d_length;
    fndma_Allocator* d_allocator_p;
};

}  // namespace OstraneLP
