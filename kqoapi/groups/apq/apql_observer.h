#pragma once

#include "kqoapi/groups/apq/apql_context.h"
#include "kqoapi/groups/apq/apql_record.h"
#include "kqoapi/groups/ctq/ctqma_sharedptr.h"

namespace OstraneLP {

// Where published log records go. publish may be called from several threads
// at once; an observer that keeps a handle keeps the record out of the pool
// until it lets go.
class apql_Observer {
public:
    virtual ~apql_Observer();
    virtual void publish(const ctqma_SharedPtr<apql_Record>& record,
                         const apql_Context& context) = 0;
};

}  // namespace OstraneLP
