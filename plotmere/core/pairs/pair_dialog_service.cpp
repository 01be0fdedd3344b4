#include "plotmere/core/pairs/pair_dialog_service.h"

namespace {

CPairDialogService* g_service = nullptr;

}  // namespace

void SetPairDialogService(CPairDialogService* service) {
    g_service = service;
}

CPairDialogService& GetPairDialogService() {
    // The base class serves as the default, built on the first call; its methods already return
    // cancel.
    static CPairDialogService cancelling;
    return g_service != nullptr ? *g_service : cancelling;
}
