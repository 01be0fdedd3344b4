/*
 * Computes where each column of a row lies and keeps the list of columns with their offsets. Type
 * indexes or another definition's columns are first turned into checked descriptors, which are
 * then placed one after another at the aligned end of the data area. Added columns leave existing
 * offsets alone, so values already in a row stay where they are; the layout by alignment reassigns
 * all offsets and suits only a definition with no values placed yet. The data end and the block
 * size are separate: adding entries moves the end, while the constructors set the block size from
 * it.
 */
#include "kqoapi/groups/fnd/fndm_rowdef.h"

#include <algorithm>
#include <array>
#include <cstdlib>

#include "kqoapi/groups/fnd/fndm_elemtype.h"
#include "kqoapi/groups/fnd/fndma_default.h"
#include "kqoapi/groups/fnd/fndma_growthutil.h"
#include "kqoapi/groups/fnd/fndma_sizearith.h"
#include "kqoapi/groups/fnd/fnds_assert.h"
#include "kqoapi/groups/fnd/fndu_print.h"

namespace OstraneLP {

static_assert(alignof(void*) <= fndm_RowDef::ROW_HEADER_SIZE &&
                  sizeof(void*) <= fndm_RowDef::ROW_HEADER_SIZE,
              "the row header holds the definition pointer");

namespace {

// alignUp masks with alignment - 1, which works only for powers of two, and the compact layout
// visits just these four classes. A column with another alignment would never get its offset
// there.
bool isLayoutAlignment(int alignment) {
    return alignment == 1 || alignment == 2 || alignment == 4 || alignment == 8;
}

}  // namespace

// Just the arena bit is kept, so flags of 3 become 2. With no columns the block size is 8, the
// header alone.
fndm_RowDef::fndm_RowDef(int flags, fndma_Allocator* allocator)
    : d_offsetMap(fndma_Default::allocator(allocator)),
      d_flags(flags & ARENA_FLAG),
      d_allocator_p(fndma_Default::allocator(allocator)),
      d_rowBlockSize(blockSizeFor(0)) {}

fndm_RowDef::fndm_RowDef(const int* typeIndexes, int count, DescriptorTable descriptorTable,
                         int flags, fndma_Allocator* allocator)
    : fndm_RowDef(flags, allocator) {
    resetEntries(typeIndexes, count, descriptorTable);
    d_rowBlockSize = blockSizeFor(d_totalSize);
}

fndm_RowDef::fndm_RowDef(const fndm_RowDef& other, int flags, fndma_Allocator* allocator)
    : fndm_RowDef(flags, allocator) {
    reserveEntries(other.length());
    d_offsetMap.assign(other.d_offsetMap.begin(), other.d_offsetMap.end());
    layoutByAlignment();
    d_rowBlockSize = blockSizeFor(d_totalSize);
}

fndm_RowDef::fndm_RowDef(const fndm_RowDef& other, int start, int count, int flags,
                         fndma_Allocator* allocator)
    : fndm_RowDef(flags, allocator) {
    FNDS_ASSERT(other.isRange(start, count));
    // On a bad range the delegated constructor has already finished, so the result is a valid
    // definition without columns.
    if (!other.isRange(start, count)) return;
    reserveEntries(count);
    d_offsetMap.assign(other.d_offsetMap.begin() + start,
                       other.d_offsetMap.begin() + start + count);
    // The offsets are other's, so its end is kept too, even when the chosen columns stop short of
    // it.
    d_totalSize = other.d_totalSize;
    d_rowBlockSize = blockSizeFor(d_totalSize);
}

int fndm_RowDef::alignUp(int offset, int alignment) {
    // With alignment 4, offset 5 gives 8 and offset 8 stays 8. The sum is checked, so an offset
    // near INT_MAX cannot wrap.
    return fndma_SizeArith::add(offset, alignment - 1) & ~(alignment - 1);
}

int fndm_RowDef::blockSizeFor(int end) {
    // The 8 bytes of header and the rounding are added in one checked step: an end of 5 gives 5 +
    // 15 = 20, cut down to 16.
    return fndma_SizeArith::add(end, ROW_HEADER_SIZE + 7) & ~7;
}

bool fndm_RowDef::isRange(int start, int count) const {
    // Subtracting count, already known not to be negative, avoids the overflow that start + count
    // could cause.
    return start >= 0 && count >= 0 && start <= length() - count;
}

void fndm_RowDef::reserveEntries(int newLength) {
    fndma_GrowthUtil::reserve(d_offsetMap, newLength);
}

fndm_RowDef::Entry fndm_RowDef::placeAtEnd(const fndm_ElemAttr* attr) {
    const Entry entry = {attr, alignUp(d_totalSize, attr->d_alignment)};
    d_totalSize = fndma_SizeArith::add(entry.d_offset, attr->d_size);
    return entry;
}

void fndm_RowDef::insertReservedEntry(int position, const Entry& entry) {
    // The room must have been reserved beforehand, so that the insertion does not reallocate and
    // cannot fail halfway through a change.
    FNDS_ASSERT(d_offsetMap.size() < d_offsetMap.capacity());
    d_offsetMap.insert(d_offsetMap.begin() + position, entry);
}

// A dry run of the placement that changes nothing; its checked sums reveal an overflow before the
// map is touched.
int fndm_RowDef::endAfterPlacing(int end, const std::vector<const fndm_ElemAttr*>& descriptors) {
    for (const fndm_ElemAttr* attr : descriptors) {
        end = fndma_SizeArith::add(alignUp(end, attr->d_alignment), attr->d_size);
    }
    return end;
}

std::vector<const fndm_ElemAttr*> fndm_RowDef::descriptorsOf(
    const int* typeIndexes, int count, DescriptorTable descriptorTable) const {
    FNDS_ASSERT(count >= 0);
    FNDS_ASSERT(count == 0 || (typeIndexes && descriptorTable));
    std::vector<const fndm_ElemAttr*> descriptors;
    if (count <= 0 || typeIndexes == nullptr || descriptorTable == nullptr) return descriptors;
    descriptors.reserve(static_cast<std::size_t>(count));
    for (int i = 0; i < count; ++i) {
        // A type outside the table would read past it.
        const int type = typeIndexes[i];
        FNDS_ASSERT(fndm_ElemType::isValid(type));
        // One bad type refuses the whole list, not just itself, so callers get either all the
        // columns or none.
        if (!fndm_ElemType::isValid(type)) return {};
        const fndm_ElemAttr* attr = descriptorTable[type];
        FNDS_ASSERT(attr && isLayoutAlignment(attr->d_alignment) && attr->d_size >= 0);
        if (attr == nullptr || !isLayoutAlignment(attr->d_alignment) || attr->d_size < 0) {
            return {};
        }
        descriptors.push_back(attr);
    }
    return descriptors;
}

std::vector<const fndm_ElemAttr*> fndm_RowDef::descriptorsOf(const fndm_RowDef& other,
                                                             int otherPosition, int count) const {
    FNDS_ASSERT(count >= 0 && otherPosition >= 0 && otherPosition <= other.length() - count);
    std::vector<const fndm_ElemAttr*> descriptors;
    if (count <= 0 || otherPosition < 0 || otherPosition > other.length() - count) {
        return descriptors;
    }
    descriptors.reserve(static_cast<std::size_t>(count));
    for (int i = 0; i < count; ++i)
        descriptors.push_back(other.d_offsetMap[otherPosition + i].d_elemAttr);
    return descriptors;
}

int fndm_RowDef::insertPlaced(int position, const std::vector<const fndm_ElemAttr*>& descriptors) {
    FNDS_ASSERT(position >= 0 && position <= length());
    if (position < 0 || position > length()) return 0;
    // With data ending at 5, a 4-byte column of alignment 4 gets offset 8 and the end becomes 12,
    // even when it is inserted at position 0.
    const int newEnd = endAfterPlacing(d_totalSize, descriptors);  // throws before any change
    std::vector<Entry> placed;
    placed.reserve(descriptors.size());
    int end = d_totalSize;
    for (const fndm_ElemAttr* attr : descriptors) {
        const int offset = alignUp(end, attr->d_alignment);
        placed.push_back({attr, offset});
        // A plain addition is enough, as endAfterPlacing has just made the same sums with checks.
        end = offset + attr->d_size;
    }
    // Reserving comes before the insertion and the new end, so a failed allocation leaves columns
    // and end as they were.
    reserveEntries(fndma_SizeArith::add(length(), static_cast<int>(placed.size())));
    d_offsetMap.insert(d_offsetMap.begin() + position, placed.begin(), placed.end());
    d_totalSize = newEnd;
    return static_cast<int>(placed.size());
}

int fndm_RowDef::appendEntries(const int* typeIndexes, int count, DescriptorTable descriptorTable) {
    return insertPlaced(length(), descriptorsOf(typeIndexes, count, descriptorTable));
}

int fndm_RowDef::insertEntries(int position, const int* typeIndexes, int count,
                               DescriptorTable descriptorTable) {
    return insertPlaced(position, descriptorsOf(typeIndexes, count, descriptorTable));
}

int fndm_RowDef::insertEntriesFrom(int position, const fndm_RowDef& other, int otherPosition,
                                   int count) {
    return insertPlaced(position, descriptorsOf(other, otherPosition, count));
}

void fndm_RowDef::resetEntries(const int* typeIndexes, int count, DescriptorTable descriptorTable) {
    // A refused list comes back empty, and the definition then ends up with no columns.
    const std::vector<const fndm_ElemAttr*> descriptors =
        descriptorsOf(typeIndexes, count, descriptorTable);
    endAfterPlacing(0, descriptors);  // a layout that cannot fit leaves the map as it was
    d_offsetMap.clear();
    d_totalSize = 0;
    insertPlaced(0, descriptors);
    layoutByAlignment();
}

// Take columns of 1, 4, 8 and 4 bytes, each aligned to its size. Column 2 goes to 0, column 3 to
// 8, column 1 to 12 and column 0 to 16, ending at 17; placed in their own order they would end at
// 20.
void fndm_RowDef::layoutByAlignment() {
    // Classes 8, 4, 2, 1; within one class the highest column goes first, as
    // the stored layouts of the library have it.
    constexpr std::array<int, 4> kAlignments = {8, 4, 2, 1};
    int end = 0;
    for (const int alignment : kAlignments) {
        bool first = true;
        for (int j = length() - 1; j >= 0; --j) {
            Entry& entry = d_offsetMap[j];
            if (entry.d_elemAttr->d_alignment != alignment) continue;
            // Only the first column of a class is aligned up. The next ones stay aligned as long
            // as the sizes in a class are multiples of its alignment.
            if (first) end = alignUp(end, alignment);
            first = false;
            entry.d_offset = end;
            end = fndma_SizeArith::add(end, entry.d_elemAttr->d_size);
        }
    }
    d_totalSize = end;
}

// Tells the end that appending would give without changing the definition, in the form
// ensureBlockSize takes as newEnd.
int fndm_RowDef::sizeAfterAppending(const int* typeIndexes, int count,
                                    DescriptorTable descriptorTable) const {
    return endAfterPlacing(d_totalSize, descriptorsOf(typeIndexes, count, descriptorTable));
}

int fndm_RowDef::sizeAfterAppendingFrom(const fndm_RowDef& other, int otherPosition,
                                        int count) const {
    return endAfterPlacing(d_totalSize, descriptorsOf(other, otherPosition, count));
}

void fndm_RowDef::recomputeEnd() {
    // The furthest end of any entry: a zero-size entry may share the greatest
    // offset with one that has a size.
    int end = 0;
    // With 8 bytes at offset 0 and 4 bytes at 8 the end is 12; without the second entry it drops
    // to 8. A hole before the last column still counts.
    for (const Entry& entry : d_offsetMap) {
        end = std::max(end, entry.d_offset + entry.d_elemAttr->d_size);
    }
    d_totalSize = end;
}

bool fndm_RowDef::haveSameTypes(const fndm_RowDef& other) const {
    if (length() != other.length()) return false;
    for (int i = 0; i < length(); ++i) {
        // Offsets are ignored, so a compact definition matches one whose columns were added
        // piecemeal.
        if (d_offsetMap[i].d_elemAttr->d_elemEnum != other.d_offsetMap[i].d_elemAttr->d_elemEnum) {
            return false;
        }
    }
    return true;
}

std::ostream& fndm_RowDef::print(std::ostream& stream, int level, int spacesPerLevel) const {
    fndu_Print::indent(stream, level, spacesPerLevel);
    stream << "{\n";
    // The sign of level reaches only the first indent; the lines after it use the magnitude.
    level = std::abs(level);
    for (const Entry& entry : d_offsetMap) {
        fndu_Print::indent(stream, level + 1, spacesPerLevel);
        stream << fndm_ElemType::name(entry.d_elemAttr->d_elemEnum) << ' ' << entry.d_offset
               << '\n';
    }
    fndu_Print::indent(stream, level, spacesPerLevel);
    return stream << "}\n";
}

const fndm_RowDef::Entry& fndm_RowDef::columnEntry(int i) const {
    FNDS_ASSERT(i >= 0 && i < length());
    return d_offsetMap[static_cast<std::size_t>(i)];
}

// The result holds an address inside the block, so it must be fetched again after anything that
// replaces the block, such as ensureBlockSize or compactRow.
fndm_ElemRef fndm_RowDef::elemRef(void* row, int i) const {
    const Entry& entry = columnEntry(i);
    return {static_cast<char*>(row) + ROW_HEADER_SIZE + entry.d_offset, entry.d_elemAttr};
}

}  // namespace OstraneLP
