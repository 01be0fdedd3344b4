/*
 * Sends a table of six numbered version pairs to the service. The pairs are gathered from the
 * registry, the live peer and the operating system, then written in network order behind a
 * two-word body head. The body is written by hand without a RequestBody, so the header's length is
 * set here before FinishRequest places the trailer behind it. FinishRequest also frees the
 * message.
 */
#include "kqoapi/request/version_report.h"

#include <cstdio>
#include <cstdlib>

#include "kqoapi/monitor/monitor.h"
#include "kqoapi/monitor/msg_header.h"
#include "kqoapi/monitor/wire_words.h"
#include "kqoapi/registry/registry_store.h"
#include "kqoapi/request/request_send.h"
#include "platform/base/system_version.h"

namespace kqoapi {
namespace {

constexpr std::int32_t kClientInformation = 2;
constexpr int kEntryCount = 6;

struct ReportEntry {
    std::uint32_t first;
    std::uint32_t second;
};

std::uint32_t ApiVersion() {
    platform::ProfileStore& store = RegistryStore();
    store.Load();
    const auto value =
        store.GetInt(RegistrySection(RegistryRoot::LocalMachine, kKqoCommKey), "APIVersion");
    // A missing, negative or more than 32-bit value is reported as 0.
    return value && *value >= 0 && *value <= UINT32_MAX ? static_cast<std::uint32_t>(*value) : 0;
}

std::uint32_t PlatformVersion() {
    const platform::SystemVersion version = platform::GetSystemVersion();
    // Packs the version into one decimal number: 6.1.7601 becomes 6000000 + 10000 + 7601 =
    // 6017601.
    return static_cast<std::uint32_t>(version.major * 1000000 + version.minor * 10000 +
                                      version.build);
}

// The data-exchange component, the in-process component and the spreadsheet program are
// products of other makers that this platform has none of: their entries go out as 0.
void FillEntries(const bMonitor* context, ReportEntry (&entries)[kEntryCount]) {
    const std::uint32_t api = ApiVersion();
    // Without a live peer the version is taken as 0, which the conversion leaves at 0.
    const bPeer* peer = LivePeer(context) >= 0 ? context->Peers() + LivePeer(context) : nullptr;
    entries[0] = {api, PeerVersionAsDecimal(peer == nullptr ? 0 : peer->peerVersion)};
    entries[1] = {api, kLibraryReportVersion};
    entries[2] = {0, 0};
    entries[3] = {0, 0};
    entries[4] = {PlatformVersion(), 0};
    entries[5] = {0, 0};
}

}  // namespace

// Reads the version's hex digits as if they were decimal, so 0x1090255 becomes 1090255. Parsing
// stops at the first digit from a to f: 0x10a gives 10.
std::uint32_t PeerVersionAsDecimal(std::int32_t peerVersion) {
    char text[16];
    std::snprintf(text, sizeof text, "%x", static_cast<unsigned>(peerVersion));
    return static_cast<std::uint32_t>(std::strtoul(text, nullptr, 10));
}

int SendVersionReport(bMonitor* context) {
    unsigned char* message = BeginRequest(context, kVersionReportService, kVersionReportSize);
    if (message == nullptr) return -1915;
    MsgHeader header = LoadMsgHeader(message);
    // The length has to span the whole body, 8 bytes of head and 6 * 12 bytes of entries, because
    // the trailer is written at that offset.
    header.length = kVersionReportSize;
    header.requestId = kVersionReportRequestId;
    StoreMsgHeader(message, header);
    ReportEntry entries[kEntryCount];
    FillEntries(context, entries);
    unsigned char* body = message + kMsgHeaderSize;
    WriteNetworkWord(body, kClientInformation);
    WriteNetworkWord(body + 4, kEntryCount);
    for (int i = 0; i < kEntryCount; ++i) {
        // Each entry takes 12 bytes: its number, counted from 1, and the two versions. Entry 2
        // therefore starts at body offset 20.
        unsigned char* entry = body + 8 + 12 * i;
        WriteNetworkWord(entry, i + 1);
        WriteNetworkWord(entry + 4, static_cast<std::int32_t>(entries[i].first));
        WriteNetworkWord(entry + 8, static_cast<std::int32_t>(entries[i].second));
    }
    return FinishRequest(context, message, true);
}

}  // namespace kqoapi
