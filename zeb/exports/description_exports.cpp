/*
 * Answers from constants what the adapter offers, what it is called and where its pages are; it
 * asks for no application identity, so ZEBSetAppInfo drops whatever it is given.
 */
#include "zeb/text/bounded_copy.h"
#include "zeb/zeb.h"

// What the adapter says about itself.
extern "C" {

uint32_t ZEBGetServices(void) {
    return ZEB_SERVICE_QUOTES | ZEB_SERVICE_BARS | ZEB_SERVICE_HISTORY_BARS;
}

void ZEBGetServiceName(char* buffer, int32_t length) {
    zeb::CopyBounded("Ostrane", buffer, length);
}

int32_t ZEBNeedsAppInfo(void) {
    return 0;
}

void ZEBSetAppInfo(const char*, int32_t, int32_t, int32_t, int32_t) {}

const char* ZEBGetHelpURL(void) {
    return "https://www.ostrane.example/software/index.html";
}

const char* ZEBGetSymbolURL(void) {
    return "https://www.ostrane.example/apps/data?pid=symsearch";
}

}  // extern "C"
