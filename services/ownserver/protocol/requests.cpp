/*
 * Reads request payloads into structs and maps request types to reply codes. Each parser splits
 * the payload into fields and checks their number before it indexes them. For data requests, a bad
 * key or type gives nullopt, while a fault in the rest only leaves valid false, so the caller can
 * still answer under the right key and code. The readers fill the request as they go, so one that
 * is not valid may hold some of its values.
 */
#include "services/ownserver/protocol/requests.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <limits>
#include <utility>

#include "services/market/calendar.h"
#include "services/ownserver/protocol/request_line.h"

namespace ownserver {
namespace {

using Fields = std::vector<std::string_view>;

// Bounds the keys one request can ask for, and is checked before the count is used in any sum.
constexpr size_t kMostFieldKeys = 64;

// Types match exactly, case included. A new kind needs a row here, a case in ReadBody and one in
// ReplyCode.
constexpr std::array<std::pair<std::string_view, DataKind>, 10> kDataTypes = {{
    {"RID", DataKind::IndexBars},
    {"SY", DataKind::SymbolBars},
    {"RSID", DataKind::SectorBars},
    {"RGID", DataKind::GroupBars},
    {"SGS", DataKind::SymbolInfo},
    {"RQD", DataKind::Squeeze},
    {"RSEA", DataKind::Seasonality},
    {"S2K", DataKind::SymbolFields},
    {"C2K", DataKind::SectorFields},
    {"G2K", DataKind::GroupFields},
}};

// Request type and reply code. ParseListRequest also uses this table to tell which types are
// known.
constexpr std::array<std::pair<std::string_view, std::string_view>, 8> kListTypes = {{
    {"RYL", "XYL"},
    {"RRD", "XRD"},
    {"RGL", "XGL"},
    {"RRL", "XRL"},
    {"RSL", "XSL"},
    {"RIL", "XIL"},
    {"RICL", "XICL"},
    {"REL", "XEL"},
}};

// The whole text must be the number: "12x", " 12", "+12" and empty text fail, as does a number too
// large for the target type. The target may still have been written on failure, as with the 12 of
// "12x".
template <typename Number>
bool ReadNumber(std::string_view text, Number* out) {
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), *out);
    return ec == std::errc() && end == text.data() + text.size() && !text.empty();
}

bool ReadPositive(std::string_view text, int32_t* out) {
    return ReadNumber(text, out) && *out > 0;
}

bool IsBarInterval(char letter) {
    return std::string_view("DWMQY").find(letter) != std::string_view::npos;
}

// "name:L" with a one-letter interval after the last ':'.
bool SplitSeriesText(std::string_view text, std::string_view* name, char* interval) {
    // The last colon counts, so a name may hold colons itself: "A:B:D" is the name "A:B" with
    // interval D.
    const size_t colon = text.rfind(':');
    // Exactly one character must follow the colon; "ABC:" and "ABC:DW" are refused.
    if (colon == std::string_view::npos || colon + 2 != text.size()) return false;
    *name = text.substr(0, colon);
    *interval = text.back();
    return IsBarInterval(*interval);
}

bool ReadSymbolSeries(std::string_view text, DataRequest* request) {
    std::string_view name;
    if (!SplitSeriesText(text, &name, &request->interval) || !IsServableSymbol(name)) return false;
    // The name is a view into the payload, so it is copied for the request to keep.
    request->symbol = std::string(name);
    return true;
}

// "12:W" gives id 12 and interval W; an id of 0 or less is refused.
bool ReadIdSeries(std::string_view text, DataRequest* request) {
    std::string_view name;
    return SplitSeriesText(text, &name, &request->interval) && ReadPositive(name, &request->id);
}

bool ReadBarField(std::string_view name, BarField* field) {
    static constexpr std::pair<std::string_view, BarField> names[] = {
        {"open", BarField::Open},   {"high", BarField::High},     {"low", BarField::Low},
        {"close", BarField::Close}, {"volume", BarField::Volume},
    };
    // Names match in lower case only.
    for (const auto& [text, value] : names)
        if (text == name) return (*field = value), true;
    return false;
}

