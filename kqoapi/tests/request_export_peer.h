#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <random>
#include <string>

#include "kqoapi/api/connect_exports.h"
#include "kqoapi/monitor/monitor.h"
#include "kqoapi/monitor/send_request.h"
#include "kqoapi/monitor/wire_words.h"
#include "kqoapi/tests/handshake_peer.h"
#include "kqoapi/tests/process_state_guard.h"

namespace kqoapi::testing {

// One wire message as a full-header peer reads it.
struct WireRequest {
    Bytes bytes;

    std::int32_t Word(long offset) const { return ReadNetworkWord(bytes.data() + offset); }
    std::int32_t Type() const { return Word(0); }
    std::int32_t RequestId() const { return Word(8); }
    std::uint32_t Flags() const { return static_cast<std::uint32_t>(Word(12)); }
    std::int32_t TrailerOffset() const { return Word(36); }
    std::int32_t Identity(int i) const { return Word(36 + 4 * i); }
    std::int32_t ServiceCode() const { return Word(52); }
    std::string Description() const {
        return std::string(bytes.begin() + 56, bytes.begin() + 88).c_str();
    }
    Bytes RawDescription() const { return Bytes(bytes.begin() + 56, bytes.begin() + 88); }
    // The body without the trailer.
    Bytes Body() const {
        const long end = TrailerOffset() != 0 ? TrailerOffset() : static_cast<long>(bytes.size());
        return Bytes(bytes.begin() + kMsgHeaderSize, bytes.begin() + end);
    }
};

// A context of the local connect export on a granting peer of version 1.7.6.0 (full headers),
// its user set, request ids from 1.
class RequestExportTest : public ::testing::Test {
protected:
    // Declared first so it puts the library back after every other member is gone.
    testing::ProcessStateGuard m_processState;

    static constexpr int kUserAddress = 0x0A000001;

    explicit RequestExportTest(const std::string& version = "Version 1.7.6.0") : m_peer(version) {}

    void SetUp() override {
        m_dir = std::filesystem::temp_directory_path() /
                ("kqoapi_request_export_test_" + std::to_string(std::random_device{}()));
        SetRegistryFolder(m_dir.string());
        SetBindAttempt([](int socket, std::uint32_t address, std::uint16_t) {
            return platform::BindSocket(socket, address, 0);
        });
        SetNextRequestId(1);
        m_context = kqo_connect(m_peer.Port());
        ASSERT_NE(m_context, nullptr);
        const int identity[4] = {0, kUserAddress, 3, 0};
        ASSERT_EQ(kqo_setuser(m_context, identity), 0);
        // What these tests see must not depend on the hour they run at: the library's own
        // time-zone question is tested on its own.
        m_context->timeZoneFlags = 0;
    }

    void TearDown() override {
        if (m_context != nullptr) kqo_disconnect(m_context);
        SetBindAttempt(nullptr);
        ResetBindRotation();
        SetRegistryFolder({});
        std::filesystem::remove_all(m_dir);
    }

    WireRequest NextWireMessage() {
        Bytes head = ReadBytes(m_peer.Socket(), 8);
        if (head.size() < 8) return {head};
        const Bytes rest = ReadBytes(m_peer.Socket(), ReadNetworkWord(head.data() + 4) - 8);
        head.insert(head.end(), rest.begin(), rest.end());
        return {head};
    }

    // The next message that is not the version report after the first request.
    WireRequest NextRequest() {
        WireRequest message = NextWireMessage();
        if (message.bytes.size() >= kMsgHeaderSize && message.RequestId() == 0x7FFFFFFF)
            return NextWireMessage();
        return message;
    }

    bool PeerGotNothing() { return !WaitReadable(m_peer.Socket().Handle(), 200); }

    std::filesystem::path m_dir;
    TraceCapture m_capture;
    GrantingPeer m_peer;
    bMonitor* m_context = nullptr;
};

}  // namespace kqoapi::testing
