#pragma once

#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <thread>

#include "kqoapi/api/reply_exports.h"
#include "kqoapi/tests/request_export_peer.h"
#include "kqoapi/tests/socket_fixture.h"
#include "platform/base/testing/eventually.h"

namespace kqoapi::testing {

// A wire message whose body is `body` bytes as given, its length word set to match.
inline Bytes WithBody(Bytes head, const Bytes& body) {
    head.insert(head.end(), body.begin(), body.end());
    WriteNetworkWord(head.data() + 4, static_cast<std::int32_t>(head.size()));
    return head;
}

class ReplyReadingTest : public RequestExportTest {
protected:
    void Send(const Bytes& message) {
        ASSERT_TRUE(m_peer.Socket().WriteAll(message.data(), message.size(), 3000));
    }

    // Loopback delivers at once in practice; the bound only keeps a lost message from hanging.
    int Read(long size = 512) {
        m_record.assign(static_cast<std::size_t>(size), 0xEE);
        int kind = 0;
        platform::testing::Eventually(
            [&] { return (kind = kqo_rcvdata(m_context, m_record.data(), static_cast<int>(size))) != 0; },
            std::chrono::seconds(2));
        return kind;
    }
    // The kind of the next message once it has come, 0 when none came.
    int WaitForKind() {
        int kind = 0;
        platform::testing::Eventually([&] { return (kind = kqo_typeof_nextmsg(m_context)) != 0; },
                                      std::chrono::seconds(2));
        return kind;
    }
    std::int32_t Word(long offset) const { return ReadHostWord(m_record.data() + offset); }
    std::string Text(long offset) const {
        return reinterpret_cast<const char*>(m_record.data() + offset);
    }

    Bytes m_record;
};

}  // namespace kqoapi::testing
