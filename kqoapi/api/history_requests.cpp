/*
 * Builds the history, time series and raw tick requests. The simple history calls share
 * SendHistory and the multi-security ones share SendFullHistory, each with a constant record that
 * supplies service code and log text; the others fill their bodies themselves. Arguments are
 * checked first and the size is fixed next, then BeginRequest gives the message, the body is
 * written in order and SendExportRequest sends it. Depending on the request, the security travels
 * in the message description or in the body. A bit in the context's trace flags adds log lines for
 * the two shared senders.
 */
#include <cstring>

#include "kqoapi/api/request_exports.h"
#include "kqoapi/api/result_codes.h"
#include "kqoapi/monitor/monitor.h"
#include "kqoapi/request/export_request.h"
#include "kqoapi/request/request_send.h"
#include "kqoapi/trace/trace.h"

using kqoapi::bMonitor;
using kqoapi::bTrace;
using kqoapi::RequestBody;

namespace {

constexpr int kNoSecurity = -1951;
constexpr int kMissingParameters = -1952;
constexpr std::uint32_t kTraceRequests = 8;
// Either bit makes kqo_gettimeseriesx read its parameters: flags 0x100 alone is enough, flags 0x4
// is not.
constexpr int kParameterFlags = 0x2 | 0x100;
constexpr std::uint32_t kNoParameterFlags = 0xFF0000;
constexpr int kMaxHistorySecurities = 8;
constexpr int kMaxHistoryFields = 5;
constexpr long kMaxHistoryBody = 2048;
// The dates lie in fixed 32-byte fields of the body: 16 to 48 and 48 to 80.
constexpr long kStartDateOffset = 16;
constexpr long kEndDateOffset = 48;
// One less than the 32-byte field, so the last byte stays free of date characters.
constexpr long kDateFieldChars = 31;
constexpr long kHistorySecuritiesOffset = 80;
// The raw-tick request carries its security in a field of its own size.
constexpr long kRawTickSecurityField = 36;
constexpr int kRawTickRequestWords = 4;
// Events are a nibble of the tick records: no list needs more than their sixteen values.
constexpr int kMostRawTickEvents = 16;

// Reads the context unchecked, so it may be called only after the null check.
bool TracesRequests(const bMonitor* context) {
    return (context->traceFlags & kTraceRequests) != 0;
}

// submittedLine is a format string and must take a long, an int precision and a text, in that
// order, as SendHistory passes them. invalidLine is printed as plain text.
struct History {
    std::int32_t serviceCode;
    const char* invalidLine;
    const char* submittedLine;
};

// The reference to an array of five keeps the loop over v in step with the 20-byte body size. A
// null security is logged without asking TracesRequests, while the submitted line depends on it.
int SendHistory(bMonitor* context, const History& h, const char* security, const int (&v)[5]) {
    if (context == nullptr) return kqoapi::kNoContext;
    if (security == nullptr) {
        bTrace(0, "%s", h.invalidLine);
        return kqoapi::kNullArgument;
    }
    const long size = kqoapi::kMsgHeaderSize + 5 * 4;
    unsigned char* message = kqoapi::BeginRequest(context, h.serviceCode, size);
    if (message == nullptr) return kqoapi::kNoMessageMemory;
    // Both forms name their security in the description, which the compact header keeps for
    // codes 8 and 28: without it the service has nothing to look up.
    kqoapi::SetSecurityDescription(message, security);
    RequestBody body(message, size);
    for (int value : v) body.Network(value);
    const int result = kqoapi::SendExportRequest(context, message, body);
    if (TracesRequests(context)) {
        // Used as the precision of %.*s, so the log prints no further than the measured text.
        const int length = static_cast<int>(kqoapi::SecurityLength(security, 0));
        bTrace(0, h.submittedLine, static_cast<long>(result), length, security);
    }
    return result;
}

// Borrowed pointers to the caller's arguments, bundled so that three exports can share one sender.
// securities, keyTypes and, where used, currencyTypes hold securityCount entries; fieldIds holds
// fieldCount.
struct FullHistory {
    int securityCount;
    const char* securities;
    const int* keyTypes;
    const int* currencyTypes;
    const char* startDate;
    const char* endDate;
    int fieldCount;
    const int* fieldIds;
    int periodicity;
    int maxPoints;
};

// The multi-security histories: the full ones carry a currency type per security, the
// multiple extended one doesn't.
struct FullHistoryExport {
    const char* name;
    const char* request;
    std::int32_t serviceCode;
    bool withCurrencies;
};

constexpr FullHistoryExport kFullHistory{"kqo_fullgethistory", "fullgethistory", 61, true};
constexpr FullHistoryExport kFullHistoryX{"kqo_fullgethistory", "fullgethistory", 95, true};
constexpr FullHistoryExport kMultipleHistoryX{"kqo_mgethistoryx", "mgethistoryx", 46, false};

// What is wrong with the arguments, as the log line names it; null when nothing is.
const char* FullHistoryFault(const FullHistoryExport& e, const FullHistory& f) {
    // Pointers are tested before counts, so a call with several faults reports the first in this
    // order. All tests must pass before FullHistoryBodySize runs, since it reads the securities.
    if (f.securities == nullptr) return "keys = 0 ";
    if (f.keyTypes == nullptr || f.fieldIds == nullptr) return "KeyTypes = 0 ";
    // Lets kqo_mgethistoryx pass null, as its request has no currency words.
    if (e.withCurrencies && f.currencyTypes == nullptr) return "CurrencyTypes = 0 ";
    if (f.startDate == nullptr || f.endDate == nullptr) return "Date = 0 ";
    if (f.securityCount < 1 || f.securityCount > kMaxHistorySecurities)
        return "invalid number of securities ";
    if (f.fieldCount < 1 || f.fieldCount > kMaxHistoryFields) return "invalid number of fields ";
    return nullptr;
}

// Starts from the fixed 80 bytes of words and dates, then adds each text with one byte more, the
// words per security, the field count and the field ids. Two securities of 12 characters with
// currencies and one field give 80 + 26 + 4 * (4 + 1 + 1) = 130.
long FullHistoryBodySize(const FullHistoryExport& e, const FullHistory& f) {
    long size = kHistorySecuritiesOffset;
    for (int i = 0; i < f.securityCount; ++i) size += kqoapi::SecurityLength(f.securities, i) + 1;
    const int perSecurity = e.withCurrencies ? 2 : 1;
    return size + 4L * (perSecurity * f.securityCount + 1 + f.fieldCount);
}

int SendFullHistory(bMonitor* context, const FullHistoryExport& e, const FullHistory& f) {
    if (context == nullptr) return kqoapi::kNoContext;
    if (const char* fault = FullHistoryFault(e, f)) {
        bTrace(0, "%s: !!! Invalid %s request, %s\n", e.name, e.request, fault);
        return kqoapi::kNullArgument;
    }
    const long bodySize = FullHistoryBodySize(e, f);
    // The limit itself is refused, so the largest body is 2047 bytes.
    if (bodySize >= kMaxHistoryBody) return kqoapi::kBodyTooLong;
    const long size = kqoapi::kMsgHeaderSize + bodySize;
    unsigned char* message = kqoapi::BeginRequest(context, e.serviceCode, size);
    if (message == nullptr) return kqoapi::kNoMessageMemory;
    RequestBody body(message, size);
    // These four words fill bytes 0 to 15, which puts the start date at kStartDateOffset without a
    // seek. Adding or dropping a word would move that date out of its field.
    body.Network(f.securityCount);
    body.Network(f.maxPoints);
    body.Network(3);
    body.Network(f.periodicity);
    body.Text(f.startDate, kDateFieldChars);
    // A date may be shorter than its field, so the next position is set outright and doesn't
    // depend on the text.
    body.SeekBody(kEndDateOffset);
    body.Text(f.endDate, kDateFieldChars);
    body.SeekBody(kHistorySecuritiesOffset);
    for (int i = 0; i < f.securityCount; ++i) body.Security(f.securities, i);
    // The numbers follow after all the texts and belong to the securities by position.
    for (int i = 0; i < f.securityCount; ++i) body.Network(f.keyTypes[i]);
    if (e.withCurrencies) {
        for (int i = 0; i < f.securityCount; ++i) body.Network(f.currencyTypes[i]);
    }
    body.Network(f.fieldCount);
    for (int i = 0; i < f.fieldCount; ++i) body.Network(f.fieldIds[i]);
    const int result = kqoapi::SendExportRequest(context, message, body);
    if (!TracesRequests(context)) return result;
    bTrace(0, "%s: Request %li for the following %li securities is submitted \n", e.name,
           static_cast<long>(result), static_cast<long>(f.securityCount));
    // Slots lie a fixed distance apart, so entry i starts at kSecuritySlotSize * i whatever the
    // length of the texts before it.
    for (int i = 0; i < f.securityCount; ++i) {
        bTrace(0, "%s: security requested is %.*s \n", e.name,
               static_cast<int>(kqoapi::SecurityLength(f.securities, i)),
               f.securities + kqoapi::kSecuritySlotSize * i);
    }
    return result;
}

}  // namespace

