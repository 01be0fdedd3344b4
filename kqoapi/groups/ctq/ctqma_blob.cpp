/*
 * Keeps a sequence of buffers as one logical run of bytes, of which a leading part holds data.
 * Four counters describe it: the total size, the data length, the index of the buffer where the
 * data ends, and the summed sizes of the buffers before that one. Inserting, removing and setting
 * the length update these counters in step with the buffer list, and assertInvariants recomputes
 * them to verify it. Growing past the total size draws new buffers from the factory.
 */
#include "kqoapi/groups/ctq/ctqma_blob.h"

#include <algorithm>
#include <climits>
#include <stdexcept>

#include "kqoapi/groups/fnd/fnds_assert.h"

namespace OstraneLP {
namespace {

// Stands in when no factory is given, so the factory pointer is never null and setLength can call
// it without a test. Such a blob works normally until a length exceeds its total size.
class InvalidBlobBufferFactory : public ctqma_BlobBufferFactory {
public:
    void allocate(ctqma_BlobBuffer* buffer) override {
        // A string literal is never null, so its negation is false and the assertion always fails,
        // with the text as its message.
        FNDS_ASSERT(!"Invalid Blob Buffer Factory Used!");
        buffer->reset();
    }
};

ctqma_BlobBufferFactory* factoryOrInvalid(ctqma_BlobBufferFactory* factory) {
    static InvalidBlobBufferFactory invalid;
    return factory != nullptr ? factory : &invalid;
}

}  // namespace

ctqma_Blob::ctqma_Blob(fndma_Allocator* allocator) : ctqma_Blob(nullptr, allocator) {}

ctqma_Blob::ctqma_Blob(ctqma_BlobBufferFactory* factory, fndma_Allocator* allocator)
    : d_buffers(fndma_StlAllocator<ctqma_BlobBuffer>(allocator)),
      d_bufferFactory_p(factoryOrInvalid(factory)) {}

ctqma_Blob::ctqma_Blob(const ctqma_BlobBuffer* buffers, int numBuffers,
                       ctqma_BlobBufferFactory* factory, fndma_Allocator* allocator)
    : ctqma_Blob(factory, allocator) {
    FNDS_ASSERT(0 <= numBuffers);
    for (int i = 0; i < numBuffers; ++i) appendBuffer(buffers[i]);
}

// Copies the buffer list and the data position, but takes the factory from the argument, not from
// other.
ctqma_Blob::ctqma_Blob(const ctqma_Blob& other, ctqma_BlobBufferFactory* factory,
                       fndma_Allocator* allocator)
    : d_buffers(other.d_buffers.begin(), other.d_buffers.end(),
                fndma_StlAllocator<ctqma_BlobBuffer>(allocator)),
      d_totalSize(other.d_totalSize),
      d_dataLength(other.d_dataLength),
      d_dataIndex(other.d_dataIndex),
      d_preDataIndexLength(other.d_preDataIndexLength),
      d_bufferFactory_p(factoryOrInvalid(factory)) {}

// The copy gets no factory, even if other has one, so it cannot grow beyond the buffers it copied.
ctqma_Blob::ctqma_Blob(const ctqma_Blob& other, fndma_Allocator* allocator)
    : ctqma_Blob(other, nullptr, allocator) {}

ctqma_Blob::~ctqma_Blob() = default;

// The target keeps its own factory and allocator; only the buffers and counters come from rhs.
ctqma_Blob& ctqma_Blob::operator=(const ctqma_Blob& rhs) {
    d_buffers.assign(rhs.d_buffers.begin(), rhs.d_buffers.end());
    d_totalSize = rhs.d_totalSize;
    d_dataLength = rhs.d_dataLength;
    d_dataIndex = rhs.d_dataIndex;
    d_preDataIndexLength = rhs.d_preDataIndexLength;
    return *this;
}

// Takes a size of zero or more, which the callers check first. Subtracting from INT_MAX keeps the
// test itself from overflowing.
int ctqma_Blob::totalSizeWith(int size) const {
    // The sum of the buffer sizes is a signed 32-bit length; past that the
    // counters would wrap and data positions turn negative.
    if (size > INT_MAX - d_totalSize) throw std::length_error("ctqma_Blob: total size too large");
    return d_totalSize + size;
}

void ctqma_Blob::insertBuffer(int index, const ctqma_BlobBuffer& buffer) {
    FNDS_ASSERT(0 <= index && index <= numBuffers());
    FNDS_ASSERT(0 <= buffer.size());
    if (index < 0 || index > numBuffers() || buffer.size() < 0) return;
    // Computed before the list changes, so a length_error leaves the blob as it was.
    const int totalSize = totalSizeWith(buffer.size());
    d_buffers.insert(d_buffers.begin() + index, buffer);
    d_totalSize = totalSize;
    // With no data, or past the buffer where the data ends, the new buffer only adds capacity.
    // Otherwise its whole size becomes data: with buffers of 4 and 4 and length 6, inserting 5
    // bytes at index 1 gives length 11, data index 2 and 9 bytes before it.
    if (d_dataLength == 0 || index > d_dataIndex) return;
    d_dataLength += buffer.size();
    d_preDataIndexLength += buffer.size();
    ++d_dataIndex;
}

// Adds capacity at the end only; the data length and data index stay as they are.
void ctqma_Blob::appendBuffer(const ctqma_BlobBuffer& buffer) {
    FNDS_ASSERT(0 <= buffer.size());
    if (buffer.size() < 0) return;
    const int totalSize = totalSizeWith(buffer.size());
    d_buffers.push_back(buffer);
    d_totalSize = totalSize;
}

void ctqma_Blob::removeBuffer(int index) {
    FNDS_ASSERT(0 <= index && index < numBuffers());
    if (index < 0 || index >= numBuffers()) return;
    const int size = d_buffers[index].size();
    d_totalSize -= size;
    // For example, with three buffers of 4 and length 10, removing the last leaves length 8, data
    // index 1 and 4 bytes before it.
    if (index == d_dataIndex) {
        // The data now ends where the buffer before it ends.
        d_dataLength = d_preDataIndexLength;
        if (index > 0) {
            --d_dataIndex;
            d_preDataIndexLength -= d_buffers[d_dataIndex].size();
        }
    } else if (index < d_dataIndex) {
        d_dataLength -= size;
        d_preDataIndexLength -= size;
        --d_dataIndex;
    }
    // Erased last, because the steps above still index the list by its old positions.
    d_buffers.erase(d_buffers.begin() + index);
}

void ctqma_Blob::removeAll() {
    d_buffers.clear();
    d_totalSize = 0;
    d_dataLength = 0;
    d_dataIndex = 0;
    d_preDataIndexLength = 0;
}

void ctqma_Blob::setLength(int length) {
    FNDS_ASSERT(length >= 0);
    // A blob of total size 0 may have no buffers at all, and the lookup of the current buffer
    // below needs one.
    if (length < 0 || (d_totalSize == 0 && length == 0)) return;
    while (length > d_totalSize) {
        ctqma_BlobBuffer buffer;
        d_bufferFactory_p->allocate(&buffer);
        // An empty buffer from the factory would make this loop endless.
        FNDS_ASSERT(0 < buffer.size());
        if (buffer.size() <= 0) return;
        appendBuffer(buffer);
    }
    const int current = d_buffers[d_dataIndex].size();
    // The new end stays within the current buffer, both edges included, so the data index need not
    // move.
    if (d_preDataIndexLength <= length && length <= d_preDataIndexLength + current) {
        d_dataLength = length;
        return;
    }
    if (length > d_dataLength) {
        // Growing first fills the current buffer, then walks forward. With three buffers of 4,
        // going from length 3 to 10 sets 4, then 8, then 10, ending at index 2 with 8 bytes before
        // it.
        d_dataLength = d_preDataIndexLength + current;
        FNDS_ASSERT(d_dataLength < length);
        int remaining = length - d_dataLength;
        do {
            d_preDataIndexLength += d_buffers[d_dataIndex].size();
            ++d_dataIndex;
            const int size = d_buffers[d_dataIndex].size();
            d_dataLength += std::min(remaining, size);
            remaining -= size;
        } while (remaining > 0);
        return;
    }
    FNDS_ASSERT(d_preDataIndexLength >= length);
    // Shrinking drops the current buffer's data, then walks back. With the same buffers, going
    // from 10 to 3 starts at 8 with 5 left to remove, then gives 4 and finally 3 at index 0.
    int remaining = d_preDataIndexLength - length;
    d_dataLength = d_preDataIndexLength;
    do {
        --d_dataIndex;
        const int size = d_buffers[d_dataIndex].size();
        d_preDataIndexLength -= size;
        d_dataLength -= std::min(remaining, size);
        remaining -= size;
    } while (remaining > 0);
}

// Returns 0 when the counters agree with the buffers, otherwise a code from 1 to 5 naming the
// first check that failed. The sums are long long so that they cannot wrap while being compared.
int ctqma_Blob::assertInvariants() const {
    long long sum = 0;
    long long before = 0;
    for (int i = 0; i < numBuffers(); ++i) {
        if (i == d_dataIndex) before = sum;
        sum += d_buffers[i].size();
    }
    if (sum != d_totalSize) return 1;
    if (d_buffers.empty()) {
        return d_dataLength == 0 && d_dataIndex == 0 && d_preDataIndexLength == 0 ? 0 : 2;
    }
    if (d_dataIndex < 0 || d_dataIndex >= numBuffers()) return 3;
    if (before != d_preDataIndexLength) return 4;
    if (d_dataLength == 0) return 0;
    const int end = d_preDataIndexLength + d_buffers[d_dataIndex].size();
    // Both edges are valid: a length on a buffer boundary may belong to the end of one buffer or
    // the start of the next, depending on how it was reached.
    return d_preDataIndexLength <= d_dataLength && d_dataLength <= end ? 0 : 5;
}

// The data index counts too, so equal buffers and lengths still differ if a boundary was reached
// from opposite sides. Factories are not compared.
bool operator==(const ctqma_Blob& lhs, const ctqma_Blob& rhs) {
    if (lhs.numBuffers() != rhs.numBuffers() || lhs.totalSize() != rhs.totalSize() ||
        lhs.length() != rhs.length() || lhs.dataIndex() != rhs.dataIndex() ||
        lhs.preDataIndexLength() != rhs.preDataIndexLength()) {
        return false;
    }
    for (int i = 0; i < lhs.numBuffers(); ++i) {
        if (!(lhs.buffer(i) == rhs.buffer(i))) return false;
    }
    return true;
}

}  // namespace OstraneLP
