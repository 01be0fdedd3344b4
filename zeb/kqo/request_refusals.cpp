#include "zeb/kqo/request_refusals.h"

#include <algorithm>
#include <array>

#include "zeb/kqo/kqo_imports.h"

namespace zeb {
namespace {

// KQOAPI's results of a request that met no connection, or one that failed under it: no live
// peer (-1905 from the send path, -1999 from the request's own look), a peer without a socket
// (-1942), a send that timed out (-1938), overflowed the peer's queue (-1939) or failed on the
// socket (-1983, -1986).
constexpr std::array<int, 8> kConnectionRefusals = {kNoContext, -1905, -1938, -1939,
                                                    -1942,      -1983, -1986, -1999};

}  // namespace

bool RefusedForWantOfConnection(int result) {
    return std::find(kConnectionRefusals.begin(), kConnectionRefusals.end(), result) !=
           kConnectionRefusals.end();
}

}  // namespace zeb
