#pragma once

#include <chrono>
#include <cstddef>

#include "platform/base/net/poll_set.h"
#include "platform/base/net/tcp_socket.h"

namespace platform {

// Appends what arrives on the socket to `into` (a byte container such as
// std::string or std::vector<uint8_t>) until it holds `wanted` bytes, the
// peer is gone or timeoutMs have passed; true when it holds them. A peer
// that closed or failed sets *gone, and once it is set nothing more is read.
// For simple clients such as tests.
template <typename Buffer>
bool ReadUntil(TcpSocket& socket, Buffer& into, size_t wanted, int timeoutMs, bool* gone) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
    while (into.size() < wanted && !*gone) {
        char chunk[65536];
        const IoResult result = socket.Read(chunk, sizeof chunk);
        if (result.status == IoStatus::Ok) {
            into.insert(into.end(), chunk, chunk + result.bytes);
            continue;
        }
        if (result.status != IoStatus::WouldBlock) {
            *gone = true;
            break;
        }
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
            deadline - std::chrono::steady_clock::now());
        if (left.count() <= 0) break;
        PollSet poll;
        poll.Add(socket.Handle(), true, false);
        poll.Wait(static_cast<int>(left.count()));
    }
    return into.size() >= wanted;
}

}  // namespace platform
