#pragma once

#include "kqoapi/groups/ctq/ctqma_blobbuffer.h"

namespace OstraneLP {

// Where a blob gets more buffers when its length grows.
class ctqma_BlobBufferFactory {
public:
    virtual ~ctqma_BlobBufferFactory();
    // Fills buffer with a new buffer and its size, which must be positive.
    virtual void allocate(ctqma_BlobBuffer* buffer) = 0;
};

}  // namespace OstraneLP