// "series,n,name1..name_n,count" from fields[2]; allowed holds the counts
// the type may ask for.
bool ReadBars(const Fields& f, std::initializer_list<int> allowed, DataRequest* request) {
    int32_t n = 0;
    if (f.size() < 5 || !ReadSymbolSeries(f[2], request) || !ReadNumber(f[3], &n)) return false;
    // This runs before the cast below, so a negative n never turns into a huge size.
    if (std::find(allowed.begin(), allowed.end(), n) == allowed.end()) return false;
    // Key, type, series, n and the final count make five fields besides the names:
    // "7,SY,ABC:D,1,close,100" has 6.
    if (f.size() != 5 + static_cast<size_t>(n)) return false;
    // Fields keep the order of the request, repeats included.
    for (int32_t i = 0; i < n; ++i)
        if (!ReadBarField(f[4 + i], &request->fields.emplace_back())) return false;
    return ReadPositive(f.back(), &request->barCount);
}

// The layout is that of ReadBars, with free keys in place of bar field names. bySymbol chooses
// whether the series names a symbol or a numeric id.
bool ReadFieldKeys(const Fields& f, bool bySymbol, DataRequest* request) {
    size_t n = 0;
    // n is unsigned, so "-1" already fails to read.
    if (f.size() < 5 || !ReadNumber(f[3], &n) || n == 0 || n > kMostFieldKeys) return false;
    if (f.size() != 5 + n) return false;
    if (!(bySymbol ? ReadSymbolSeries(f[2], request) : ReadIdSeries(f[2], request))) return false;
    for (size_t i = 0; i < n; ++i) {
        // Keys follow the rules for symbols: not empty, at most 32 bytes, no quotes or control
        // characters.
        if (!IsServableSymbol(f[4 + i])) return false;
        request->fieldKeys.emplace_back(f[4 + i]);
    }
    return ReadPositive(f.back(), &request->barCount);
}

// "m/d/yyyy", a day that exists.
bool ReadDate(std::string_view text, int32_t* date) {
    const Fields parts = SplitFields(text, '/');
    int32_t month = 0, day = 0, year = 0;
    if (parts.size() != 3 || !ReadNumber(parts[0], &month) || !ReadNumber(parts[1], &day) ||
        !ReadNumber(parts[2], &year))
        return false;
    // These ranges also keep the date computed below well within 32 bits.
    if (year < 1900 || year > 2100 || month < 1 || month > 12 || day < 1 || day > 31) return false;
    *date = year * 10000 + month * 100 + day;
    // 2/30/2023 passes the ranges above; only a date that comes back unchanged from its day number
    // is accepted.
    return market::DateOfDay(market::DayNumber(*date)) == *date;
}

// The dates are in the fifth and sixth fields; the fourth must be present but is not read.
bool ReadSeasonality(const Fields& f, DataRequest* request) {
    int32_t lastDate = 0;
    if (f.size() != 6 || !IsServableSymbol(f[2]) || !ReadDate(f[4], &request->firstDate) ||
        !ReadDate(f[5], &lastDate))
        return false;
    request->symbol = std::string(f[2]);
    request->lastYear = lastDate / 10000;
    // Only the years are compared: 1/2/1990 and 12/31/2020 give a first date of 19900102 and a
    // last year of 2020.
    return request->lastYear >= request->firstDate / 10000;
}

bool ReadSqueeze(const Fields& f, DataRequest* request) {
    // The interval is a field of its own here, not a suffix of the symbol, and must be one
    // character.
    if (f.size() != 6 || !IsServableSymbol(f[2]) || f[3].size() != 1) return false;
    request->symbol = std::string(f[2]);
    request->interval = f[3][0];
    // H is accepted here alone; the other series go through SplitSeriesText, which refuses it.
    if (!IsBarInterval(request->interval) && request->interval != 'H') return false;
    return ReadPositive(f[5], &request->barCount);
}

bool ReadBody(const Fields& f, DataRequest* request) {
    switch (request->kind) {
        // The braces list how many bar fields each type may name; any other number makes the
        // request invalid.
        case DataKind::IndexBars:
            return ReadBars(f, {1, 4}, request);
        case DataKind::SymbolBars:
            return ReadBars(f, {1, 4, 5}, request);
        case DataKind::SectorBars:
        // These two name no bar fields: "7,RSID,12:W,100" is complete.
        case DataKind::GroupBars:
            return f.size() == 4 && ReadIdSeries(f[2], request) &&
                   ReadPositive(f[3], &request->barCount);
        case DataKind::SymbolInfo:
            if (f.size() != 3 || !IsServableSymbol(f[2])) return false;
            request->symbol = std::string(f[2]);
            return true;
        case DataKind::Squeeze:
            return ReadSqueeze(f, request);
        case DataKind::Seasonality:
            return ReadSeasonality(f, request);
        case DataKind::SymbolFields:
            return ReadFieldKeys(f, true, request);
        case DataKind::SectorFields:
        case DataKind::GroupFields:
            return ReadFieldKeys(f, false, request);
    }
    // Reached only by a value outside the enum. With no default above, compilers can warn about a
    // kind without a case.
    return false;
}

}  // namespace

