#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "plotmere/server/protocol/program_version.h"

// The own server's request lines: one line of plain 8-bit text per request,
// "verb,local port/local address,peer port/peer address,payload" ended by a
// carriage return alone (the server splits at the first three commas and
// reads to the CR). Nothing is escaped: callers keep ',' and control
// characters out of what they pass (symbols are refused before they get
// here, user names and passwords by the logon).

inline constexpr std::string_view kVerbLogon = "LIN";
inline constexpr std::string_view kVerbLogout = "LOU";
inline constexpr std::string_view kVerbData = "DBR";
inline constexpr std::string_view kVerbList = "DAR";

// The two ends of the connection as recorded after the last connect; 0 and
// empty while unknown (before the first connect).
struct LineEnds {
    uint16_t localPort = 0;
    std::string localAddress;
    uint16_t peerPort = 0;
    std::string peerAddress;
};

// The whole line, CR included.
std::string FormatRequestLine(std::string_view verb, const LineEnds& ends,
                              std::string_view payload);

// The feed's service name travels in the first logon; longer names are cut.
inline constexpr size_t kServiceNameMax = 255;

// LIN: the first logon ("user,password,a.b.c,2,service") and the re-logon
// after a lost connection ("user,password,a.b.c,3").
std::string LogonPayload(std::string_view user, std::string_view password,
                         const ProgramVersion& version, std::string_view serviceName);
std::string RelogonPayload(std::string_view user, std::string_view password,
                           const ProgramVersion& version);

// Which price fields a history asks for.
enum class HistoryFields {
    kClose,         // "1,close"
    kPrices,        // "4,open,high,low,close"
    kPricesVolume,  // "5,open,high,low,close,volume"
};

// DBR payloads. `key` is the series-cache entry's request key; `seriesText`
// is "SYM:L" (the symbol without one leading '$') or "N:L" for sector and
// group numbers, L the interval letter (CDataSeries::FormatKey and
// FormatNumberKey).
// RID: the close alone, or open, high, low and close.
std::string IndexHistoryPayload(int32_t key, std::string_view seriesText, bool closeOnly,
                                int32_t barCount);
std::string SymbolHistoryPayload(int32_t key, std::string_view seriesText, HistoryFields fields,
                                 int32_t barCount);  // SY
std::string SectorHistoryPayload(int32_t key, std::string_view seriesText,
                                 int32_t barCount);  // RSID
std::string GroupHistoryPayload(int32_t key, std::string_view seriesText,
                                int32_t barCount);                    // RGID
std::string SymbolInfoPayload(int32_t key, std::string_view symbol);  // SGS
// RQD: `letter` is the interval letter alone, H for minute intervals.
std::string SqueezePayload(int32_t key, std::string_view symbol, char letter, int32_t barCount);
// RSEA: `id` is key * 1000 + the first array's index; from month/day/year of
// the first bar to 12/31 of the last bar's year.
std::string SeasonalityPayload(int32_t id, std::string_view symbol, int32_t month, int32_t day,
                               int32_t year, int32_t lastYear);
// "%c2K": C for a sector index, G for a group index, else S; each field key
// is followed by ','.
std::string FieldValuesPayload(int32_t id, char letter, std::string_view seriesText,
                               const std::vector<std::string>& keys, int32_t barCount);

// DAR payloads.
std::string ListPayload(int32_t id);                // RYL: a list
std::string ReportDefinitionPayload(int32_t id);    // RRD: a report's definition
std::string SectorGroupsPayload(int32_t sectorId);  // RGL: the groups of one sector

enum class Directory { kReports, kSectors, kIndexes, kIndexMembers, kEtfs };
// "1,RRL", "1,RSL", "1,RIL", "1,RICL", "1,REL".
std::string DirectoryPayload(Directory directory);

// Series requests are keyed 1 to 16776, so that key * 1000 + a sub-index
// below 1000 fits the replies' 24-bit id.
inline constexpr int32_t kLastRequestKey = 16776;

// The number field-value and seasonality requests carry: the key and the
// first array's index in one, so the reply's 24-bit id names both. False when
// they don't fit (a sub-index outside 0-999 or a key past kLastRequestKey).
bool MakeSubRequestId(int32_t key, int32_t sub, int32_t* id);
// The key and sub-index back from a reply's id (its low 24 bits).
void SplitSubRequestId(uint32_t id, int32_t* key, int32_t* sub);
