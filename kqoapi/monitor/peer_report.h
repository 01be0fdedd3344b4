#pragma once

#include <string>

namespace kqoapi {

struct bMonitor;

// Column heading of the peer lines, behind an optional prefix.
void bMonitorPrintPeerHeading(const char* prefix);
// One peer's line as the reports write it.
std::string FormatPeerLine(const bMonitor* context, int peerIndex);
void bMonitorPrintPeerLine(const bMonitor* context, int peerIndex);
// Every slot in use, between a title and an end line.
void bMonitorPrintPeerTable(const bMonitor* context);
// Counters, requests and serial numbers of one peer.
void bMonitorPrintPeerData(const bMonitor* context, long peerIndex);

}  // namespace kqoapi