std::optional<LogonRequest> ParseLogonRequest(std::string_view payload) {
    // The fields are views into payload, so the distance from its start to f[4] is where the
    // service name begins: "u,p,1.2.3,2,A,B" gives offset 12 and the name "A,B".
    const Fields f = SplitFields(payload);
    if (f.size() < 4) return std::nullopt;
    LogonRequest logon;
    logon.user = std::string(f[0]);
    logon.password = std::string(f[1]);
    logon.version = std::string(f[2]);
    const Fields parts = SplitFields(f[2], '.');
    // Sixteen bits limit each version part to 0 to 65535, so "1.2.70000" is refused. The numbers
    // are only checked; the version is kept as text.
    uint16_t part = 0;
    if (parts.size() != 3) return std::nullopt;
    for (std::string_view text : parts)
        if (!ReadNumber(text, &part)) return std::nullopt;
    // Mode 2 needs a fifth field, though it may be empty; mode 3 allows exactly four.
    if (!ReadNumber(f[3], &logon.mode)) return std::nullopt;
    // The service name is the rest of the line: the program does not escape it.
    if (logon.mode == 2 && f.size() >= 5)
        logon.serviceName = std::string(payload.substr(f[4].data() - payload.data()));
    else if (logon.mode != 3 || f.size() != 4)
        return std::nullopt;
    return logon;
}

std::string_view ReplyCode(DataKind kind) {
    switch (kind) {
        case DataKind::IndexBars:
            return "XID";
        case DataKind::SymbolBars:
            return "DSB";
        case DataKind::SectorBars:
            return "XSID";
        case DataKind::GroupBars:
            return "XGID";
        case DataKind::SymbolInfo:
            return "XGS";
        case DataKind::Squeeze:
            return "XQD";
        case DataKind::Seasonality:
            return "XSEA";
        case DataKind::SymbolFields:
            return "XS2K";
        case DataKind::SectorFields:
            return "XC2K";
        case DataKind::GroupFields:
            return "XG2K";
    }
    return "";
}

std::optional<DataRequest> ParseDataRequest(std::string_view payload) {
    const Fields f = SplitFields(payload);
    DataRequest request;
    // The key is read first because a reply has to echo it; negative keys are refused.
    if (f.size() < 2 || !ReadNumber(f[0], &request.key) || request.key < 0) return std::nullopt;
    const auto type = std::find_if(kDataTypes.begin(), kDataTypes.end(),
                                   [&](const auto& entry) { return entry.first == f[1]; });
    if (type == kDataTypes.end()) return std::nullopt;
    request.kind = type->second;
    request.valid = ReadBody(f, &request);
    return request;
}

std::optional<ListRequest> ParseListRequest(std::string_view payload) {
    const Fields f = SplitFields(payload);
    ListRequest request;
    // Fields after the type are accepted but not read.
    if (f.size() < 2 || !ReadNumber(f[0], &request.id) || request.id < 0) return std::nullopt;
    if (ListReplyCode(f[1]).empty()) return std::nullopt;
    request.type = std::string(f[1]);
    return request;
}

std::string ListReplyCode(std::string_view type) {
    for (const auto& [request, reply] : kListTypes)
        if (request == type) return std::string(reply);
    return {};
}

bool IsServableSymbol(std::string_view symbol) {
    if (symbol.empty() || symbol.size() > 32) return false;
    for (const char c : symbol) {
        // char may be signed, and bytes from 0x80 up would then compare as negative.
        const auto byte = static_cast<uint8_t>(c);
        // 0x80 to 0x9F are control codes in Latin-1; printable characters resume at 0xA0.
        if (byte < 0x20 || byte == 0x7F || (byte >= 0x80 && byte < 0xA0)) return false;
        if (c == '\'' || c == '"' || c == ',' || c == '\\') return false;
    }
    return true;
}

}  // namespace ownserver
