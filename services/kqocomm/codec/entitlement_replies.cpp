#include "services/kqocomm/codec/entitlement_replies.h"

#include <initializer_list>

#include "services/kqocomm/codec/wire_writer.h"

namespace kqocomm {
namespace {

constexpr int32_t kEveryEntitlement = 0;
constexpr int32_t kPermitted = 1;

std::vector<uint8_t> Words(std::initializer_list<int32_t> words) {
    std::vector<uint8_t> body;
    WireWriter w(body);
    for (int32_t word : words) w.I32(word);
    return body;
}

}  // namespace

std::vector<uint8_t> RealtimePermissionReplyBody() {
    return Words({0, kPermitted, 0, 0, 0, 0});
}

std::vector<uint8_t> AuthorizationReplyBody() {
    return Words({0, 1, 8, kEveryEntitlement, kPermitted});
}

std::vector<uint8_t> UserEntitlementsReplyBody() {
    return Words({1, kEveryEntitlement});
}

std::vector<uint8_t> SecurityEntitlementsReplyBody(int32_t securityCount) {
    std::vector<uint8_t> body;
    WireWriter w(body);
    w.I32(securityCount);
    for (int32_t i = 0; i < securityCount; ++i) {
        w.I32(i);
        w.I32(1);
        w.I32(kEveryEntitlement);
    }
    return body;
}

std::vector<uint8_t> LogonValidationReplyBody() {
    return Words({0});
}

std::vector<uint8_t> FeatureReplyBody() {
    return Words({0});
}

}  // namespace kqocomm
