#pragma once

#include <cstdint>

#include "kqoapi/monitor/buffer_record.h"
#include "kqoapi/monitor/hash_map.h"
#include "kqoapi/monitor/list.h"
#include "kqoapi/monitor/service_properties.h"

namespace kqoapi {

inline constexpr long kPeerMessageBufferSize = 1024;
inline constexpr long kPeerRequestTableBuckets = 101;

// One slot of a context's peer table; free while its socket is -1.
struct bPeer {
    std::uint32_t originalAddress;  // IPv4 as first given, network order; 0xFFFFFFFF unset
    std::uint32_t address;          // IPv4 connected to, network order
    std::int32_t port;              // -1 unset
    std::int32_t socket;            // -1: free slot
    std::int32_t localPort;
    std::int32_t index;
    std::int32_t remotePid;
    std::uint32_t flags;  // PeerFlag bits
    std::int32_t reserved;
    std::int32_t serialNumber;
    std::int32_t peerVersion;  // packed a.b.c.d; 0 unknown
    std::int64_t connectTime;
    std::int64_t lastSendTime;
    std::int64_t lastReceiveTime;
    long skipBytes;
    long partialCount;
    BufferRecord* sendQueue;
    BufferRecord* receiveBuffer;
    long socksBytesSent;
    int blockingSend;
    int bufferActive;
    int emptyReads;
    long sendCounts[kServiceCodeCount];
    long receiveCounts[kServiceCodeCount];
    long bytesSent;
    long bytesReceived;
    long overflowCount;
    long lossCount;
    long messageCount;
    // Carried for the peer's configuration; the monitor layer doesn't read them.
    std::int32_t versionLimits[2];
    std::int32_t rate;
    std::int32_t period;
    HashMap* requestTable;  // server peers
    unsigned char* messageBuffer;
    ListHead* requestList;  // blocks of bMalloc, each starting with a request id
    int lastError;          // last socket error of a send; -1 after success
    int fellBehindSeconds;
    std::int64_t fellBehindTime;
    ListHead* lists[3];
    int newerThan23;
    // Report columns.
    long requestCount;
    long requestAllowance;
    long tickLost;
    long dataLost;
    long monitorCount;
    long asid;
    long uuid;
    int serverApi;
    int commServer;
    int managerKind;  // of a manager peer: 0 "Mgr", 1 "SMgr", 2 "SMgr Vltr"
};

// What a server peer's request table holds under a serial number.
struct SerialSighting {
    std::int32_t serialNumber;
    std::uint32_t address;  // host order; all top 8 bits set: a route number in the low 24
    std::int64_t lastSeen;
};

}  // namespace kqoapi
