#pragma once

#include <cstdint>
#include <vector>

#include "services/kqocomm/tests/hex_bytes.h"
#include "services/kqocomm/tests/raw_client.h"
#include "services/kqocomm/tests/service_fixture.h"

// Requests that cost the service much for the few bytes they take: what a
// client that asks a lot and never reads sends.
namespace kqocomm::test {

// Headers of ten securities: 2588 bytes of reply for a few bytes asked.
inline std::vector<uint8_t> TenHeaders(int32_t requestId) {
    std::vector<uint8_t> body = Hex("00 00 00 01 00 00 00 00 00 00 00 0a");
    for (int i = 0; i < 10; ++i) AppendText(body, "ACME Stock");
    return RawClient::Request(38, requestId, body);
}

inline constexpr size_t kTenHeadersReplySize = 2588;

// `count` header requests back to back, numbered from 1.
inline std::vector<uint8_t> ManyHeaders(int32_t count) {
    std::vector<uint8_t> burst;
    for (int32_t request = 1; request <= count; ++request) {
        const std::vector<uint8_t> headers = TenHeaders(request);
        burst.insert(burst.end(), headers.begin(), headers.end());
    }
    return burst;
}

// Daily history of eight securities and five fields since 1990 from the
// generated market: a reply of the largest size a client takes, and long to
// build.
inline std::vector<uint8_t> HeavyHistory(int32_t requestId) {
    std::vector<uint8_t> body = Hex("00 00 00 08 00 00 00 00 00 00 00 03 00 00 00 01");
    AppendDateSlots(body, "19900101", "20251212");
    for (const char* security : {"ACME Stock", "BOLT Stock", "CRNX Stock", "DLTA Stock",
                                 "EMBR Stock", "FJRD Stock", "GLNT Stock", "PMX Index"})
        AppendText(body, security);
    for (int i = 0; i < 16; ++i) AppendWord(body, 1);
    AppendWord(body, 5);
    for (uint32_t field : {1366u, 1367u, 1368u, 1u, 1369u}) AppendWord(body, field);
    return RawClient::Request(61, requestId, body);
}

}  // namespace kqocomm::test
