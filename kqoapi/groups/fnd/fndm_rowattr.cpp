/*
 * Adapts the row operations of fndm_RowDef to the plain function pointers of an element
 * descriptor, so that code holding only a descriptor can unset, test, compare or print a whole row
 * block.
 */
#include "kqoapi/groups/fnd/fndm_rowattr.h"

#include "kqoapi/groups/fnd/fndm_elemtype.h"
#include "kqoapi/groups/fnd/fndm_rowdef.h"

namespace OstraneLP {
namespace {

void makeUnset(void* obj) {
    fndm_RowDef::makeAllUnset(obj);
}

bool isUnset(const void* obj) {
    // The row's own header supplies the column count, so obj must be a block whose header is
    // already stored.
    return !fndm_RowDef::isAnySet(obj, 0, fndm_RowDef::rowDef(obj)->length());
}

bool areEqual(const void* lhs, const void* rhs) {
    return fndm_RowDef::areEqual(lhs, rhs);
}

// A row printed as an element is a table's row: no type names.
std::ostream& print(const void* obj, std::ostream& stream, int level, int spacesPerLevel) {
    return fndm_RowDef::printRow(stream, obj, level, spacesPerLevel, false);
}

}  // namespace

// Size and alignment cover just the 8-byte header, not the data area, whose length differs by
// definition. The five null operations make fndm_RowDef::canHold false for this descriptor.
const fndm_ElemAttr fndm_RowAttr::ROW_ATTR = {fndm_ElemType::ROW,
                                              fndm_RowDef::ROW_HEADER_SIZE,
                                              fndm_RowDef::ROW_HEADER_SIZE,
                                              nullptr,
                                              nullptr,
                                              nullptr,
                                              nullptr,
                                              nullptr,
                                              &makeUnset,
                                              &isUnset,
                                              &areEqual,
                                              &print};

}  // namespace OstraneLP
