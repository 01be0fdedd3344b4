#ifndef ZEB_ZEB_H
#define ZEB_ZEB_H

/* The data-feed adapter's plain C interface. Handles are 32-bit ids from the
   adapter's handle table, never addresses; 0 means failure. Time values are
   32-bit seconds since 1970-01-01 of a wall-clock date and time, without zone. */

#include <float.h>
#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

/* The no-value marker of every adapter double: the smallest normal double. */
#define ZEB_NO_VALUE DBL_MIN

/* Status callback: (status, user). */
typedef void (*ZEBStatusCallback)(int32_t status, uint32_t user);
/* Data callback of quotes, level-2 books and bar series: (handle, reason, user). */
typedef void (*ZEBDataCallback)(uint32_t handle, int32_t reason, uint32_t user);

enum {
    ZEB_STATUS_CONNECTED = 1,
    ZEB_STATUS_CLOSED = 2,
    ZEB_STATUS_IDENTIFY_FAILED = 3,
    ZEB_STATUS_NO_CONNECTION = 4
};

/* Services mask of ZEBGetServices. */
enum {
    ZEB_SERVICE_QUOTES = 0x1,
    ZEB_SERVICE_BARS = 0x2,
    ZEB_SERVICE_HISTORY_BARS = 0x4,
    ZEB_SERVICE_TRADE_WINDOW = 0x8000
};

/* Data callback reasons. Quotes: 2 complete, 3 fields updated. Level-2 books:
   3. Bar series: 2 title known, 3 history loaded, 4 last bar updated, 5 bars
   appended, 6 no history: the service does not know the symbol or refused its
   history, so the series stays without bars (a client that waited for reason 3
   would otherwise wait for ever). */
enum {
    ZEB_REASON_COMPLETE = 2,
    ZEB_REASON_UPDATED = 3,
    ZEB_REASON_TITLE = 2,
    ZEB_REASON_HISTORY = 3,
    ZEB_REASON_LAST_BAR = 4,
    ZEB_REASON_BARS_APPENDED = 5,
    ZEB_REASON_NO_HISTORY = 6
};

/* Quote field ids. */
enum {
    ZEB_QF_SYMBOL = 0,
    ZEB_QF_NAME = 1,
    ZEB_QF_OPEN = 7,
    ZEB_QF_HIGH = 8,
    ZEB_QF_LOW = 9,
    ZEB_QF_LAST = 10,
    ZEB_QF_LAST_TRADE = 11,
    ZEB_QF_TRADE_SIZE = 12,
    ZEB_QF_VOLUME = 13,
    ZEB_QF_TRADE_TIME = 14,
    ZEB_QF_NET_CHANGE = 15,
    ZEB_QF_PERCENT_CHANGE = 16,
    ZEB_QF_BID = 17,
    ZEB_QF_BID_SIZE = 18,
    ZEB_QF_ASK = 19,
    ZEB_QF_ASK_SIZE = 20,
    ZEB_QF_PREV_CLOSE = 21,
    ZEB_QF_TEXT1 = 22,
    ZEB_QF_TEXT2 = 23,
    ZEB_QF_TEXT3 = 24,
    ZEB_QF_TEXT4 = 25,
    ZEB_QF_COUNT = 29
};

/* Bar-series columns. */
enum { ZEB_BS_OPEN = 0, ZEB_BS_HIGH = 1, ZEB_BS_LOW = 2, ZEB_BS_CLOSE = 3, ZEB_BS_VOLUME = 4 };

/* Change flags of an L2_DATA entry. */
enum { ZEB_L2_PRICE_CHANGED = 0x10, ZEB_L2_SIZE_CHANGED = 0x20 };

/* One entry of a level-2 book side. */
typedef struct L2_DATA {
    uint32_t id; /* 0xFFFFFFFF for the entry built from the quote */
    int32_t flags;
    char source[8]; /* NUL-padded */
    double price;
    int32_t size;
} L2_DATA;

/* One option-chain entry; it owns both texts. */
typedef struct OPTION_DATA {
    char* symbol;
    char* description;
} OPTION_DATA;

/* Adapter and connection. */
void ZEBSetStatusCallback(ZEBStatusCallback callback, uint32_t user);
int32_t ZEBConnect(void);
void ZEBDisconnect(void);

