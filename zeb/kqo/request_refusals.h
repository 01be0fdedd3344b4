#pragma once

namespace zeb {

// Whether KQOAPI refused a request (a negative result) only for want of a connection to carry
// it: no context, no live peer, or a send the socket failed or could not take. The next
// connection may take the same request. Any other refusal is the request's own (its arguments,
// its size, the memory to build it) and would come again on every connection.
bool RefusedForWantOfConnection(int result);

}  // namespace zeb
