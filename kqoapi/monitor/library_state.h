#pragma once

#include <cstdint>

namespace kqoapi {

inline constexpr int kSocketListCapacity = 512;

struct SocketList {
    int count = 0;
    int sockets[kSocketListCapacity] = {};
};

// Adds a socket not yet in the list; false when the list is full.
bool SocketListAdd(SocketList& list, int socket);
void SocketListRemove(SocketList& list, int socket);
bool SocketListHas(const SocketList& list, int socket);

inline constexpr int kIdentityValueCount = 7;

// The library's state shared by every context of the process.
struct LibraryState {
    SocketList selectMask;  // sockets to wait on for reading
    SocketList writeMask;   // sockets with output pending
    int highestSocket = -1;
    // Packed identity values of the last identity grant; the marks say none arrived yet.
    std::uint32_t identityValues[kIdentityValueCount] = {};
    std::int32_t nextSerialNumber = 1;
    long peersCreated = 0;
    std::int32_t lastSuppressedNotice = 0;
    long lostMessages = 0;  // lost to send-queue overflows, every peer together
};

LibraryState& Global();

// Puts the identity values back to their marks.
void ResetIdentityValues();

}  // namespace kqoapi
