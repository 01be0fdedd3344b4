#pragma once

#include <ostream>
#include <vector>

#include "kqoapi/groups/fnd/fndm_elemattr.h"
#include "kqoapi/groups/fnd/fndm_elemref.h"
#include "kqoapi/groups/fnd/fndma_stlallocator.h"

namespace OstraneLP {

// The shape of a row: one entry a column (its descriptor and its byte offset
// in the row's data area) and the end of that area. This part is the layout
// arithmetic; offsets follow the descriptors' sizes and alignments on this
// platform. Every end is computed in checked 32-bit arithmetic: a layout that
// would not fit throws bad_alloc before anything changes.
class fndm_RowDef {
public:
    struct Entry {
        const fndm_ElemAttr* d_elemAttr;
        int d_offset;
    };
    using DescriptorTable = const fndm_ElemAttr* const*;

    // A row block starts with the pointer to its definition; element data
    // follow at this offset, aligned for every element type.
    static constexpr int ROW_HEADER_SIZE = 8;

    explicit fndm_RowDef(int flags = 0, fndma_Allocator* allocator = nullptr);

    // Places one entry per type, descriptorTable[typeIndexes[i]], at the end
    // of the data area; returns count.
    int appendEntries(const int* typeIndexes, int count, DescriptorTable descriptorTable);
    // The new entries take positions position.. in the map, but their data
    // are placed at the end of the data area whatever their position.
    int insertEntries(int position, const int* typeIndexes, int count,
                      DescriptorTable descriptorTable);
    int insertEntriesFrom(int position, const fndm_RowDef& other, int otherPosition, int count);
    void resetEntries(const int* typeIndexes, int count, DescriptorTable descriptorTable);
    // The compact layout: greater alignments first, within one alignment the
    // highest column first.
    void layoutByAlignment();

    int sizeAfterAppending(const int* typeIndexes, int count,
                           DescriptorTable descriptorTable) const;
    int sizeAfterAppendingFrom(const fndm_RowDef& other, int otherPosition, int count) const;
    void recomputeEnd();

    bool haveSameTypes(const fndm_RowDef& other) const;
    std::ostream& print(std::ostream& stream, int level, int spacesPerLevel) const;

    // Column i of the row block row.
    fndm_ElemRef elemRef(void* row, int i) const;
    const Entry& columnEntry(int i) const;
    const Entry* entryAddress(int i) const { return &columnEntry(i); }
    int length() const { return static_cast<int>(d_offsetMap.size()); }
    int numEntries() const { return length(); }
    int totalSize() const { return d_totalSize; }
    int flags() const { return d_flags; }
    fndma_Allocator* allocator() const { return d_allocator_p; }

    // offset rounded up to alignment (1, 2, 4 or 8).
    static int alignUp(int offset, int alignment);

private:
    // The descriptors of the new entries, checked.
    std::vector<const fndm_ElemAttr*> descriptorsOf(const int* typeIndexes, int count,
                                                    DescriptorTable descriptorTable) const;
    std::vector<const fndm_ElemAttr*> descriptorsOf(const fndm_RowDef& other, int otherPosition,
                                                    int count) const;
    int insertPlaced(int position, const std::vector<const fndm_ElemAttr*>& descriptors);
    static int endAfterPlacing(int end, const std::vector<const fndm_ElemAttr*>& descriptors);

    std::vector<Entry, fndma_StlAllocator<Entry>> d_offsetMap;
    int d_totalSize = 0;
    int d_flags;
    fndma_Allocator* d_allocator_p;
};

}  // namespace OstraneLP