extern "C" int kqo_gettimeseries(bMonitor* context, const char* security, int start, int end) {
    if (context == nullptr) return kqoapi::kNoContext;
    if (security == nullptr) return kNoSecurity;
    // Start and end are the whole body; the security goes in the description.
    const long size = kqoapi::kMsgHeaderSize + 8;
    unsigned char* message = kqoapi::BeginRequest(context, 7, size);
    if (message == nullptr) return kqoapi::kNoMessageMemory;
    kqoapi::SetSecurityDescription(message, security);
    RequestBody body(message, size);
    body.Host(start);
    body.Host(end);
    return kqoapi::SendExportRequest(context, message, body);
}

// The same service 7 request with zero for both start and end.
extern "C" int kqo_getticks(bMonitor* context, const char* security) {
    return kqo_gettimeseries(context, security, 0, 0);
}

extern "C" int kqo_gettimeseriesx(bMonitor* context, const char* security, int keyType, int value,
                                  int flags, const int* parameters) {
    if (context == nullptr) return kqoapi::kNoContext;
    if (security == nullptr) return kNoSecurity;
    const bool withParameters = (flags & kParameterFlags) != 0;
    // Refused before a message is begun, because the four parameters are read without a further
    // check.
    if (withParameters && parameters == nullptr) return kMissingParameters;
    // Room for the longer form, eight words or 32 bytes; the form without parameters writes five
    // words.
    const long size = kqoapi::kMsgHeaderSize + 4 * 8;
    unsigned char* message = kqoapi::BeginRequest(context, 30, size);
    if (message == nullptr) return kqoapi::kNoMessageMemory;
    kqoapi::SetSecurityDescription(message, security);
    RequestBody body(message, size);
    // The body mixes both kinds of word: value and flags go in through Host, those after them
    // through Network.
    body.Host(value);
    body.Host(flags);
    body.Network(1);
    body.Network(keyType);
    if (withParameters) {
        for (int i = 0; i < 4; ++i) body.Network(parameters[i]);
    } else {
        body.Network(0);
        // The header is loaded as a copy, so the added flags reach the message only once it is
        // stored back, and that has to happen before the send.
        kqoapi::MsgHeader header = kqoapi::LoadMsgHeader(message);
        header.flags |= kNoParameterFlags;
        kqoapi::StoreMsgHeader(message, header);
    }
    return kqoapi::SendExportRequest(context, message, body);
}

