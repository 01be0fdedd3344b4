/*
 * Builds the text of requests. FormatRequestLine puts the verb and both ends of the connection
 * before a payload and closes the line, while the payload functions produce only the
 * comma-separated part and add no carriage return. History, FieldList, Credentials and ListRequest
 * hold the shapes that more than one payload shares. MakeSubRequestId and SplitSubRequestId pack a
 * key and a sub number into one id and take them apart again.
 */
#include "plotmere/server/protocol/request_lines.h"

namespace {

constexpr int32_t kSubsPerKey = 1000;
constexpr uint32_t kIdMask = 0xFFFFFF;

std::string Number(int64_t value) {
    return std::to_string(value);
}

std::string Credentials(std::string_view user, std::string_view password,
                        const ProgramVersion& version) {
    return std::string(user) + "," + std::string(password) + "," + version.ToText();
}

// The leading number counts the names after it, so the two must change together.
std::string FieldList(HistoryFields fields) {
    switch (fields) {
        case HistoryFields::kClose:
            return "1,close";
        case HistoryFields::kPrices:
            return "4,open,high,low,close";
        case HistoryFields::kPricesVolume:
            break;
    }
    // Stands outside the switch so that every path returns a string, including a value that
    // matches no case.
    return "5,open,high,low,close,volume";
}

// "key,TYPE,series[,fields],bars".
std::string History(int32_t key, std::string_view type, std::string_view seriesText,
                    const std::string& fields, int32_t barCount) {
    std::string payload = Number(key) + "," + std::string(type) + "," + std::string(seriesText);
    // Without fields their comma goes too: key 7, series S and 20 bars give "7,RSID,S,20", while a
    // close-only index request gives "7,RID,S,1,close,20".
    if (!fields.empty()) payload += "," + fields;
    return payload + "," + Number(barCount);
}

// Lists name themselves twice: "id,TYPE,id".
std::string ListRequest(int32_t id, std::string_view type) {
    return Number(id) + "," + std::string(type) + "," + Number(id);
}

}  // namespace

std::string FormatRequestLine(std::string_view verb, const LineEnds& ends,
                              std::string_view payload) {
    std::string line(verb);
    // Each end is written port first, then a slash and the address, with the local end before the
    // peer.
    line += "," + Number(ends.localPort) + "/" + ends.localAddress;
    line += "," + Number(ends.peerPort) + "/" + ends.peerAddress;
    line += ",";
    line += payload;
    line += '\r';
    return line;
}

std::string LogonPayload(std::string_view user, std::string_view password,
                         const ProgramVersion& version, std::string_view serviceName) {
    // The 2 stands where RelogonPayload writes 3, and only this form carries a service name, cut
    // to kServiceNameMax characters.
    return Credentials(user, password, version) + ",2," +
           std::string(serviceName.substr(0, kServiceNameMax));
}

std::string RelogonPayload(std::string_view user, std::string_view password,
                           const ProgramVersion& version) {
    return Credentials(user, password, version) + ",3";
}

std::string IndexHistoryPayload(int32_t key, std::string_view seriesText, bool closeOnly,
                                int32_t barCount) {
    const HistoryFields fields = closeOnly ? HistoryFields::kClose : HistoryFields::kPrices;
    return History(key, "RID", seriesText, FieldList(fields), barCount);
}

std::string SymbolHistoryPayload(int32_t key, std::string_view seriesText, HistoryFields fields,
                                 int32_t barCount) {
    return History(key, "SY", seriesText, FieldList(fields), barCount);
}

std::string SectorHistoryPayload(int32_t key, std::string_view seriesText, int32_t barCount) {
    return History(key, "RSID", seriesText, "", barCount);
}

std::string GroupHistoryPayload(int32_t key, std::string_view seriesText, int32_t barCount) {
    return History(key, "RGID", seriesText, "", barCount);
}

std::string SymbolInfoPayload(int32_t key, std::string_view symbol) {
    return Number(key) + ",SGS," + std::string(symbol);
}

std::string SqueezePayload(int32_t key, std::string_view symbol, char letter, int32_t barCount) {
    // The doubled comma leaves an empty field that keeps the bar count in its place:
    // "7,RQD,ABC,D,,20".
    return Number(key) + ",RQD," + std::string(symbol) + "," + letter + ",," + Number(barCount);
}

std::string SeasonalityPayload(int32_t id, std::string_view symbol, int32_t month, int32_t day,
                               int32_t year, int32_t lastYear) {
    // Dates go month first without padding, and the second one is the last day of lastYear:
    // "7,RSEA,ABC,,3/5/2020,12/31/2023".
    return Number(id) + ",RSEA," + std::string(symbol) + ",," + Number(month) + "/" + Number(day) +
           "/" + Number(year) + ",12/31/" + Number(lastYear);
}

std::string FieldValuesPayload(int32_t id, char letter, std::string_view seriesText,
                               const std::vector<std::string>& keys, int32_t barCount) {
    // The string on the left makes each + an append, so the letter joins "2K" as a character;
    // letter + "2K" on its own would be pointer arithmetic.
    std::string payload = Number(id) + "," + letter + "2K," + std::string(seriesText) + "," +
                          Number(static_cast<int64_t>(keys.size())) + ",";
    // Each key brings its own trailing comma, so keys a and b end as "2,a,b,20" and an empty list
    // as "0,20", with no stray comma.
    for (const std::string& key : keys) payload += key + ",";
    return payload + Number(barCount);
}

std::string ListPayload(int32_t id) {
    return ListRequest(id, "RYL");
}

std::string ReportDefinitionPayload(int32_t id) {
    return ListRequest(id, "RRD");
}

std::string SectorGroupsPayload(int32_t sectorId) {
    return ListRequest(sectorId, "RGL");
}

std::string DirectoryPayload(Directory directory) {
    switch (directory) {
        case Directory::kReports:
            return "1,RRL";
        case Directory::kSectors:
            return "1,RSL";
        case Directory::kIndexes:
            return "1,RIL";
        case Directory::kIndexMembers:
            return "1,RICL";
        case Directory::kEtfs:
            break;
    }
    // Serves kEtfs, and is also the result for a value that matches no case.
    return "1,REL";
}

bool MakeSubRequestId(int32_t key, int32_t sub, int32_t* id) {
    // A sub of 1000 would spill into the key: key 5 with sub 1000 would make 6000, the id of key 6
    // with sub 0. On failure *id is left as it was.
    if (key < 0 || key > kLastRequestKey || sub < 0 || sub >= kSubsPerKey) return false;
    *id = key * kSubsPerKey + sub;
    return true;
}

void SplitSubRequestId(uint32_t id, int32_t* key, int32_t* sub) {
    // Only the low 24 bits count, so the signed value can't be negative and neither can the
    // remainder. 5007 splits into key 5 and sub 7.
    const auto masked = static_cast<int32_t>(id & kIdMask);
    *key = masked / kSubsPerKey;
    *sub = masked % kSubsPerKey;
}
