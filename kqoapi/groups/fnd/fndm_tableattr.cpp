/*
 * Builds the TABLE descriptor from the shared aggregate operations and two table functions: one
 * empties a value, the other recognises that state, which means no columns as well as no rows.
 */
#include "kqoapi/groups/fnd/fndm_tableattr.h"

#include "kqoapi/groups/fnd/fndm_aggregateops.h"
#include "kqoapi/groups/fnd/fndm_elemtype.h"
#include "kqoapi/groups/fnd/fndm_tableimp.h"

namespace OstraneLP {
namespace {

void removeAll(fndm_TableImp& table) {
    table.removeAll();
}

bool hasNoRowsNorColumns(const fndm_TableImp& table) {
    return table.numRows() == 0 && table.numColumns() == 0;
}

}  // namespace

const fndm_ElemAttr fndm_TableAttr::TABLE_ATTR =
    fndm_AggregateOps<fndm_TableImp, &removeAll, &hasNoRowsNorColumns>::descriptor(
        fndm_ElemType::TABLE);

}  // namespace OstraneLP
