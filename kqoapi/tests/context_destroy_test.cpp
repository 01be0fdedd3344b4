#include <gtest/gtest.h>

#include <filesystem>

#include "kqoapi/api/connect_exports.h"
#include "kqoapi/monitor/monitor.h"
#include "kqoapi/tests/handshake_peer.h"

namespace kqoapi::testing {
namespace {

long OpenDescriptors() {
    long count = 0;
    for ([[maybe_unused]] const auto& entry : std::filesystem::directory_iterator("/proc/self/fd"))
        ++count;
    return count;
}

// A context dropped without a disconnect closes the sockets of its peers: the service sees
// the connection end, and the process keeps no descriptor of it.
TEST(ContextDestroyTest, DestroyingAContextClosesItsPeersSockets) {
    ProcessStateGuard guard;
    const long before = OpenDescriptors();
    {
        GrantingPeer peer;
        bMonitor* context = kqo_connect2(peer.Port());
        ASSERT_NE(context, nullptr);
        platform::TcpSocket& far = peer.Socket();
        bMonitorDestroy(context);
        ASSERT_TRUE(WaitReadable(far.Handle(), 2000));
        unsigned char byte = 0;
        EXPECT_EQ(far.Read(&byte, 1).status, platform::IoStatus::Closed);
    }
    EXPECT_EQ(OpenDescriptors(), before);
}

}  // namespace
}  // namespace kqoapi::testing