// Shares its body layout with kqo_gethistoryx; only the service code, 8 here and 28 there, and the
// log text differ.
extern "C" int kqo_gethistory(bMonitor* context, const char* security, int v1, int v2, int v3,
                              int v4, int v5) {
    static constexpr History kHistory{8, "kqo_gethistory: !!! Invalid timeseries request Key = 0\n",
                                      "kqo_gethistory: Request %li for <%.*s> is submitted \n"};
    return SendHistory(context, kHistory, security, {v1, v2, v3, v4, v5});
}

extern "C" int kqo_gethistoryx(bMonitor* context, const char* security, int v1, int v2, int v3,
                               int v4, int v5) {
    static constexpr History kHistory{28,
                                      "kqo_gethistoryx: !!! Invalid timeseries request, Key = 0 \n",
                                      "kqo_gethistoryx: Request %li for <%.*s> is submitted \n"};
    return SendHistory(context, kHistory, security, {v1, v2, v3, v4, v5});
}

extern "C" int kqo_fullgethistory(bMonitor* context, int securityCount, const char* securities,
                                  const int* keyTypes, const int* currencyTypes,
                                  const char* startDate, const char* endDate, int fieldCount,
                                  const int* fieldIds, int periodicity, int maxPoints) {
    return SendFullHistory(context, kFullHistory,
                           {securityCount, securities, keyTypes, currencyTypes, startDate, endDate,
                            fieldCount, fieldIds, periodicity, maxPoints});
}

