#pragma once

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <memory>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "kqoapi/api/connect_exports.h"
#include "kqoapi/api/reply_exports.h"
#include "kqoapi/monitor/socket_create.h"
#include "kqoapi/registry/registry_store.h"
#include "kqoapi/tests/process_state_guard.h"
#include "platform/base/net/socket_calls.h"
#include "platform/base/testing/eventually.h"
#include "services/kqocomm/server/comm_service.h"
#include "services/market/generated_market.h"

namespace kqocomm::test {

constexpr int64_t kLibraryTestNow = 1765540800 + 3600;  // 2025-12-12 13:00 UTC
constexpr int32_t kLibraryRequestId = static_cast<int32_t>(0xC0000000u);

using platform::testing::Eventually;

// A reply record as kqo_rcvdata filled it, in a buffer of exactly the size kqo_sizeof_nextmsg
// asked for.
struct ReplyRecord {
    int kind = 0;
    std::vector<uint8_t> bytes;

    int32_t Word(size_t offset) const {
        int32_t value = 0;
        if (offset + 4 <= bytes.size()) std::memcpy(&value, bytes.data() + offset, 4);
        return value;
    }
    double Double(size_t offset) const {
        double value = 0;
        if (offset + 8 <= bytes.size()) std::memcpy(&value, bytes.data() + offset, 8);
        return value;
    }
    std::string Text(size_t offset) const {
        if (offset >= bytes.size()) return {};
        const char* start = reinterpret_cast<const char*>(bytes.data() + offset);
        return std::string(start, strnlen(start, bytes.size() - offset));
    }
    int32_t RequestId() const { return Word(0); }
    int32_t Status() const { return Word(8); }
    int32_t Count() const { return Word(12); }
};

// The vendor library against the service running in this process on a loopback port of its
// own, with the generated market at a pinned moment; the clocks move only when a test moves
// them, so nothing ticks unless asked. The library's process-wide settings are put back
// afterwards.
class LibraryClientTest : public ::testing::Test {
protected:
    kqoapi::testing::ProcessStateGuard m_processState;

    void SetUp() override {
        m_folder = std::filesystem::temp_directory_path() /
                   ("kqocomm_library_" + std::to_string(std::random_device{}()));
        std::filesystem::create_directories(m_folder);
        kqoapi::SetRegistryFolder(m_folder.string());
        // Ephemeral local ports: tests may run side by side.
        kqoapi::SetBindAttempt([](int socket, std::uint32_t address, std::uint16_t) {
            return platform::BindSocket(socket, address, 0);
        });
    }

    void TearDown() override {
        if (m_context != nullptr) kqo_disconnect(m_context);
        StopService();
        std::filesystem::remove_all(m_folder);
    }

    void StartService(ServiceConfig config = {}) {
        StartService(config, std::make_unique<market::GeneratedMarket>(
                                 market::GeneratedMarketOptions{3, 2.0}));
    }

    void StartService(ServiceConfig config, std::unique_ptr<market::MarketData> marketData) {
        config.port = 0;
        m_service =
            std::make_unique<CommService>(config, std::move(marketData),
                                          ServiceClock{[this] { return m_utcSeconds.load(); },
                                                       [this] { return m_steadyMs.load(); }});
        ASSERT_TRUE(m_service->Listen());
        m_thread = std::thread([this] { m_service->Run(); });
    }

    void StopService() {
        if (!m_service) return;
        m_service->RequestStop();
        if (m_thread.joinable()) m_thread.join();
    }

    void Connect() {
        m_context = kqo_connect(m_service->Port());
        ASSERT_NE(m_context, nullptr);
    }

    // The next reply record, read as an application reads it; kind 0 and no bytes after
    // `timeoutMs` or when the library reports nothing but errors.
    ReplyRecord Next(int timeoutMs = 5000) {
        const auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
        while (std::chrono::steady_clock::now() < until) {
            const int size = kqo_sizeof_nextmsg(m_context);
            if (size < 0) return {size, {}};
            if (size == 0) {
                std::this_thread::sleep_for(std::chrono::milliseconds(2));
                continue;
            }
            ReplyRecord record{0, std::vector<uint8_t>(static_cast<size_t>(size), 0xEE)};
            record.kind = kqo_rcvdata(m_context, record.bytes.data(), size);
            if (record.kind != 0) return record;
        }
        return {};
    }

    // The next record that answers the request id (ticks and other records in between are
    // passed over).
    ReplyRecord Answer(int requestId, int timeoutMs = 5000) {
        EXPECT_GT(requestId, 0);
        for (int i = 0; i < 1000; ++i) {
            ReplyRecord record = Next(timeoutMs);
            if (record.kind <= 0 || record.RequestId() == requestId) return record;
        }
        return {};
    }

    std::filesystem::path m_folder;
    std::atomic<int64_t> m_utcSeconds{kLibraryTestNow};
    std::atomic<int64_t> m_steadyMs{1000};
    std::unique_ptr<CommService> m_service;
    std::thread m_thread;
    kqoapi::bMonitor* m_context = nullptr;
};

}  // namespace kqocomm::test
