#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace ownserver {

// "LIN": "user,password,major.minor.build,2,service" on a first logon,
// "user,password,major.minor.build,3" after a lost connection.
struct LogonRequest {
    std::string user;
    std::string password;
    std::string version;
    int mode = 0;  // 2 first logon, 3 again after a lost connection
    std::string serviceName;
};

// Nullopt unless the payload holds a user, a password, a version of three
// numbers and the mode 2 (with a service name) or 3.
std::optional<LogonRequest> ParseLogonRequest(std::string_view payload);

// What a "DBR" asks for, by the type named after its key.
enum class DataKind {
    IndexBars,     // RID
    SymbolBars,    // SY
    SectorBars,    // RSID
    GroupBars,     // RGID
    SymbolInfo,    // SGS
    Squeeze,       // RQD
    Seasonality,   // RSEA
    SymbolFields,  // S2K
    SectorFields,  // C2K
    GroupFields,   // G2K
};

// The reply code that answers a kind ("RID" is answered by "XID").
std::string_view ReplyCode(DataKind kind);

enum class BarField { Open, High, Low, Close, Volume };

struct DataRequest {
    DataKind kind = DataKind::SymbolBars;
    // The request's first number, echoed by its reply.
    int64_t key = 0;
    // False when the rest of the payload cannot be served as written (an
    // unknown interval letter, a symbol holding ',' or control characters,
    // counts that do not match): the reply then says "no data".
    bool valid = false;
    // The program's symbol (bars, information, squeeze, seasonality, symbol
    // fields), or empty.
    std::string symbol;
    // Sector or group id (sector and group bars and fields).
    int32_t id = 0;
    // D, W, M, Q, Y; H (squeeze only) for intraday.
    char interval = 'D';
    std::vector<BarField> fields;
    std::vector<std::string> fieldKeys;
    // Newest bars wanted.
    int32_t barCount = 0;
    // Seasonality: the first bar's date (YYYYMMDD) and the last year.
    int32_t firstDate = 0;
    int32_t lastYear = 0;
};

// Nullopt when the payload has no numeric key or names a type this server
// does not know: there is nothing to answer.
std::optional<DataRequest> ParseDataRequest(std::string_view payload);

// "DAR": a list or directory, "id,TYPE[,id]".
struct ListRequest {
    int64_t id = 0;
    std::string type;  // RYL, RRD, RGL, RRL, RSL, RIL, RICL, REL
};

// Nullopt for an unknown type or a key that is not a number.
std::optional<ListRequest> ParseListRequest(std::string_view payload);
// The reply code of a list type ("RYL" is answered by "XYL").
std::string ListReplyCode(std::string_view type);

// True when a symbol can be served: 1 to 32 bytes of Latin-1 text with no
// control character and none of ' " , \ (the program never sends those).
bool IsServableSymbol(std::string_view symbol);

}  // namespace ownserver
