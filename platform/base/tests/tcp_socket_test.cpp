/*
 * Runs the non-blocking sockets, the listener and PollSet against each other over real loopback
 * connections. Listeners take port 0, so the system picks a free one and tests running side by
 * side don't collide. Since Accept and Read return at once when there is nothing to take, the
 * tests first wait in a PollSet for the handle to become ready. Those waits mostly carry a limit
 * of 2000 ms, so a lost event fails the test instead of hanging it.
 */
#include <gtest/gtest.h>

#include <cstring>

#include <thread>

#include "platform/base/net/ipv4_text.h"
#include "platform/base/net/poll_set.h"
#include "platform/base/net/socket_calls.h"
#include "platform/base/net/tcp_listener.h"
#include "platform/base/net/tcp_socket.h"
#include "platform/base/testing/descriptor_exhaustion.h"
#include "platform/base/testing/eventually.h"

namespace platform {
namespace {

// Both ends of one established connection, with the listener that made it. The constructor only
// records failures, since a constructor can't use the ASSERT macros, so a test checks IsValid on
// the ends it needs before going on.
struct LoopbackPair {
    TcpListener listener;
    TcpSocket client;
    TcpSocket server;

    LoopbackPair() {
        EXPECT_TRUE(listener.Listen("127.0.0.1", 0));
        client = TcpSocket::ConnectLoopback(listener.Port(), 2000);
        // Accept does not wait for a caller, so the listener must be readable first.
        PollSet poll;
        poll.Add(listener.Handle(), true, false);
        EXPECT_EQ(poll.Wait(2000), 1);
        server = listener.Accept();
    }
};

TEST(TcpSocketTest, NonBlockingExchangeOnLoopback) {
    LoopbackPair pair;
    ASSERT_TRUE(pair.client.IsValid());
    ASSERT_TRUE(pair.server.IsValid());
    // The port the server sees as its peer's is the client's own, which proves that the two are
    // ends of the same connection.
    EXPECT_EQ(pair.server.PeerPort(), pair.client.LocalPort());
    EXPECT_EQ(pair.client.PeerAddressBytes(), 0x0100007Fu);  // 127.0.0.1 in network order

    char buffer[16];
    // Nothing has been sent yet, so the read must report that instead of blocking.
    EXPECT_EQ(pair.server.Read(buffer, sizeof buffer).status, IoStatus::WouldBlock);
    ASSERT_TRUE(pair.client.WriteAll("hello", 5, 2000));
    PollSet poll;
    const size_t index = poll.Add(pair.server.Handle(), true, false);
    ASSERT_EQ(poll.Wait(2000), 1);
    EXPECT_TRUE(poll.IsReadable(index));
    const IoResult read = pair.server.Read(buffer, sizeof buffer);
    ASSERT_EQ(read.status, IoStatus::Ok);
    // The bytes arrive without a terminating zero, so the length has to come from the result.
    EXPECT_EQ(std::string(buffer, read.bytes), "hello");

    pair.client.Close();
    // The end of the stream also counts as readable; waiting for it keeps the next read from
    // coming too early.
    poll.Wait(2000);
    EXPECT_EQ(pair.server.Read(buffer, sizeof buffer).status, IoStatus::Closed);
    // Writing to a closed peer reports it instead of raising a signal.
    IoResult write{IoStatus::Ok, 0};
    // The first write can still succeed, because the kernel takes the byte before the peer's reset
    // comes back. A later one then fails, within ten tries.
    for (int i = 0; i < 10 && write.status == IoStatus::Ok; ++i) write = pair.server.Write("x", 1);
    EXPECT_EQ(write.status, IoStatus::Closed);
}

TEST(TcpSocketTest, ShutdownWakesAWaiterAndKeepsTheHandle) {
    LoopbackPair pair;
    ASSERT_TRUE(pair.server.IsValid());
    EXPECT_EQ(pair.client.LocalAddressBytes(), 0x0100007Fu);
    EXPECT_EQ(FormatDottedIPv4(pair.client.LocalAddressBytes()), "127.0.0.1");
    EXPECT_EQ(FormatDottedIPv4(0), "0.0.0.0");
    const SocketHandle handle = pair.client.Handle();
    std::thread waiter([&] {
        PollSet poll;
        poll.Add(handle, true, false);
        // This wait has no limit, so the join below returns only if Shutdown wakes it. It doesn't
        // matter which comes first: a socket that is already shut down ends the wait at once.
        poll.Wait(-1);
    });
    pair.client.Shutdown();
    waiter.join();
    // The descriptor stays open, so its number can't go to another file while a waiter still uses
    // it.
    EXPECT_EQ(pair.client.Handle(), handle);
    char byte = 0;
    EXPECT_EQ(pair.client.Read(&byte, 1).status, IoStatus::Closed);
    EXPECT_EQ(TcpSocket().LocalAddressBytes(), 0u);
}

TEST(TcpSocketTest, AcceptWithoutCallerAndRefusedConnect) {
    TcpListener listener;
    ASSERT_TRUE(listener.Listen("127.0.0.1", 0));
    EXPECT_FALSE(listener.Accept().IsValid());
    // Read before Close, to have a port on which nobody listens any more.
    const uint16_t port = listener.Port();
    listener.Close();
    EXPECT_FALSE(TcpSocket::ConnectLoopback(port, 500).IsValid());
    EXPECT_FALSE(listener.Listen("no address", 0));
}

// With no descriptor left a waiting connection cannot be taken and the
// listener stays readable: it asks not to be polled for a moment, then takes
// the connection once a descriptor is free.
TEST(TcpSocketTest, ListenerPausesWhileOutOfDescriptors) {
    TcpListener listener;
    ASSERT_TRUE(listener.Listen("127.0.0.1", 0));
    TcpSocket client;
    {
        DescriptorExhaustion exhaustion(1);
        ASSERT_TRUE(exhaustion.Exhausted());
        // The kernel completes the connection in the listener's backlog, so the client connects
        // although nothing has accepted it yet.
        client = TcpSocket::ConnectLoopback(listener.Port(), 2000);
        ASSERT_TRUE(client.IsValid());
        EXPECT_TRUE(listener.Accepting());
        EXPECT_FALSE(listener.Accept().IsValid());
        EXPECT_FALSE(listener.Accepting());
    }
    // The descriptors are free again, but the pause has to run out by itself, hence the repeated
    // check for up to two seconds.
    EXPECT_TRUE(platform::testing::Eventually([&] { return listener.Accepting(); },
                                              std::chrono::seconds(2)));
    // The connection has stayed in the backlog through the failed attempt.
    EXPECT_TRUE(listener.Accept().IsValid());
}

TEST(TcpSocketTest, ConnectInProgressFinishesWhenWritable) {
    TcpListener listener;
    ASSERT_TRUE(listener.Listen("127.0.0.1", 0));
    TcpSocket socket = TcpSocket::Create();
    const ConnectStatus status = socket.Connect("127.0.0.1", listener.Port());
    // On loopback the connect may finish at once or still be in progress; both are fine here.
    ASSERT_NE(status, ConnectStatus::Failed);
    PollSet poll;
    const size_t index = poll.Add(socket.Handle(), false, true);
    ASSERT_EQ(poll.Wait(2000), 1);
    EXPECT_TRUE(poll.IsWritable(index));
    // A failed connect makes the socket writable too, so only this call tells success from
    // failure.
    EXPECT_TRUE(socket.FinishConnect());
    // Writability is a state, not a single event: the same entry is reported again.
    EXPECT_EQ(poll.Wait(0), 1);
    poll.Clear();
    EXPECT_EQ(poll.Size(), 0u);
}

TEST(TcpSocketTest, BoundClientWithOptions) {
    TcpListener listener;
    ASSERT_TRUE(listener.Listen("127.0.0.1", 0));
    TcpSocket socket = TcpSocket::Create();
    ASSERT_TRUE(socket.Bind("127.0.0.1", 0));
    const uint16_t local = socket.LocalPort();
    EXPECT_NE(local, 0);
    EXPECT_TRUE(socket.SetKeepAlive(true));
    // Lingering for zero seconds makes closing reset the connection, so the local port isn't held
    // in TIME_WAIT afterwards.
    EXPECT_TRUE(socket.SetLinger(true, 0));
    EXPECT_TRUE(socket.SetNoDelay(true));
    ASSERT_NE(socket.Connect("127.0.0.1", listener.Port()), ConnectStatus::Failed);
    PollSet poll;
    poll.Add(listener.Handle(), true, false);
    ASSERT_EQ(poll.Wait(2000), 1);
    // The listener sees the port chosen by Bind, so the connect has kept it.
    EXPECT_EQ(listener.Accept().PeerPort(), local);
    // A second socket cannot take the same local port.
    EXPECT_FALSE(TcpSocket::Create().Bind("127.0.0.1", local));
}

// A duplicate watches the same connection and keeps it open after the first handle is closed,
// so its number can't be handed to another file while someone waits on it.
TEST(TcpSocketTest, DuplicateOutlivesTheFirstHandle) {
    LoopbackPair pair;
    ASSERT_TRUE(pair.server.IsValid());
    int error = 0;
    TcpSocket duplicate(DuplicateSocketHandle(pair.server.Handle(), &error));
    ASSERT_TRUE(duplicate.IsValid()) << error;
    EXPECT_NE(duplicate.Handle(), pair.server.Handle());
    pair.server.Close();

    PollSet poll;
    const size_t index = poll.Add(duplicate.Handle(), true, false);
    // Closing the first handle must not look like an event on the duplicate.
    EXPECT_EQ(poll.Wait(0), 0);
    ASSERT_TRUE(pair.client.WriteAll("x", 1, 2000));
    ASSERT_EQ(poll.Wait(2000), 1);
    EXPECT_TRUE(poll.IsReadable(index));
    // The peer sees no end of the stream while the duplicate lives.
    char byte = 0;
    EXPECT_EQ(pair.client.Read(&byte, 1).status, IoStatus::WouldBlock);
    duplicate.Close();
    // With the last handle gone the connection really ends, and the client now sees the end of the
    // stream.
    PollSet peer;
    peer.Add(pair.client.Handle(), true, false);
    ASSERT_EQ(peer.Wait(2000), 1);
    EXPECT_EQ(pair.client.Read(&byte, 1).status, IoStatus::Closed);

    EXPECT_EQ(DuplicateSocketHandle(kNoSocket, &error), kNoSocket);
    EXPECT_NE(error, 0);
}

}  // namespace
}  // namespace platform
