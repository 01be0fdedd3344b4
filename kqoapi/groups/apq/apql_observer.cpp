/*
 * Defines the observer interface's virtual destructor out of line, in one place.
 */
#include "kqoapi/groups/apq/apql_observer.h"

namespace OstraneLP {

apql_Observer::~apql_Observer() = default;

}  // namespace OstraneLP
