/*
 * Forwards each call to the ZEB feed library, turning its integer results into bool and its C
 * strings into std::string.
 */
#include "plotmere/feed/adapter.h"

#include "zeb/zeb.h"

namespace feed {

namespace {

constexpr int32_t kServiceNameMax = 255;

// A null text becomes an empty string, since std::string cannot be built from null.
std::string TextOf(const char* text) {
    return text != nullptr ? text : "";
}

}  // namespace

void SetStatusCallback(StatusCallback callback, uint32_t user) {
    ZEBSetStatusCallback(callback, user);
}

bool Connect() {
    return ZEBConnect() != 0;
}

void Disconnect() {
    ZEBDisconnect();
}

uint32_t Services() {
    return ZEBGetServices();
}

std::string ServiceName() {
    // The adapter leaves the text unterminated when it fills the buffer.
    char name[kServiceNameMax + 1] = {};
    // The limit is one less than the zeroed array, so name[255] stays 0 and ends even a full name.
    ZEBGetServiceName(name, kServiceNameMax);
    return name;
}

bool NeedsAppInfo() {
    return ZEBNeedsAppInfo() != 0;
}

void SetAppInfo(const std::string& name, int32_t major, int32_t minor, int32_t build,
                int32_t other) {
    ZEBSetAppInfo(name.c_str(), major, minor, build, other);
}

std::string HelpUrl() {
    return TextOf(ZEBGetHelpURL());
}

std::string SymbolUrl() {
    return TextOf(ZEBGetSymbolURL());
}

}  // namespace feed
