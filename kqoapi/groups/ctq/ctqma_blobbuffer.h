#pragma once

#include <ostream>

#include "kqoapi/groups/ctq/ctqma_sharedptr.h"

namespace OstraneLP {

// One shared piece of a blob: counted bytes and how many there are.
class ctqma_BlobBuffer {
public:
    ctqma_BlobBuffer() = default;
    ctqma_BlobBuffer(ctqma_SharedPtr<char> buffer, int size);

    void reset(ctqma_SharedPtr<char> buffer, int size);
    void reset() { reset(ctqma_SharedPtr<char>(), 0); }

    char* data() const { return d_buffer.ptr(); }
    int size() const { return d_size; }
    const ctqma_SharedPtr<char>& buffer() const { return d_buffer; }

    // The bytes as a hex dump; flushes the stream.
    std::ostream& print(std::ostream& stream, int level, int spacesPerLevel) const;

private:
    ctqma_SharedPtr<char> d_buffer;
    int d_size = 0;
};

// Same bytes and same size; who shares them does not matter.
inline bool operator==(const ctqma_BlobBuffer& lhs, const ctqma_BlobBuffer& rhs) {
    return lhs.data() == rhs.data() && lhs.size() == rhs.size();
}

inline std::ostream& operator<<(std::ostream& stream, const ctqma_BlobBuffer& buffer) {
    return buffer.print(stream, 0, -1);
}

}  // namespace OstraneLP
