#pragma once

#include <vector>

#include "kqoapi/groups/ctq/ctqma_blobbuffer.h"
#include "kqoapi/groups/ctq/ctqma_blobbufferfactory.h"
#include "kqoapi/groups/fnd/fndma_allocator.h"
#include "kqoapi/groups/fnd/fndma_stlallocator.h"

namespace OstraneLP {

// A message held in an ordered list of shared buffers. Its length counts the
// data bytes from the start of the first buffer; the data ends in the buffer
// at dataIndex. Copies share the buffers' bytes, not copy them.
class ctqma_Blob {
public:
    // Without a factory (null) the blob cannot grow past its buffers.
    explicit ctqma_Blob(fndma_Allocator* allocator = nullptr);
    explicit ctqma_Blob(ctqma_BlobBufferFactory* factory, fndma_Allocator* allocator = nullptr);
    // The buffers in order, holding no data yet.
    ctqma_Blob(const ctqma_BlobBuffer* buffers, int numBuffers, ctqma_BlobBufferFactory* factory,
               fndma_Allocator* allocator = nullptr);
    ctqma_Blob(const ctqma_Blob& other, ctqma_BlobBufferFactory* factory,
               fndma_Allocator* allocator = nullptr);
    // The copy has no factory: the original's may not outlive it.
    ctqma_Blob(const ctqma_Blob& other, fndma_Allocator* allocator = nullptr);
    ~ctqma_Blob();

    // Shares the other blob's buffers and data; keeps this blob's factory.
    ctqma_Blob& operator=(const ctqma_Blob& rhs);

    // A buffer inserted at or before the data's end counts as data.
    void insertBuffer(int index, const ctqma_BlobBuffer& buffer);
    void appendBuffer(const ctqma_BlobBuffer& buffer);
    // Data in a removed buffer leaves the blob.
    void removeBuffer(int index);
    void removeAll();
    // Grows with buffers from the factory; shrinking keeps every buffer.
    void setLength(int length);

    const ctqma_BlobBuffer& buffer(int index) const { return d_buffers[index]; }
    int numBuffers() const { return static_cast<int>(d_buffers.size()); }
    int totalSize() const { return d_totalSize; }
    int length() const { return d_dataLength; }
    int dataIndex() const { return d_dataIndex; }
    int preDataIndexLength() const { return d_preDataIndexLength; }
    ctqma_BlobBufferFactory* factory() const { return d_bufferFactory_p; }

    // 0 when the counters agree with the buffers, else the number of the first
    // broken rule.
    int assertInvariants() const;

private:
    int totalSizeWith(int size) const;

    std::vector<ctqma_BlobBuffer, fndma_StlAllocator<ctqma_BlobBuffer>> d_buffers;
    int d_totalSize = 0;
    int d_dataLength = 0;
    int d_dataIndex = 0;
    int d_preDataIndexLength = 0;
    ctqma_BlobBufferFactory* d_bufferFactory_p;
};

bool operator==(const ctqma_Blob& lhs, const ctqma_Blob& rhs);
inline bool operator!=(const ctqma_Blob& lhs, const ctqma_Blob& rhs) {
    return !(lhs == rhs);
}

}  // namespace OstraneLP
