#pragma once

#include <array>
#include <cstdint>
#include <string>

#include "services/kqocomm/codec/msg_header.h"

namespace kqocomm {

// What a client tells about itself in its hello.
struct Hello {
    int32_t version = 0;
    std::string versionText;
};

// False when the message is not a usable hello.
bool ParseHello(const Message& message, Hello* hello);

struct GrantOptions {
    // Version text of the description; the grant's own version is read from it.
    std::string versionText = "Version 1.17.0.0";
    // An identity grant (service code 17) carries two more body words and
    // makes the client treat this service as its identity peer.
    bool identity = false;
    int32_t processId = 0;
    std::array<uint8_t, 4> serviceAddress{127, 0, 0, 1};
    int32_t servicePort = 8194;
    std::array<uint8_t, 4> clientAddress{127, 0, 0, 1};
    int32_t clientPort = 0;
    // Identity grants only: the seven identity values a client keeps.
    int32_t identityNumber = 1;
    int32_t userNumber = 0;
    int32_t group = 0;
    int32_t extraA = 0;
    int32_t extraB = 0;
};

// Non-identity grants answer with service code -1: anything but 17 marks a plain server peer.
constexpr int32_t kIdentityGrantCode = 17;

std::vector<uint8_t> EncodeGrant(const GrantOptions& options);

}  // namespace kqocomm
