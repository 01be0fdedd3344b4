#include "zeb/zeb.h"

// This adapter offers no ticker window: creating one fails and the rest do nothing.
extern "C" {

uint32_t ZEBTWCreate(uintptr_t, uint32_t) {
    return 0;
}

void ZEBTWDestroy(uint32_t) {}

int32_t ZEBTWGetDefaultHeight(uint32_t) {
    return 0;
}

int32_t ZEBTWGetDefaultWidth(uint32_t) {
    return 0;
}

void ZEBTWResize(uint32_t, int32_t, int32_t, int32_t, int32_t) {}

void ZEBTWSetSymbol(uint32_t, const char*) {}

void ZEBTWShow(uint32_t, int32_t) {}

}  // extern "C"
