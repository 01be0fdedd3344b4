/*
 * Passes the program's status callback, connect and disconnect calls straight on to the adapter
 * that TheAdapter returns.
 */
#include "zeb/adapter/zeb_adapter.h"
#include "zeb/zeb.h"

extern "C" {

void ZEBSetStatusCallback(ZEBStatusCallback callback, uint32_t user) {
    zeb::TheAdapter().SetStatusCallback(callback, user);
}

int32_t ZEBConnect(void) {
    return zeb::TheAdapter().Connect();
}

void ZEBDisconnect(void) {
    zeb::TheAdapter().Disconnect();
}

}  // extern "C"
