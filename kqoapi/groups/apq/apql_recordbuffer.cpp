/*
 * Defines the record buffer interface's virtual destructor out of line.
 */
#include "kqoapi/groups/apq/apql_recordbuffer.h"

namespace OstraneLP {

apql_RecordBuffer::~apql_RecordBuffer() = default;

}  // namespace OstraneLP
