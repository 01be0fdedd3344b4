/*
 * Builds a record whose fields draw their memory through its own counting allocator.
 */
#include "kqoapi/groups/apq/apql_record.h"

namespace OstraneLP {

apql_Record::apql_Record(fndma_Allocator* allocator)
    : d_allocator(allocator),
      d_fixedFields(&d_allocator),
      d_userFields(fndm_AggregateImp::DIRECT, &d_allocator) {}

}  // namespace OstraneLP