extern "C" int kqo_fullgethistoryx(bMonitor* context, int securityCount, const char* securities,
                                   const int* keyTypes, const int* currencyTypes,
                                   const char* startDate, const char* endDate, int fieldCount,
                                   const int* fieldIds, int periodicity, int maxPoints) {
    return SendFullHistory(context, kFullHistoryX,
                           {securityCount, securities, keyTypes, currencyTypes, startDate, endDate,
                            fieldCount, fieldIds, periodicity, maxPoints});
}

// The null currency pointer goes together with withCurrencies being false in kMultipleHistoryX;
// with it true, FullHistoryFault would refuse each call.
extern "C" int kqo_mgethistoryx(bMonitor* context, int securityCount, const char* securities,
                                const int* keyTypes, const char* startDate, const char* endDate,
                                int fieldCount, const int* fieldIds, int periodicity,
                                int maxPoints) {
    return SendFullHistory(context, kMultipleHistoryX,
                           {securityCount, securities, keyTypes, nullptr, startDate, endDate,
                            fieldCount, fieldIds, periodicity, maxPoints});
}

// request is an array of ints whose size is given in bytes: four leading words, the last of them
// the event count, then one word per event.
extern "C" int kqo_get_intraday_rawticks(bMonitor* context, const char* security, int value,
                                         const int* request, int requestSize) {
    if (context == nullptr) return kqoapi::kNoContext;
    // The scan stops after 36 bytes, so a text with no end in that range is refused; 35 characters
    // is the longest accepted.
    if (security == nullptr || request == nullptr ||
        strnlen(security, kRawTickSecurityField) >= kRawTickSecurityField)
        return kqoapi::kNullArgument;
    const long head = 4L * kRawTickRequestWords;
    // At least one event has to fit, 20 bytes in all, which also makes sure request[3] may be read
    // next.
    if (requestSize < head + 4) return kqoapi::kNullArgument;
    const int events = request[kRawTickRequestWords - 1];
    // The count comes out of the caller's array, so it is bounded before it sizes anything. Three
    // events need 16 + 12 = 28 bytes; bytes beyond the need are accepted but not sent.
    if (events < 1 || events > kMostRawTickEvents || head + 4L * events > requestSize)
        return kqoapi::kNullArgument;
    const int words = kRawTickRequestWords + events;
    // Security field, value word and copied words: three events give 36 + 4 + 28 = 68 bytes after
    // the header.
    const long size = kqoapi::kMsgHeaderSize + kRawTickSecurityField + 4 + 4L * words;
    unsigned char* message = kqoapi::BeginRequest(context, 75, size);
    if (message == nullptr) return kqoapi::kNoMessageMemory;
    RequestBody body(message, size);
    body.Text(security, kRawTickSecurityField - 1);
    // A short security ends inside its field; the seek puts value at offset 36 regardless.
    body.SeekBody(kRawTickSecurityField);
    body.Network(value);
    for (int i = 0; i < words; ++i) body.Network(request[i]);
    return kqoapi::SendExportRequest(context, message, body);
}
