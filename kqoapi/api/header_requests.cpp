/*
 * Requests headers for one to ten securities. kqo_getheader and the typed calls meet in
 * SendHeaderRequest, where the service code, the optional key types and the word order vary;
 * kqo_getheaderx writes its own body because two extra words come before the count. Arguments are
 * checked before BeginRequest, and the result of SendExportRequest goes back to the caller.
 */
#include "kqoapi/api/request_exports.h"
#include "kqoapi/monitor/monitor.h"
#include "kqoapi/request/export_request.h"
#include "kqoapi/request/request_send.h"

using kqoapi::bMonitor;
using kqoapi::RequestBody;

namespace {

constexpr int kMaxSecurities = 10;
constexpr int kBadHeaderRequest = -1914;
constexpr const char* kGetHeader = "GETHEADER request";
constexpr std::int32_t kTypedExtended = 87;

bool BadSecurities(int count, const char* securities) {
    return count < 1 || count > kMaxSecurities || securities == nullptr;
}

// An upper bound shared by the body layouts: 12 bytes for the three leading words of
// kqo_getheaderx, then a key type word and a text room per security. Two securities make 20 bytes
// of words plus two rooms; layouts with fewer words leave some of it unused.
long SecuritiesRoom(int count) {
    return kqoapi::kMsgHeaderSize + 12 + 4L * count + kqoapi::kSecurityBodyRoom * count;
}

int SendHeaderRequest(bMonitor* context, std::int32_t serviceCode, const char* description,
                      int count, const int* keyTypes, const char* securities) {
    if (context == nullptr) return kqoapi::kNoContext;
    if (BadSecurities(count, securities)) return kBadHeaderRequest;
    const long size = SecuritiesRoom(count);
    unsigned char* message = kqoapi::BeginRequest(context, serviceCode, size);
    if (message == nullptr) return kqoapi::kNoMessageMemory;
    if (description != nullptr) kqoapi::SetMessageDescription(message, "%s", description);
    RequestBody body(message, size);
    // The send path converts the counted words of the services it knows; the extended typed
    // request is not among them and goes in network order already.
    const bool network = serviceCode == kTypedExtended;
    network ? body.Network(count) : body.Host(count);
    // A null keyTypes skips the loop, so the untyped request goes from the count straight to the
    // texts.
    for (int i = 0; keyTypes != nullptr && i < count; ++i)
        network ? body.Network(keyTypes[i]) : body.Host(keyTypes[i]);
    for (int i = 0; i < count; ++i) body.Security(securities, i);
    return kqoapi::SendExportRequest(context, message, body);
}

// Key types are required here but optional in SendHeaderRequest, so the check sits in front. A
// null context passes it by and gets kNoContext from the call below, ahead of the argument errors.
int SendTypedHeaderRequest(bMonitor* context, std::int32_t serviceCode, const char* description,
                           int count, const int* keyTypes, const char* securities) {
    if (context != nullptr && keyTypes == nullptr) return kBadHeaderRequest;
    return SendHeaderRequest(context, serviceCode, description, count, keyTypes, securities);
}

}  // namespace

extern "C" int kqo_getheader(bMonitor* context, int count, const char* securities) {
    return SendHeaderRequest(context, 1, kGetHeader, count, nullptr, securities);
}

extern "C" int kqo_getheaderx(bMonitor* context, int a, int b, int count, const char* securities) {
    if (context == nullptr) return kqoapi::kNoContext;
    if (BadSecurities(count, securities)) return kBadHeaderRequest;
    const long size = SecuritiesRoom(count);
    unsigned char* message = kqoapi::BeginRequest(context, 38, size);
    if (message == nullptr) return kqoapi::kNoMessageMemory;
    RequestBody body(message, size);
    // The caller's two words come first, so the count is the third word here, not the first as in
    // SendHeaderRequest.
    body.Network(a);
    body.Network(b);
    body.Network(count);
    for (int i = 0; i < count; ++i) body.Security(securities, i);
    return kqoapi::SendExportRequest(context, message, body);
}

extern "C" int kqo_getheader_typed(bMonitor* context, int count, const int* keyTypes,
                                   const char* securities) {
    return SendTypedHeaderRequest(context, 15, kGetHeader, count, keyTypes, securities);
}

extern "C" int kqo_getheader_typedx(bMonitor* context, int count, const int* keyTypes,
                                    const char* securities) {
    return SendTypedHeaderRequest(context, kTypedExtended, nullptr, count, keyTypes, securities);
}