/* Quotes. */
uint32_t ZEBQCreate(const char* symbol, ZEBDataCallback callback, uint32_t user);
int32_t ZEBQInit(uint32_t handle);
void ZEBQRelease(uint32_t handle);
int32_t ZEBQIsComplete(uint32_t handle);
int32_t ZEBQGetFieldDouble(uint32_t handle, int32_t field, double* value);
int32_t ZEBQGetFieldDWORD(uint32_t handle, int32_t field, uint32_t* value);
int32_t ZEBQGetFieldString(uint32_t handle, int32_t field, char* buffer, int32_t length);
int32_t ZEBQFieldChanged(uint32_t handle, int32_t field);
void ZEBQLock(uint32_t handle);
void ZEBQUnlock(uint32_t handle);

/* Level-2 books. */
uint32_t ZEBL2Create(const char* symbol, ZEBDataCallback callback, uint32_t user);
int32_t ZEBL2Init(uint32_t handle);
void ZEBL2Release(uint32_t handle);
void ZEBL2Lock(uint32_t handle);
void ZEBL2Unlock(uint32_t handle);
int32_t ZEBL2BidCount(uint32_t handle);
int32_t ZEBL2AskCount(uint32_t handle);
L2_DATA* ZEBL2Bid(uint32_t handle, int32_t index);
L2_DATA* ZEBL2Ask(uint32_t handle, int32_t index);

/* Option chains. */
uint32_t ZEBOCCreate(const char* symbol, ZEBDataCallback callback, uint32_t user);
int32_t ZEBOCInit(uint32_t handle);
void ZEBOCRelease(uint32_t handle);
void ZEBOCLock(uint32_t handle);
void ZEBOCUnlock(uint32_t handle);
int32_t ZEBOCCallCount(uint32_t handle);
int32_t ZEBOCPutCount(uint32_t handle);
OPTION_DATA* ZEBOCCall(uint32_t handle, int32_t index);
OPTION_DATA* ZEBOCPut(uint32_t handle, int32_t index);

/* Bar series. Session start and end are seconds after midnight. */
uint32_t ZEBBSCreate(const char* symbol, const char* interval, int32_t sessionStart,
                     int32_t sessionEnd, int32_t barCount, ZEBDataCallback callback, uint32_t user);
void ZEBBSRelease(uint32_t handle);
void ZEBBSLock(uint32_t handle);
void ZEBBSUnlock(uint32_t handle);
int32_t ZEBBSGetBarCount(uint32_t handle);
int32_t ZEBBSGetTime(uint32_t handle, int32_t bar, int32_t* time);
int32_t ZEBBSGetRecord(uint32_t handle, int32_t bar, int32_t column, double* value);
int32_t ZEBBSGetExpr(uint32_t handle, char* buffer, int32_t length);
int32_t ZEBBSGetTitle(uint32_t handle, char* buffer, int32_t length);

/* Time values. */
int32_t MakeTime(int32_t year, int32_t month, int32_t day, int32_t hour, int32_t minute,
                 int32_t second);
void GetTime(int32_t time, int32_t* year, int32_t* month, int32_t* day, int32_t* hour,
             int32_t* minute, int32_t* second);

/* Description of the adapter. */
uint32_t ZEBGetServices(void);
void ZEBGetServiceName(char* buffer, int32_t length);
int32_t ZEBNeedsAppInfo(void);
void ZEBSetAppInfo(const char* name, int32_t major, int32_t minor, int32_t build, int32_t other);
const char* ZEBGetHelpURL(void);
const char* ZEBGetSymbolURL(void);

/* Ticker window: this adapter offers none. The parent is a window id of the
   window system layer. */
uint32_t ZEBTWCreate(uintptr_t parent, uint32_t id);
void ZEBTWDestroy(uint32_t window);
int32_t ZEBTWGetDefaultHeight(uint32_t window);
int32_t ZEBTWGetDefaultWidth(uint32_t window);
void ZEBTWResize(uint32_t window, int32_t x, int32_t y, int32_t width, int32_t height);
void ZEBTWSetSymbol(uint32_t window, const char* symbol);
void ZEBTWShow(uint32_t window, int32_t show);

#ifdef __cplusplus
}
#endif

#endif /* ZEB_ZEB_H */
