#pragma once

#include <ostream>
#include <string_view>

#include "kqoapi/groups/fnd/fndm_aggregateimp.h"
#include "kqoapi/groups/fnd/fndm_elemref.h"

namespace OstraneLP {

// A list: an aggregate with exactly one row, whose definition describes only
// that row. Element operations are the row operations on that row; indexes
// and types the assertion handler lets pass are refused with nothing changed,
// and a failed allocation leaves the list as it was.
class fndm_ListImp : public fndm_AggregateImp {
public:
    explicit fndm_ListImp(int mode = DIRECT, fndma_Allocator* allocator = nullptr);
    fndm_ListImp(int mode, int initialMemory, fndma_Allocator* allocator);
    // A copy of other's values, laid out by alignment, in the given mode.
    fndm_ListImp(const fndm_ListImp& other, int mode = DIRECT,
                 fndma_Allocator* allocator = nullptr);
    // A copy of the values of the row block srcRow.
    fndm_ListImp(const void* srcRow, int mode, fndma_Allocator* allocator = nullptr);
    ~fndm_ListImp();

    // Keeps this list's mode and original allocator; other may be an element
    // of this list.
    fndm_ListImp& operator=(const fndm_ListImp& other);

    int length() const;
    void* row() const { return d_row; }
    fndm_ElemRef elemRef(int index) const;

    // Each insertion returns the new element's address, or null when refused.
    void* insertString(int index, std::string_view text);
    // A copy of the row block srcRow (which may be this list's own row) as a
    // LIST element, built on this list's internal allocator.
    void* insertList(int index, const void* srcRow);
    // An unset element of type (0..31).
    void* insertElement(int index, int type);
    // A copy of the value of type at srcValue, which may lie in this list.
    void* insertElementCopy(int index, const void* srcValue, int type);
    // Copies of count values of srcRow from srcIndex; returns the number
    // inserted.
    int insertElements(int dstIndex, const void* srcRow, int srcIndex, int count);

    void removeElement(int index);
    void removeElements(int startIndex, int count);
    // The definition becomes empty too.
    void removeAllElements();
    void replaceElements(int dstIndex, const void* srcRow, int srcIndex, int count);
    void makeUnset(int startIndex, int count);
    void makeAllUnset();
    bool isAnySet(int startIndex, int count) const;
    bool isAnyUnset(int startIndex, int count) const;
    // Same types and equal values.
    bool isEqual(const fndm_ListImp& other) const;

    // The row print with type names.
    std::ostream& print(std::ostream& stream, int level, int spacesPerLevel) const;

private:
    friend struct fndm_ListAttr;

    void swapList(fndm_ListImp& other);
    // Finishes an insertion of a value built outside the row: moves it into
    // new raw storage at index, or destroys it when the row refuses.
    void* moveIn(int index, void* value, const fndm_ElemAttr* attr);

    void* d_row;
};

}  // namespace OstraneLP
