#pragma once

namespace kqoapi {
struct bMonitor;
struct UBlock;
}  // namespace kqoapi

// Requests to the communication service (type 950). Each returns the request id it was sent
// under, 0 when its service code is held back, or a negative code. Securities are arrays of
// 32-byte slots, each a security text, NUL-terminated unless it fills the slot.
extern "C" {

// Headers.
int kqo_getheader(kqoapi::bMonitor* context, int count, const char* securities);
int kqo_getheaderx(kqoapi::bMonitor* context, int a, int b, int count, const char* securities);
int kqo_getheader_typed(kqoapi::bMonitor* context, int count, const int* keyTypes,
                        const char* securities);
int kqo_getheader_typedx(kqoapi::bMonitor* context, int count, const int* keyTypes,
                         const char* securities);

// Tick monitors; each clears the context's stop-all mark.
int kqo_tickmntr(kqoapi::bMonitor* context, int count, const char* securities);
int kqo_tickmntrx(kqoapi::bMonitor* context, int count, const char* securities, int value);
int kqo_tickmntr_typed(kqoapi::bMonitor* context, int count, const int* keyTypes,
                       const char* securities);
int kqo_tickmntr_typedx(kqoapi::bMonitor* context, int count, const int* keyTypes,
                        const char* securities);
int kqo_tickmntr_enhanced(kqoapi::bMonitor* context, int count, const int* keyTypes,
                          const char* securities, int fieldCount, const int* fieldIds, int value);
// texts: one 12-byte security text per id, or null.
int kqo_monitor_monid(kqoapi::bMonitor* context, int count, const int* monitorIds,
                      const char* texts);

// Stops; sent without trailer.
int kqo_stopmntr(kqoapi::bMonitor* context, int count, const int* monitorIds);
int kqo_stopmntr_enhanced(kqoapi::bMonitor* context, int count, const int* monitorIds,
                          int fieldCount, const int* fieldIds);
int kqo_stopall(kqoapi::bMonitor* context);

// Histories and time series.
int kqo_gettimeseries(kqoapi::bMonitor* context, const char* security, int start, int end);
// parameters: four words, needed when flags has bit 0x2 or 0x100.
int kqo_gettimeseriesx(kqoapi::bMonitor* context, const char* security, int keyType, int value,
                       int flags, const int* parameters);
int kqo_getticks(kqoapi::bMonitor* context, const char* security);
int kqo_gethistory(kqoapi::bMonitor* context, const char* security, int v1, int v2, int v3, int v4,
                   int v5);
int kqo_gethistoryx(kqoapi::bMonitor* context, const char* security, int v1, int v2, int v3, int v4,
                    int v5);
int kqo_fullgethistory(kqoapi::bMonitor* context, int securityCount, const char* securities,
                       const int* keyTypes, const int* currencyTypes, const char* startDate,
                       const char* endDate, int fieldCount, const int* fieldIds, int periodicity,
                       int maxPoints);
int kqo_fullgethistoryx(kqoapi::bMonitor* context, int securityCount, const char* securities,
                        const int* keyTypes, const int* currencyTypes, const char* startDate,
                        const char* endDate, int fieldCount, const int* fieldIds, int periodicity,
                        int maxPoints);
// The multiple extended history (code 46): as kqo_fullgethistory without currency types. Body
// in network order: u32 number of securities (1 to 8), u32 maximum points, u32 3, u32
// periodicity, the start and end dates (YYYYMMDD) NUL-terminated at body offsets 16 and 48,
// from offset 80 the securities NUL-terminated back to back, one u32 key type per security,
// u32 number of fields (1 to 5) and the field ids. The reply (kind 46) is the full history's
// without the field mask. -1996 with a log line for missing arrays or dates and counts out of
// range, -1965 for a body of 2048 bytes or more.
int kqo_mgethistoryx(kqoapi::bMonitor* context, int securityCount, const char* securities,
                     const int* keyTypes, const char* startDate, const char* endDate,
                     int fieldCount, const int* fieldIds, int periodicity, int maxPoints);
// The intraday raw ticks of one security (code 75). request: int32 words {start, end, flags,
// event count k, k event types}, requestSize its size in bytes. Body in network order: the
// security NUL-terminated in a 36-byte field, u32 value, then the request's 4 + k words. -1996
// for a missing security or request, a security of more than 35 characters, a request under 20
// bytes or shorter than its count says, or a count outside 1 to 16.
int kqo_get_intraday_rawticks(kqoapi::bMonitor* context, const char* security, int value,
                              const int* request, int requestSize);

// Reference data.
// overrideTexts: one 32-byte slot per override.
int kqo_getdata(kqoapi::bMonitor* context, int keyType, const char* security, int fieldCount,
                const int* fieldIds, int overrideCount, const int* overrideIds,
                const char* overrideTexts);
// Reference data of several securities (code 37). Securities and override texts in 32-byte
// slots. Body in network order: u32 number of securities (1 to 10), the securities
// NUL-terminated back to back, one u32 key type per security, u32 number of fields (at least
// 1), the field ids, u32 number of overrides, the override field ids, the override texts
// NUL-terminated back to back. The reply (kind 37) holds one entry per security, each one
// NUL-terminated text per field. -1996 for missing arrays or counts out of range, -1965 for a
// message of more than 2047 bytes before its trailer.
int kqo_getdatax(kqoapi::bMonitor* context, int securityCount, const char* securities,
                 const int* keyTypes, int fieldCount, const int* fieldIds, int overrideCount,
                 const int* overrideIds, const char* overrideTexts);
// flag set: asks for the time zone (field 6996 of "USD Currency") as the application's own
// question, whose answer comes back as reply kind 36; flag clear: forgets the question.
int kqo_gettimezone(kqoapi::bMonitor* context, int flag);
int kqo_tklookup(kqoapi::bMonitor* context, const char* first, const char* second,
                 const char* third);

// Users and entitlements.
int kqo_get_realtime_permission(kqoapi::bMonitor* context, int v1, int v2, int v3, int v4, int v5);
int kqo_get_authorization(kqoapi::bMonitor* context, int v1, int v2, int v3, int v4, int v5);
int kqo_get_user_entitlements(kqoapi::bMonitor* context, int v1, int v2, int v3, int v4, int v5);
int kqo_get_security_entitlements(kqoapi::bMonitor* context, int count, const int* values,
                                  const char* securities);
int kqo_get_security_entitlements_for_user(kqoapi::bMonitor* context, int first, int second,
                                           int count, const int* values, const char* securities);
int kqo_validate_zwnt_logon(kqoapi::bMonitor* context, int v1, int v2, int v3, int v4, int v5,
                            int sixth);

// Features: bit 0 feature 1, bit 1 feature 2. 0 when nothing is left to ask for.
int kqo_enablefeature(kqoapi::bMonitor* context, int features);
int kqo_enableccs(kqoapi::bMonitor* context);

// Custom VWAP monitors: new-format messages with a BER payload (subscribe 1208, desubscribe
// 1210, service code 0). The answers come back through kqo_rcvdata as reply kinds 76
// (subscription started: stream id, handle, result), 77 (stopped) and 78 (subscription data).
// Start: vwapFieldId 94 (the vendor's VWAP) or 108 (the market's); security a 32-byte text
// field; overrideValues one 32-byte text field per override field id (5821 start time, 5822
// end time, 22358/22359 lowest and highest price, 22360/22361 smallest and largest size); the
// last argument is not used. The request id, or -1996 for another VWAP field id (nothing is
// sent), a null security or override arrays missing for their count, -2007 when the request
// can't be encoded, or the send's error (-1907 no context, -1905 no live peer, -1939, -1938,
// -1986).
int kqo_tickmntr_custom_vwap(kqoapi::bMonitor* context, int vwapFieldId, int keyType,
                             const char* security, int overrideCount, const int* overrideFieldIds,
                             const char* overrideValues, int unused);
// Stop: the 64-bit handle of the subscription (kind 76) as its low and high words. The request
// id, -2007 or the send's error as above.
int kqo_stopmntr_custom_vwap(kqoapi::bMonitor* context, unsigned handleLow, unsigned handleHigh);

// User messages: the block serialised is the body.
int kqo_send_user(kqoapi::bMonitor* context, int serviceCode, unsigned flags,
                  const kqoapi::UBlock* block);
int kqo_send_user_t(kqoapi::bMonitor* context, int serviceCode, unsigned flags, int value,
                    const kqoapi::UBlock* block);
}
