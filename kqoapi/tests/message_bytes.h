/*
 * Builds message bytes by hand so that tests can state exactly what a wire or host buffer holds.
 * Net, Host and Raw append to the vector they are given and return it, so calls follow each other
 * in message order; HostMessage then joins a header with a body.
 */
#pragma once

#include <cstdint>
#include <cstring>
#include <initializer_list>
#include <string>
#include <vector>

#include "kqoapi/monitor/msg_header.h"

namespace kqoapi::testing {

using Bytes = std::vector<unsigned char>;

// Appends words in network order.
inline Bytes& Net(Bytes& out, std::initializer_list<std::int64_t> words) {
    for (std::int64_t w : words) {
        // The list holds 64-bit values so that -1 and 0x80000000 both fit without narrowing; the
        // cast keeps the low 32 bits.
        const auto v = static_cast<std::uint32_t>(w);
        out.insert(out.end(),
                   {static_cast<unsigned char>(v >> 24), static_cast<unsigned char>(v >> 16),
                    static_cast<unsigned char>(v >> 8), static_cast<unsigned char>(v)});
    }
    return out;
}

// Appends words in host order.
inline Bytes& Host(Bytes& out, std::initializer_list<std::int64_t> words) {
    for (std::int64_t w : words) {
        const auto v = static_cast<std::int32_t>(w);
        unsigned char b[4];
        std::memcpy(b, &v, 4);
        out.insert(out.end(), b, b + 4);
    }
    return out;
}

// Text shorter than size is filled up with zeros and longer text is cut, so exactly size bytes are
// added.
inline Bytes& Raw(Bytes& out, const std::string& text, std::size_t size) {
    std::string padded = text;
    padded.resize(size, '\0');
    out.insert(out.end(), padded.begin(), padded.end());
    return out;
}

// A host-form message: the header with its length set, then the body.
inline Bytes HostMessage(MsgHeader header, const Bytes& body) {
    header.length = static_cast<std::int32_t>(kMsgHeaderSize + body.size());
    Bytes message(kMsgHeaderSize);
    StoreMsgHeader(message.data(), header);
    message.insert(message.end(), body.begin(), body.end());
    return message;
}

inline MsgHeader Header(std::int32_t type, std::int32_t serviceCode, std::int32_t requestId = 7) {
    MsgHeader header = NewMsgHeader();
    header.type = type;
    header.serviceCode = serviceCode;
    header.requestId = requestId;
    header.flags = 0;
    // Addresses are held in network byte order: on a little-endian host this value lies in memory
    // as 7F 00 00 01.
    header.dstAddr = 0x0100007F;
    header.dstPort = 8194;
    header.srcAddr = 0x0200007F;
    header.srcPort = 5000;
    header.identity[0] = 0;
    header.identity[1] = 0x0A0B0C0D;
    header.identity[2] = 3;
    header.identity[3] = 4;
    return header;
}

}  // namespace kqoapi::testing
