#pragma once

namespace kqoapi {

// The communication service's port from the services database entry "OstraneComm" for
// "tcp"; 0 when there is none.
int LookUpCommServicePort();

// Tests stand in for the services database; null restores it.
using ServicePortLookup = int (*)();
void SetServicePortLookup(ServicePortLookup lookup);

}  // namespace kqoapi
