/*
 * Checks the request exports byte by byte against a peer in the same process: what each one sends,
 * what it returns, and what it refuses. SentRows and RefusedRows hold the expected outcomes as
 * tables of calls, and the tests below run them on the fixture's connected context and read the
 * messages back with NextRequest. Request ids start at 1 in each test and move on with each
 * accepted request, so results depend on the order of calls, and messages must be read in the
 * order they were sent. Tests that compare allocations with frees check that messages are released
 * when nothing can be sent.
 */
#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <random>
#include <string>
#include <vector>

#include "kqoapi/api/admin_exports.h"
#include "kqoapi/api/request_exports.h"
#include "kqoapi/api/ublock_exports.h"
#include "kqoapi/monitor/memory.h"
#include "kqoapi/monitor/peer_version.h"
#include "kqoapi/request/client_info_answer.h"
#include "kqoapi/request/monitor_table.h"
#include "kqoapi/tests/request_export_peer.h"

namespace kqoapi::testing {
namespace {

// Securities in 32-byte slots, as callers pass them.
std::vector<char> Slots(std::initializer_list<std::string> texts) {
    std::vector<char> slots;
    for (const std::string& text : texts) {
        std::string slot = text;
        // Pads with NULs up to the slot size. A text of exactly 32 characters fills its slot and
        // leaves no NUL, which TextsNeverRunPastTheirSlotOrField relies on.
        slot.resize(32, '\0');
        slots.insert(slots.end(), slot.begin(), slot.end());
    }
    return slots;
}

// Texts as a message body holds them: packed one after the other, each closed by one NUL and
// without slot padding. "IBM Stock" takes 10 bytes here against 32 in Slots.
Bytes Texts(std::initializer_list<std::string> texts) {
    Bytes out;
    for (const std::string& text : texts) {
        out.insert(out.end(), text.begin(), text.end());
        out.push_back(0);
    }
    return out;
}

// Joins the parts without padding or alignment, so a word that follows a text may start at an odd
// offset, as it does on the wire.
Bytes RequestExportsCat(std::initializer_list<Bytes> parts) {
    Bytes out;
    for (const Bytes& part : parts) out.insert(out.end(), part.begin(), part.end());
    return out;
}

// Words in network byte order, which is how nearly all body words travel.
Bytes N(std::initializer_list<std::int64_t> words) {
    Bytes out;
    return Net(out, words);
}

// Words in the byte order of this machine, for the one word that is sent unconverted: the first of
// a time series request.
Bytes H(std::initializer_list<std::int64_t> words) {
    Bytes out;
    return Host(out, words);
}

// These outlive the table functions. Rows keep lambdas that use the data pointers long after the
// function that built the rows has returned.
const std::vector<char> kTwo = Slots({"IBM Stock", "MSFT Stock"});
const std::vector<char> kOne = Slots({"IBM Stock"});
const int kKeyTypes[] = {7, 8};
const int kIds[] = {11, 12};
// 10 + 11 = 21 bytes, the packed form of the 64 bytes in kTwo.
const Bytes kTwoTexts = Texts({"IBM Stock", "MSFT Stock"});
const Bytes kOneText = Texts({"IBM Stock"});
// Resumed monitors without texts: 12 bytes, no room for a NUL.
const Bytes kUnknown(std::begin("Unknown sec."), std::end("Unknown sec.") - 1);

// One call and the message it must produce. Rows come in two kinds: with an empty result the
// export returns the next request id and the message carries the same id, while a set result is
// returned as it stands and the message carries requestId instead.
struct Sent {
    const char* name;
    // Takes the context as an argument so that the same row can also be run with a null one.
    std::function<int(bMonitor*)> call;
    std::int32_t type;
    std::int32_t wireCode;  // as a 1.7.6.0 peer gets it
    std::string description;
    // The bytes between the header and the trailer, or up to the end of the message where there is
    // no trailer.
    Bytes body;
    // Whether the trailer offset in the header is non-zero. Such messages are longer than header
    // and body together.
    bool trailer;
    std::optional<int> result;    // none: the request id
    std::int32_t requestId = -1;  // -1: the request id
};

// Builds the rows anew on each call. The rows are run in this order on one context, so a row that
// changes the context affects those after it: enablefeature expects both of its features in the
// body because no earlier row has asked for either.
std::vector<Sent> SentRows() {
    // A pointer to a string literal, captured by value, so it stays valid inside the returned
    // rows.
    const char* const d = "20260101";
    return {
        {"getheader",
         [](bMonitor* c) { return kqo_getheader(c, 2, kTwo.data()); },
         950,
         1,
         "GETHEADER request",
         RequestExportsCat({N({2}), kTwoTexts}),
         true,
         {}},
        {"getheaderx",
         [](bMonitor* c) { return kqo_getheaderx(c, 5, 6, 1, kOne.data()); },
         950,
         38,
         "",
         RequestExportsCat({N({5, 6, 1}), kOneText}),
         true,
         {}},
        {"getheader_typed",
         [](bMonitor* c) { return kqo_getheader_typed(c, 2, kKeyTypes, kTwo.data()); },
         950,
         15,
         "GETHEADER request",
         RequestExportsCat({N({2, 7, 8}), kTwoTexts}),
         true,
         {}},
        {"getheader_typedx",
         [](bMonitor* c) { return kqo_getheader_typedx(c, 2, kKeyTypes, kTwo.data()); },
         950,
         87,
         "",
         RequestExportsCat({N({2, 7, 8}), kTwoTexts}),
         true,
         {}},
        {"tickmntr",
         [](bMonitor* c) { return kqo_tickmntr(c, 1, kOne.data()); },
         950,
         2,
         "=TICKMONITOR",
         RequestExportsCat({N({1}), kOneText}),
         true,
         {}},
        {"tickmntrx value 0",
         [](bMonitor* c) { return kqo_tickmntrx(c, 1, kOne.data(), 0); },
         950,
         2,
         "=TICKMONITOR",
         RequestExportsCat({N({1}), kOneText}),
         true,
         {}},
        {"tickmntrx",
         [](bMonitor* c) { return kqo_tickmntrx(c, 1, kOne.data(), 9); },
         950,
         2,
         "=TICKMONITORX",
         RequestExportsCat({N({1}), kOneText, N({9})}),
         true,
         {}},
        {"tickmntr_typed",
         [](bMonitor* c) { return kqo_tickmntr_typed(c, 2, kKeyTypes, kTwo.data()); },
         950,
         16,
         "=TICKMONITOR_TYPED",
         RequestExportsCat({N({2, 7, 8}), kTwoTexts}),
         true,
         {}},
        {"tickmntr_typedx",
         [](bMonitor* c) { return kqo_tickmntr_typedx(c, 2, kKeyTypes, kTwo.data()); },
         950,
         16,
         "=TICKMONITOR_TYPED",
         RequestExportsCat({N({2, 7, 8}), kTwoTexts}),
         true,
         {}},
        {"monitor_monid",
         [](bMonitor* c) { return kqo_monitor_monid(c, 2, kIds, nullptr); },
         950,
         14,
         "=RESUMEMONITOR",
         RequestExportsCat({N({2, 11}), kUnknown, N({12}), kUnknown}),
         true,
         {}},
        {"stopmntr",
         [](bMonitor* c) { return kqo_stopmntr(c, 2, kIds); },
         950,
         5,
         "STOPMONITOR on 2 items",
         N({2, 11, 12}),
         false,
         {}},
        {"stopall",
         [](bMonitor* c) { return kqo_stopall(c); },
         950,
         6,
         "STOPALL request",
         {},
         false,
         {}},
        // The full header has always carried the first word of a time series unconverted.
        {"gettimeseries",
         [](bMonitor* c) { return kqo_gettimeseries(c, "IBM Stock", 100, 200); },
         950,
         7,
         "IBM Stock",
         RequestExportsCat({H({100}), N({200})}),
         true,
         {}},
        {"getticks",
         [](bMonitor* c) { return kqo_getticks(c, "IBM Stock"); },
         950,
         7,
         "IBM Stock",
         N({0, 0}),
         true,
         {}},
        {"gethistory",
         [](bMonitor* c) { return kqo_gethistory(c, "IBM Stock", 1, 2, 3, 4, 5); },
         950,
         8,
         "IBM Stock",
         N({1, 2, 3, 4, 5}),
         true,
         {}},
        {"gethistoryx",
         [](bMonitor* c) { return kqo_gethistoryx(c, "IBM Stock", 1, 2, 3, 4, 5); },
         950,
         28,
         "IBM Stock",
         N({1, 2, 3, 4, 5}),
         true,
         {}},
        {"fullgethistory",
         [d](bMonitor* c) {
             // Keys, currencies and fields have distinct values so that swapping two lists changes
             // the expected body. The arrays live for the length of the call, which is enough
             // because the message is built within it.
             const int keys[] = {1, 2};
             const int currencies[] = {3, 4};
             const int fields[] = {21, 22};
             return kqo_fullgethistory(c, 2, kTwo.data(), keys, currencies, d, "20261231", 2,
                                       fields, 1, 500);
         },
         950,
         61,
         "",
         [] {
             // The count 2, the last argument 500, a 3 that no argument supplies, and the 1 that
             // was passed just before 500.
             Bytes body = N({2, 500, 3, 1});
             // Each date has a fixed 32-byte field, so with the four words above the part before
             // the texts is 16 + 64 = 80 bytes.
             Raw(body, "20260101", 32);
             Raw(body, "20261231", 32);
             // After the texts come both keys, then both currencies, then the field count with its
             // fields. The whole body is 80 + 21 + 28 = 129 bytes.
             return RequestExportsCat({body, kTwoTexts, N({1, 2, 3, 4, 2, 21, 22})});
         }(),
         true,
         {}},
        {"mgethistoryx",
         [d](bMonitor* c) {
             // This export takes no currencies, and its body differs from that of fullgethistory
             // in lacking those two words.
             const int keys[] = {1, 2};
             const int fields[] = {21, 22};
             return kqo_mgethistoryx(c, 2, kTwo.data(), keys, d, "20261231", 2, fields, 1, 500);
         },
         950,
         46,
         "",
         [] {
             Bytes body = N({2, 500, 3, 1});
             Raw(body, "20260101", 32);
             Raw(body, "20261231", 32);
             // Keys 1 and 2, then the field count 2 and the fields 21 and 22: 20 bytes of words
             // against 28 in the row above.
             return RequestExportsCat({body, kTwoTexts, N({1, 2, 2, 21, 22})});
         }(),
         true,
         {}},
        {"get_intraday_rawticks",
         [](bMonitor* c) {
             // The fourth word counts the event types that follow the first four words: 2 stands
             // for the types 4 and 1. The size passed along is 24 bytes, 16 + 2 x 4, so it covers
             // them exactly.
             const int request[] = {100, 200, 0x2, 2, 4, 1};
             return kqo_get_intraday_rawticks(c, "IBM Stock", 9, request, sizeof request);
         },
         950,
         75,
         "",
         [] {
             Bytes body;
             // The security has a field of 36 bytes here, not a packed text. It is followed by the
             // argument 9 and then by the six request words in their own order.
             Raw(body, "IBM Stock", 36);
             return RequestExportsCat({body, N({9, 100, 200, 2, 2, 4, 1})});
         }(),
         true,
         {}},
        {"getdata",
         [](bMonitor* c) {
             // The body is the leading 5, the field count with its fields, the override count with
             // its overrides, and the override texts. The security is not in it, as it travels in
             // the description.
             const int fields[] = {10, 11};
             const int overrides[] = {20};
             // Override texts are handed over in 32-byte slots like securities but sent packed, so
             // "X" takes 2 bytes in the body.
             const std::vector<char> texts = Slots({"X"});
             return kqo_getdata(c, 5, "IBM Stock", 2, fields, 1, overrides, texts.data());
         },
         950,
         3,
         "IBM Stock",
         RequestExportsCat({N({5, 2, 10, 11, 1, 20}), Texts({"X"})}),
         true,
         {}},
        {"getdatax",
         [](bMonitor* c) {
             // With several securities the description stays empty, and they go into the body
             // instead: the count, the packed texts and the key types 7 and 8 come before the
             // fields and overrides.
             const int fields[] = {10, 11};
             const int overrides[] = {20};
             const std::vector<char> texts = Slots({"X"});
             return kqo_getdatax(c, 2, kTwo.data(), kKeyTypes, 2, fields, 1, overrides,
                                 texts.data());
         },
         950,
         37,
         "",
         RequestExportsCat({N({2}), kTwoTexts, N({7, 8, 2, 10, 11, 1, 20}), Texts({"X"})}),
         true,
         {}},
        {"gettimezone",
         [](bMonitor* c) { return kqo_gettimezone(c, 1); },
         950,
         3,
         "USD Currency",
         N({0, 1, 6996, 0}),
         true,
         {}},
        {"tklookup",
         [](bMonitor* c) { return kqo_tklookup(c, "abcdefghijkl", "b", "c"); },
         950,
         13,
         "",
         Texts({"abcdefghij", "b", "c"}),
         true,
         {}},
        {"get_realtime_permission",
         [](bMonitor* c) { return kqo_get_realtime_permission(c, 1, 2, 3, 4, 5); },
         950,
         67,
         "",
         N({1, 2, 3, 4, 5, 0}),
         true,
         {}},
        {"get_authorization",
         [](bMonitor* c) { return kqo_get_authorization(c, 1, 2, 3, 4, 5); },
         950,
         70,
         "",
         N({1, 2, 3, 4, 5}),
         true,
         {}},
        {"get_user_entitlements",
         [](bMonitor* c) { return kqo_get_user_entitlements(c, 1, 2, 3, 4, 5); },
         950,
         71,
         "",
         N({1, 2, 3, 4, 5}),
         true,
         {}},
        {"get_security_entitlements",
         [](bMonitor* c) { return kqo_get_security_entitlements(c, 2, kKeyTypes, kTwo.data()); },
         950,
         72,
         "",
         RequestExportsCat({N({2, 7, 8}), kTwoTexts}),
         true,
         {}},
        {"get_security_entitlements_for_user",
         [](bMonitor* c) {
             // The count is 1 while kKeyTypes has two entries, so the body must hold the 7 and not
             // the 8.
             return kqo_get_security_entitlements_for_user(c, 30, 31, 1, kKeyTypes, kOne.data());
         },
         950,
         80,
         "",
         RequestExportsCat({N({30, 31, 1, 7}), kOneText}),
         true,
         {}},
        {"validate_zwnt_logon",
         [](bMonitor* c) { return kqo_validate_zwnt_logon(c, 1, 2, 3, 4, 5, 9); },
         950,
         74,
         "VALIDATE_ZWNT_LOGON request",
         N({1, 2, 3, 4, 5, 9}),
         true,
         {}},
        {"enablefeature",
         [](bMonitor* c) { return kqo_enablefeature(c, 3); },
         950,
         22,
         "",
         N({2, 1, 0, 2, 0}),
         true,
         {}},
        {"echo_comm",
         [](bMonitor* c) { return kqo_echo_comm(c); },
         955,
         10,
         "Echo...",
         {},
         false,
         0,
         0},
        {"exit_db",
         [](bMonitor* c) { return kqo_exit_db(c); },
         991,
         11,
         "Exit DB Server",
         {},
         false,
         0,
         0},
        {"report_comm",
         [](bMonitor* c) { return kqo_report_comm(c, 4); },
         986,
         10,
         "Report Comm Server",
         {},
         false,
         0,
         4},
        {"report_db",
         [](bMonitor* c) { return kqo_report_db(c, 2); },
         987,
         11,
         "Report DB Server",
         {},
         false,
         0,
         2},
        {"set_heart_beat",
         [](bMonitor* c) { return kqo_set_heart_beat(c, 30); },
         980,
         30,
         "Set HEARTBEAT to 30",
         {},
         false,
         0,
         0},
        {"set_wait_select",
         [](bMonitor* c) { return kqo_set_wait_select(c, 7); },
         981,
         7,
         "Set WAITSELECT to 7",
         {},
         false,
         0,
         0},
        {"set_send_accum",
         [](bMonitor* c) { return kqo_set_send_accum(c, 3); },
         982,
         3,
         "SENDACCUM request",
         {},
         false,
         0,
         0},
        {"set_peer_flags", [](bMonitor* c) { return kqo_set_peer_flags(c, 1, 0x20, "hello"); }, 983,
         0x20, "Peer 1: Flags=0x00000020", Texts({"hello"}), false, 0, 1},
        {"comm_parm_set",
         [](bMonitor* c) {
             // The first value names the parameter, the second is its setting. The refused rows
             // show that an unknown parameter, or a count that does not suit it, sends nothing.
             const int values[] = {1, 5};
             return kqo_comm_parm_set(c, 2, values);
         },
         993, 10, "PARMSET 127.0.0.1/-1", N({1, 5}), false, 0,
         static_cast<std::int32_t>(0xC0000000)},
        {"trace_comm",
         [](bMonitor* c) { return kqo_trace_comm(c, 2); },
         971,
         10,
         "Comm Server Trace",
         {},
         false,
         2,
         2},
        {"trace_db",
         [](bMonitor* c) { return kqo_trace_db(c, 3); },
         970,
         11,
         "DB Server Trace",
         {},
         false,
         3,
         3},
    };
}

using RequestExportsTest = RequestExportTest;

// Runs the whole table on one context, reading each message before the next call so that a wrong
// one is reported under the name of its own row.
TEST_F(RequestExportsTest, EachExportSendsItsMessage) {
    // The last request id handed out. It must stay in step with the library's counter, which SetUp
    // set to start at 1.
    int id = 0;
    for (const Sent& row : SentRows()) {
        SCOPED_TRACE(row.name);
        const int result = row.call(m_context);
        if (row.result) {
            EXPECT_EQ(result, *row.result);
        } else {
            // The expected id moves on for these rows only. A row with a fixed result uses up no
            // request id, so the next counted row continues without a gap.
            EXPECT_EQ(result, ++id);
        }
        // The version report follows the first request, so it is met when the second row is read,
        // and NextRequest passes over it.
        const WireRequest sent = NextRequest();
        // The accessors below read at fixed offsets without checking, so a message shorter than
        // its header must end the test here.
        ASSERT_GE(sent.bytes.size(), static_cast<std::size_t>(kMsgHeaderSize));
        EXPECT_EQ(sent.Type(), row.type);
        EXPECT_EQ(sent.ServiceCode(), row.wireCode);
        // Fixed-result rows name their own id: trace_comm, for example, returns its level 2 and
        // sends it as the id too.
        EXPECT_EQ(sent.RequestId(), row.result ? row.requestId : id);
        EXPECT_EQ(sent.Description(), row.description);
        // The second and third words of the identity that SetUp gave to kqo_setuser. The first is
        // left out because Identity(0) reads offset 36, the word that also holds the trailer
        // offset.
        EXPECT_EQ(sent.Identity(1), kUserAddress);
        EXPECT_EQ(sent.Identity(2), 3);
        EXPECT_EQ(sent.TrailerOffset() != 0, row.trailer);
        EXPECT_EQ(sent.Body(), row.body);
    }
    // With every expected message read, silence shows that no export sent a second one.
    EXPECT_TRUE(PeerGotNothing());
}

// Without parameters the header flags are 0xFF0000 and the body ends in a single 0. With them the
// header flags are 0 and the four parameters take the place of that 0.
TEST_F(RequestExportsTest, TimeSeriesFlagsChooseParametersOrTheNoParameterMark) {
    const int parameters[] = {1, 2, 3, 4};
    ASSERT_EQ(kqo_gettimeseriesx(m_context, "IBM Stock", 4, 100, 0, nullptr), 1);
    WireRequest sent = NextRequest();
    EXPECT_EQ(sent.ServiceCode(), 30);
    EXPECT_EQ(sent.Flags(), 0xFF0000u);
    // The 100 is in host order, as in the gettimeseries row; the words after it are converted.
    EXPECT_EQ(sent.Body(), RequestExportsCat({H({100}), N({0, 1, 4, 0})}));
    // Either bit is enough by itself to have the parameters sent. Both are also refused with -1952
    // when the parameters are missing.
    for (const int flags : {0x2, 0x100}) {
        ASSERT_GT(kqo_gettimeseriesx(m_context, "IBM Stock", 4, 100, flags, parameters), 0);
        // On the first pass this skips the version report that came after the first request.
        sent = NextRequest();
        EXPECT_EQ(sent.Flags(), 0u);
        EXPECT_EQ(sent.Body(), RequestExportsCat({H({100}), N({flags, 1, 4, 1, 2, 3, 4})}));
    }
}

// Sends the same block three times, once untimed and twice timed. Apart from the flags the
// messages must be alike.
TEST_F(RequestExportsTest, UserMessagesCarryTheBlockAndTheTimedValueInTheFlags) {
    UBlock* block = UBlockNew();
    ASSERT_EQ(UBlockAdd(block, 2, "ab"), 0);
    ASSERT_EQ(UBlockAdd(block, 3, "cde"), 0);
    // The 2 and 13 are the item count and the size of the items: two id words of 4 bytes and the
    // texts of 2 and 3 bytes, 4 + 2 + 4 + 3 = 13. The second 2 is already the id of the first
    // item. No NUL or padding separates the items.
    const Bytes serialised =
        RequestExportsCat({N({256, 2, 13, 2}), {'a', 'b'}, N({3}), {'c', 'd', 'e'}});
    struct Case {
        int value;
        std::uint32_t flags;
    };
    // The 0x10 of the caller stays in the low half, and the timed value shows from bit 16 on: 5
    // gives 1 there, 2000 gives 0xFF. The value -1 marks the untimed call and leaves that half at
    // 0.
    for (const Case& c : {Case{-1, 0x10}, Case{2000, 0xFF0010}, Case{5, 0x10010}}) {
        // A negative value cannot be passed on to kqo_send_user_t, which refuses it with -1963.
        const int result = c.value < 0 ? kqo_send_user(m_context, 75, 0x10, block)
                                       : kqo_send_user_t(m_context, 75, 0x10, c.value, block);
        ASSERT_GT(result, 0) << c.value;
        const WireRequest sent = NextRequest();
        EXPECT_EQ(sent.ServiceCode(), 75);
        EXPECT_EQ(sent.Flags(), c.flags) << c.value;
        EXPECT_EQ(sent.Description(), "UBlock 2 items 13 bytes");
        EXPECT_EQ(sent.Body(), serialised);
    }
    // Sending does not take the block over. It is used again on each pass and is still the test's
    // to delete.
    UBlockDelete(block);
}

TEST_F(RequestExportsTest, WrapCarriesItsValueInTheFirstIdentityWord) {
    // The result has its top bit set and is therefore a negative int although the message was
    // sent, so a caller can't tell success here by the sign.
    EXPECT_EQ(kqo_send_wrap(m_context, 0xAB), static_cast<int>(0xC0000000));
    const WireRequest sent = NextRequest();
    EXPECT_EQ(sent.Type(), 1000);
    EXPECT_EQ(sent.ServiceCode(), 10);
    EXPECT_EQ(sent.Description(), "Wrap AB");
    // This word lies at offset 36, where other messages keep their trailer offset. Body() would
    // take 0xAB for the end of the body, so it is not used on this message.
    EXPECT_EQ(sent.Identity(0), 0xAB);
}

// A call that must send nothing, and the exact code it must return. That code is negative but for
// probe_network, which returns 0.
struct Refused {
    const char* name;
    std::function<int(bMonitor*)> call;
    int code;
};

// Each row breaks one rule and keeps its other arguments usable where it can, so that the code can
// be traced to that rule. Codes go by export as well as by fault: 11 securities give -1914 from
// getheader, -1950 from tickmntr and -1996 from getdatax.
std::vector<Refused> RefusedRows() {
    // Static because the lambdas use these arrays after this function has returned. Eleven entries
    // back the rows with too large a count, so a read up to that count would still stay inside the
    // array.
    static const int kEleven[11] = {};
    static const std::vector<char> kElevenSlots(11 * 32, 'A');
    // Long enough for the largest honest count, 1001 monitor ids. The getdata row with 0x7FFFFFFF
    // claims far more than is here, so it has to be refused from the count alone, before any field
    // is read and without the size computation wrapping round.
    static const int kMany[1001] = {};
    const char* const d = "20260101";
    // Pointers are captured by value, and what they point to lives as long as the program, so the
    // rows may outlive these locals.
    const int* const k = kKeyTypes;
    const char* const s = kTwo.data();
    return {
        {"getheader count 0", [](bMonitor* c) { return kqo_getheader(c, 0, kOne.data()); }, -1914},
        {"getheader count 11",
         [](bMonitor* c) { return kqo_getheader(c, 11, kElevenSlots.data()); }, -1914},
        {"getheader no securities", [](bMonitor* c) { return kqo_getheader(c, 1, nullptr); },
         -1914},
        {"getheaderx count 11",
         [](bMonitor* c) { return kqo_getheaderx(c, 0, 0, 11, kElevenSlots.data()); }, -1914},
        {"getheader_typed no keys",
         [s](bMonitor* c) { return kqo_getheader_typed(c, 2, nullptr, s); }, -1914},
        {"tickmntr count 11", [](bMonitor* c) { return kqo_tickmntr(c, 11, kElevenSlots.data()); },
         -1950},
        {"tickmntrx no securities", [](bMonitor* c) { return kqo_tickmntrx(c, 1, nullptr, 3); },
         -1950},
        {"tickmntr_typed no keys",
         [s](bMonitor* c) { return kqo_tickmntr_typed(c, 2, nullptr, s); }, -1950},
        {"tickmntr_typedx count 0", [k, s](bMonitor* c) { return kqo_tickmntr_typedx(c, 0, k, s); },
         -1950},
        {"tickmntr_enhanced old peer",
         [k, s](bMonitor* c) { return kqo_tickmntr_enhanced(c, 2, k, s, 2, kIds, 0); }, -2006},
        {"monitor_monid count 1001",
         [](bMonitor* c) { return kqo_monitor_monid(c, 1001, kMany, nullptr); }, -1950},
        {"monitor_monid no ids",
         [](bMonitor* c) { return kqo_monitor_monid(c, 1, nullptr, nullptr); }, -1950},
        {"stopmntr count 501", [](bMonitor* c) { return kqo_stopmntr(c, 501, kMany); }, -1947},
        {"stopmntr count 0", [](bMonitor* c) { return kqo_stopmntr(c, 0, kIds); }, -1947},
        {"stopmntr no ids", [](bMonitor* c) { return kqo_stopmntr(c, 1, nullptr); }, -1947},
        {"stopmntr_enhanced old peer",
         [](bMonitor* c) { return kqo_stopmntr_enhanced(c, 2, kIds, 1, kIds); }, -2006},
        {"gettimeseries no security",
         [](bMonitor* c) { return kqo_gettimeseries(c, nullptr, 0, 0); }, -1951},
        {"gettimeseriesx no security",
         [](bMonitor* c) { return kqo_gettimeseriesx(c, nullptr, 0, 0, 0, nullptr); }, -1951},
        {"gettimeseriesx bit 0x2 without parameters",
         [](bMonitor* c) { return kqo_gettimeseriesx(c, "IBM Stock", 0, 0, 0x2, nullptr); }, -1952},
        {"gettimeseriesx bit 0x100 without parameters",
         [](bMonitor* c) { return kqo_gettimeseriesx(c, "IBM Stock", 0, 0, 0x100, nullptr); },
         -1952},
        {"gethistory no security",
         [](bMonitor* c) { return kqo_gethistory(c, nullptr, 1, 2, 3, 4, 5); }, -1996},
        {"gethistoryx no security",
         [](bMonitor* c) { return kqo_gethistoryx(c, nullptr, 1, 2, 3, 4, 5); }, -1996},
        {"fullgethistory 9 securities",
         [k, d](bMonitor* c) {
             // Nine securities are too many here, while the header and monitor exports are tested
             // with eleven. All arrays hold at least nine entries, so nothing but the count is
             // wrong.
             return kqo_fullgethistory(c, 9, kElevenSlots.data(), kEleven, kEleven, d, d, 1, k, 1,
                                       1);
         },
         -1996},
        {"fullgethistory 6 fields",
         [k, s, d](bMonitor* c) {
             // Two securities are fine, as SentRows shows, so it is the six fields that are
             // refused.
             return kqo_fullgethistory(c, 2, s, k, k, d, d, 6, kEleven, 1, 1);
         },
         -1996},
        {"fullgethistoryx no currencies",
         [k, s, d](bMonitor* c) {
             // Key types are given and only the currencies are null.
             return kqo_fullgethistoryx(c, 2, s, k, nullptr, d, d, 1, k, 1, 1);
         },
         -1996},
        {"getdata field count 0",
         [](bMonitor* c) { return kqo_getdata(c, 0, "X", 0, kIds, 0, nullptr, nullptr); }, -1913},
        {"getdata negative override count",
         [](bMonitor* c) { return kqo_getdata(c, 0, "X", 1, kIds, -1, kIds, nullptr); }, -1913},
        {"getdata 500 fields",
         [](bMonitor* c) { return kqo_getdata(c, 0, "X", 500, kMany, 0, nullptr, nullptr); },
         -1965},
        {"getdata a count near INT_MAX",
         [](bMonitor* c) { return kqo_getdata(c, 0, "X", 0x7FFFFFFF, kMany, 0, nullptr, nullptr); },
         -1965},
        {"getdata overrides without texts",
         [](bMonitor* c) { return kqo_getdata(c, 0, "X", 1, kIds, 1, kIds, nullptr); }, -1996},
        {"tklookup no first", [](bMonitor* c) { return kqo_tklookup(c, nullptr, "b", "c"); },
         -1919},
        {"tklookup no second", [](bMonitor* c) { return kqo_tklookup(c, "a", nullptr, "c"); },
         -1919},
        {"mgethistoryx no key types",
         [d](bMonitor* c) {
             // The same call with key types is accepted in SentRows, so the null pointer alone
             // decides.
             return kqo_mgethistoryx(c, 2, kTwo.data(), nullptr, d, d, 1, kIds, 1, 1);
         },
         -1996},
        {"mgethistoryx 9 securities",
         [k, d](bMonitor* c) {
             return kqo_mgethistoryx(c, 9, kElevenSlots.data(), kEleven, d, d, 1, k, 1, 1);
         },
         -1996},
        {"getdatax 11 securities",
         [](bMonitor* c) {
             return kqo_getdatax(c, 11, kElevenSlots.data(), kEleven, 1, kIds, 0, nullptr, nullptr);
         },
         -1996},
        {"getdatax no fields",
         [k, s](bMonitor* c) { return kqo_getdatax(c, 2, s, k, 0, kIds, 0, nullptr, nullptr); },
         -1996},
        {"getdatax overrides without texts",
         [k, s](bMonitor* c) { return kqo_getdatax(c, 2, s, k, 1, kIds, 1, kIds, nullptr); },
         -1996},
        {"getdatax message over 2047 bytes",
         [k, s](bMonitor* c) { return kqo_getdatax(c, 2, s, k, 1000, kMany, 0, nullptr, nullptr); },
         -1965},
        {"get_intraday_rawticks no security",
         [](bMonitor* c) {
             // A complete request of five words, one event type counted and one present, so the
             // missing security is the only fault.
             const int request[] = {0, 0, 0, 1, 4};
             return kqo_get_intraday_rawticks(c, nullptr, 0, request, sizeof request);
         },
         -1996},
        {"get_intraday_rawticks 36 characters",
         [](bMonitor* c) {
             const int request[] = {0, 0, 0, 1, 4};
             // The field for the security holds 36 bytes, and 36 characters would leave no room
             // for a NUL. The export refuses such a text, whereas other exports cut long texts to
             // size.
             const std::string security(36, 'A');
             return kqo_get_intraday_rawticks(c, security.c_str(), 0, request, sizeof request);
         },
         -1996},
        {"get_intraday_rawticks no request",
         [](bMonitor* c) { return kqo_get_intraday_rawticks(c, "IBM Stock", 0, nullptr, 20); },
         -1996},
        {"get_intraday_rawticks 16-byte request",
         [](bMonitor* c) {
             const int request[] = {0, 0, 0, 1, 4};
             // 16 bytes cover the four leading words but not the one event type they count, which
             // needs 20.
             return kqo_get_intraday_rawticks(c, "IBM Stock", 0, request, 16);
         },
         -1996},
        {"get_intraday_rawticks no event types",
         [](bMonitor* c) {
             // The size is right for five words, but a count of 0 asks for no event type at all.
             const int request[] = {0, 0, 0, 0, 4};
             return kqo_get_intraday_rawticks(c, "IBM Stock", 0, request, sizeof request);
         },
         -1996},
        {"get_intraday_rawticks more types than the request holds",
         [](bMonitor* c) {
             // Two types need 16 + 2 x 4 = 24 bytes and the request has 20, so the count in the
             // request must be checked against the size passed beside it.
             const int request[] = {0, 0, 0, 2, 4};
             return kqo_get_intraday_rawticks(c, "IBM Stock", 0, request, sizeof request);
         },
         -1996},
        {"get_intraday_rawticks 17 event types",
         [](bMonitor* c) {
             // 17 types need 16 + 17 x 4 = 84 bytes and 120 are given, so the size is no obstacle
             // and the limit on the count itself has to refuse them.
             std::vector<int> request(30, 1);
             request[3] = 17;
             return kqo_get_intraday_rawticks(c, "IBM Stock", 0, request.data(), 4 * 30);
         },
         -1996},
        {"comm_parm_set a count not the parameter's",
         [](bMonitor* c) {
             // Parameter 1 is accepted with two values in SentRows; the third value makes the
             // count wrong.
             const int values[] = {1, 5, 6};
             return kqo_comm_parm_set(c, 3, values);
         },
         -1996},
        {"comm_parm_set an unknown parameter",
         [](bMonitor* c) {
             // Two values are the right number for parameter 1, but no parameter 9 is known.
             const int values[] = {9, 5};
             return kqo_comm_parm_set(c, 2, values);
         },
         -1996},
        {"comm_parm_set no values", [](bMonitor* c) { return kqo_comm_parm_set(c, 2, nullptr); },
         -1996},
        {"tklookup no third", [](bMonitor* c) { return kqo_tklookup(c, "a", "b", nullptr); },
         -1919},
        {"get_security_entitlements count 11",
         [](bMonitor* c) {
             return kqo_get_security_entitlements(c, 11, kEleven, kElevenSlots.data());
         },
         -1996},
        {"get_security_entitlements no values",
         [s](bMonitor* c) { return kqo_get_security_entitlements(c, 2, nullptr, s); }, -1996},
        {"get_security_entitlements_for_user no securities",
         [k](bMonitor* c) {
             return kqo_get_security_entitlements_for_user(c, 1, 2, 2, k, nullptr);
         },
         -1996},
        {"send_user no block", [](bMonitor* c) { return kqo_send_user(c, 75, 0, nullptr); }, -1908},
        {"send_user_t negative value",
         [](bMonitor* c) { return kqo_send_user_t(c, 75, 0, -1, nullptr); }, -1963},
        {"set_peer_flags peer -2", [](bMonitor* c) { return kqo_set_peer_flags(c, -2, 0, "x"); },
         -1904},
        {"resubscribe", [](bMonitor* c) { return kqo_resubscribe(c); }, -1908},
        {"route_add", [](bMonitor* c) { return kqo_route_add(c); }, -1908},
        {"route_delete", [](bMonitor* c) { return kqo_route_delete(c); }, -1908},
        {"route_file", [](bMonitor* c) { return kqo_route_file(c); }, -1908},
        {"route_replace", [](bMonitor* c) { return kqo_route_replace(c); }, -1908},
        {"probe_network", [](bMonitor* c) { return kqo_probe_network(c); }, 0},
    };
}

// Runs all refused rows on a connected context, where a message let through by mistake would reach
// the peer.
TEST_F(RequestExportsTest, BadArgumentsAreRefusedAndNothingIsSent) {
    const MemoryStatistics before = GetMemoryStatistics();
    for (const Refused& row : RefusedRows()) EXPECT_EQ(row.call(m_context), row.code) << row.name;
    const MemoryStatistics& after = GetMemoryStatistics();
    // The counters are compared by how far they moved, not by their totals, because the open
    // context holds memory of its own. Equal growth means that whatever a refusal allocated was
    // given back.
    EXPECT_EQ(after.allocations - before.allocations, after.frees - before.frees);
    // One look after all the rows is enough, since unread bytes would still be waiting. Not even
    // the version report may come, as no first request went out.
    EXPECT_TRUE(PeerGotNothing());
}

// Reuses the calls of SentRows, whose other arguments are good, so that -1907 can come from the
// null context alone.
TEST_F(RequestExportsTest, EveryExportRefusesANullContext) {
    for (const Sent& row : SentRows()) {
        // An empty result is not equal to 0, so the rows that return request ids are run, as are
        // the two trace rows with the results 2 and 3.
        if (row.result == 0) continue;  // the reports answer 0 for a result equal to the level
        EXPECT_EQ(row.call(nullptr), -1907) << row.name;
    }
    // These five calls cover two exports that the loop passes over and three that have no row in
    // the table.
    EXPECT_EQ(kqo_report_comm(nullptr, 4), -1907);
    EXPECT_EQ(kqo_set_peer_flags(nullptr, 1, 0, "x"), -1907);
    EXPECT_EQ(kqo_gettimeseriesx(nullptr, "X", 0, 0, 0, nullptr), -1907);
    // The block is null as well, which by itself gives -1908. The context must be checked first.
    EXPECT_EQ(kqo_send_user(nullptr, 75, 0, nullptr), -1907);
    EXPECT_EQ(kqo_send_wrap(nullptr, 1), -1907);
}

// Both calls fail on a null pointer, and the log must name this export at the head of each line.
TEST_F(RequestExportsTest, MultipleHistoryFaultsAreLoggedUnderItsName) {
    const int keys[] = {1, 2};
    EXPECT_EQ(kqo_mgethistoryx(m_context, 2, kTwo.data(), keys, "1", "2", 1, nullptr, 1, 1), -1996);
    EXPECT_EQ(kqo_mgethistoryx(m_context, 2, nullptr, keys, "1", "2", 1, keys, 1, 1), -1996);
    const std::vector<std::string> expected = {
        "kqo_mgethistoryx: !!! Invalid mgethistoryx request, KeyTypes = 0 \n",
        "kqo_mgethistoryx: !!! Invalid mgethistoryx request, keys = 0 \n",
    };
    std::vector<std::string> texts;
    // The capture holds other trace texts too, so only those that begin with "kqo_" are compared,
    // in the order they were written.
    for (const std::string& text : TraceCapture::Texts()) {
        if (text.rfind("kqo_", 0) == 0) texts.push_back(text);
    }
    EXPECT_EQ(texts, expected);
}

// Three refused calls and two accepted ones, with the whole sequence of their log lines compared
// at the end.
TEST_F(RequestExportsTest, HistoryFaultsAndSubmissionsAreLogged) {
    const int keys[] = {1, 2};
    const int fields[] = {21};
    const std::vector<char> nine(9 * 32, 'A');
    EXPECT_EQ(kqo_fullgethistory(m_context, 9, nine.data(), keys, keys, "1", "2", 1, fields, 1, 1),
              -1996);
    // The securities are in order this time and the first date is null, which gives a different
    // text under the same code.
    EXPECT_EQ(
        kqo_fullgethistory(m_context, 2, kTwo.data(), keys, keys, nullptr, "2", 1, fields, 1, 1),
        -1996);
    EXPECT_EQ(kqo_gethistory(m_context, nullptr, 1, 2, 3, 4, 5), -1996);
    // The refusals above are logged before this is set; the accepted requests below are the ones
    // that need it for their lines.
    m_context->traceFlags = 8;
    // The id is 1 although three calls came before it: a refused call uses up no request id.
    ASSERT_EQ(kqo_fullgethistory(m_context, 2, kTwo.data(), keys, keys, "1", "2", 1, fields, 1, 1),
              1);
    ASSERT_EQ(kqo_gethistoryx(m_context, "IBM Stock", 1, 2, 3, 4, 5), 2);
    // An accepted history request for several securities writes one line with the id and the
    // count, then one for each security.
    const std::vector<std::string> expected = {
        "kqo_fullgethistory: !!! Invalid fullgethistory request, invalid number of securities \n",
        "kqo_fullgethistory: !!! Invalid fullgethistory request, Date = 0 \n",
        "kqo_gethistory: !!! Invalid timeseries request Key = 0\n",
        "kqo_fullgethistory: Request 1 for the following 2 securities is submitted \n",
        "kqo_fullgethistory: security requested is IBM Stock \n",
        "kqo_fullgethistory: security requested is MSFT Stock \n",
        "kqo_gethistoryx: Request 2 for <IBM Stock> is submitted \n",
    };
    std::vector<std::string> texts;
    for (const std::string& text : TraceCapture::Texts()) {
        if (text.rfind("kqo_", 0) == 0) texts.push_back(text);
    }
    EXPECT_EQ(texts, expected);
}

// Slots filled to the brim have no NUL; texts longer than their field are the caller's.
TEST_F(RequestExportsTest, TextsNeverRunPastTheirSlotOrField) {
    // The first slot is full and has no NUL, and the second begins right behind it. Reading on to
    // the next NUL would give 32 times A and then a B.
    const std::string full(32, 'A');
    std::vector<char> slots = Slots({full, "B"});
    ASSERT_EQ(kqo_getheader(m_context, 2, slots.data()), 1);
    // The NUL after the full text is added on the wire, making 33 bytes of a 32-byte slot.
    EXPECT_EQ(NextRequest().Body(), RequestExportsCat({N({2}), Texts({full, "B"})}));

    // Longer than the description, so 32 of its 40 characters are sent. They fill the field and
    // leave no NUL, which is why the raw bytes are compared.
    const std::string longSecurity(40, 'S');
    ASSERT_EQ(kqo_gettimeseries(m_context, longSecurity.c_str(), 1, 2), 2);
    EXPECT_EQ(NextRequest().RawDescription(), Bytes(32, 'S'));

    // A date keeps 31 of its 100 characters so that its 32-byte field still ends in a NUL, unlike
    // the description above.
    const std::string longDate(100, '9');
    const int keys[] = {1};
    ASSERT_EQ(kqo_fullgethistory(m_context, 1, kOne.data(), keys, keys, longDate.c_str(),
                                 longDate.c_str(), 1, keys, 1, 1),
              3);
    Bytes body = N({1, 1, 3, 1});
    Raw(body, std::string(31, '9'), 32);
    Raw(body, std::string(31, '9'), 32);
    // The last four words are one key, one currency, the field count and one field, all of them 1.
    EXPECT_EQ(NextRequest().Body(), RequestExportsCat({body, kOneText, N({1, 1, 1, 1})}));

    const std::string longText(500, 'x');
    ASSERT_EQ(kqo_tklookup(m_context, longText.c_str(), longText.c_str(), longText.c_str()), 4);
    // The first text is cut to 10 characters and the others to 80, each with a NUL after it: 11 +
    // 81 + 81 = 173 bytes.
    EXPECT_EQ(NextRequest().Body(),
              Texts({std::string(10, 'x'), std::string(80, 'x'), std::string(80, 'x')}));
}

// Follows the table of active monitors and the context's stopAll mark through a stop, a stop of
// everything, and two later requests.
TEST_F(RequestExportsTest, StopsEmptyTheMonitorTableAndMonitorsClearTheStopAllMark) {
    // The table is reached without a context, so entries from an earlier test could still be in
    // it.
    ClearActiveMonitors();
    for (const std::int32_t id : {11, 12, 13}) AddActiveMonitor(id);
    // kIds holds 11 and 12, so 13 must remain.
    ASSERT_EQ(kqo_stopmntr(m_context, 2, kIds), 1);
    EXPECT_FALSE(IsActiveMonitor(11));
    EXPECT_TRUE(IsActiveMonitor(13));
    ASSERT_EQ(kqo_stopall(m_context), 2);
    EXPECT_EQ(ActiveMonitorCount(), 0);
    EXPECT_EQ(m_context->stopAll, 1);
    // A header request starts no monitor and leaves the mark as it is; the tick monitor after it
    // clears the mark.
    ASSERT_EQ(kqo_getheader(m_context, 1, kOne.data()), 3);
    EXPECT_EQ(m_context->stopAll, 1);
    ASSERT_EQ(kqo_tickmntr(m_context, 1, kOne.data()), 4);
    EXPECT_EQ(m_context->stopAll, 0);
}

// The argument 3 stands for the features 1 and 2 together. Feature 1 has been asked for by
// kqo_enableccs, so only 2 goes out and the body is {1, 2, 0}. On a fresh context, as in SentRows,
// the same call sends {2, 1, 0, 2, 0}.
TEST_F(RequestExportsTest, FeaturesAreAskedForOnce) {
    ASSERT_EQ(kqo_enableccs(m_context), 1);
    EXPECT_EQ(NextRequest().Body(), N({1, 1, 0}));
    // Asking again returns 0, sends nothing and uses up no id, so the next request gets 2.
    EXPECT_EQ(kqo_enableccs(m_context), 0);
    ASSERT_EQ(kqo_enablefeature(m_context, 3), 2);
    EXPECT_EQ(NextRequest().Body(), N({1, 2, 0}));
    EXPECT_EQ(kqo_enablefeature(m_context, 3), 0);
    EXPECT_TRUE(PeerGotNothing());
}

// The argument 1 sends the request and keeps its id in the context. The argument 0 clears the kept
// id and returns 0.
TEST_F(RequestExportsTest, TimeZoneRequestIsKeptUntilForgotten) {
    ASSERT_EQ(kqo_gettimezone(m_context, 1), 1);
    EXPECT_EQ(m_context->timeZoneRequest, 1);
    EXPECT_EQ(kqo_gettimezone(m_context, 0), 0);
    EXPECT_EQ(m_context->timeZoneRequest, 0);
}

TEST_F(RequestExportsTest, EnhancedMonitorsGoToPeersAbove1_9) {
    m_context->Peers()[LivePeer(m_context)].peerVersion = PeerVersion(1, 10, 0, 0);
    const int fields[] = {21, 22, 23};
    // No fields is an argument fault with a code of its own for each export, and neither refusal
    // uses up an id: the accepted calls below get 1 and 2.
    EXPECT_EQ(kqo_tickmntr_enhanced(m_context, 2, kKeyTypes, kTwo.data(), 0, fields, 0), -1950);
    EXPECT_EQ(kqo_stopmntr_enhanced(m_context, 2, kIds, 0, fields), -1996);
    EXPECT_EQ(kqo_tickmntr_enhanced(m_context, 2, kKeyTypes, kTwo.data(), 3, fields, 9), 1);
    EXPECT_EQ(kqo_stopmntr_enhanced(m_context, 2, kIds, 3, fields), 2);
}

TEST_F(RequestExportsTest, ExportsWithoutLivePeerFreeTheirMessage) {
    m_peer.Socket().Close();
    // Closing the peer's end is not enough, as the context would still count it as live. This
    // takes it out before the exports are called.
    bMonitorCleanSocketException(m_context, LivePeer(m_context));
    // Read after the clean-up, so that memory released with the connection does not upset the
    // comparison.
    const MemoryStatistics before = GetMemoryStatistics();
    // The arguments are good, so -1999 comes from the lack of a live peer. The three calls cover a
    // body with texts, an empty body, and a message without a request id.
    EXPECT_EQ(kqo_getheader(m_context, 1, kOne.data()), -1999);
    EXPECT_EQ(kqo_stopall(m_context), -1999);
    EXPECT_EQ(kqo_echo_comm(m_context), -1999);
    const MemoryStatistics& after = GetMemoryStatistics();
    EXPECT_EQ(after.allocations - before.allocations, after.frees - before.frees);
}

// An answer goes out under the id of the question, here 77, and returns it; the request counter
// plays no part.
TEST_F(RequestExportsTest, ClientInformationIsAnsweredUnderTheAskedId) {
    const unsigned char record[16] = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16};
    ASSERT_EQ(SendClientInfoAnswer(m_context, 77, 5, record), 77);
    const WireRequest sent = NextWireMessage();
    EXPECT_EQ(sent.Type(), 950);
    EXPECT_EQ(sent.RequestId(), 77);
    EXPECT_EQ(sent.ServiceCode(), 17);
    // Header, two words and the record: 88 + 8 + 16 = 112, which is where the trailer begins.
    EXPECT_EQ(sent.TrailerOffset(), 112);
    // The record is copied as raw bytes, without conversion to network order.
    EXPECT_EQ(sent.Body(), RequestExportsCat({N({1, 5}), Bytes(record, record + 16)}));
    EXPECT_EQ(SendClientInfoAnswer(m_context, 77, 5, nullptr), -1996);
    EXPECT_EQ(SendClientInfoAnswer(nullptr, 77, 5, record), -1907);
}

// Counts and slot bytes come from callers: whatever they are, an export builds its message
// within its buffer (a body overflow would show as -1994) and frees it.
TEST_F(RequestExportsTest, RandomCountsAndUnterminatedSlotsStayWithinTheMessage) {
    // Without a live peer, calls that pass their checks still fail to send, so thousands of rounds
    // need no one to read them and no result can be a positive id.
    m_peer.Socket().Close();
    bMonitorCleanSocketException(m_context, LivePeer(m_context));
    // A fixed seed, so that a failing round can be repeated.
    std::mt19937 random(20261212);
    // From below zero to beyond the limits tested above, so refused and accepted counts are mixed.
    std::uniform_int_distribution<int> count(-3, 14);
    // Zero is left out, so no slot contains a NUL and every copy has to stop at the size of its
    // slot or field.
    std::uniform_int_distribution<int> byte(1, 255);
    // As many slots and words as the largest count, so reading by count stays inside the arrays.
    std::vector<char> slots(14 * 32);
    std::vector<int> words(14);
    const MemoryStatistics before = GetMemoryStatistics();
    for (int i = 0; i < 3000; ++i) {
        for (char& c : slots) c = static_cast<char>(byte(random));
        for (int& w : words) w = byte(random);
        const char* s = slots.data();
        const int* w = words.data();
        // Drawn separately, so that a good count of one list meets a bad count of the other.
        const int n = count(random);
        const int m = count(random);
        // The calls differ in how they build their message: slots with key types, dates and field
        // lists, overrides with texts, a security in the description, and plain texts cut to
        // length.
        int results[] = {
            kqo_getheader_typed(m_context, n, w, s),
            kqo_tickmntr_typed(m_context, n, w, s),
            kqo_fullgethistory(m_context, n, s, w, w, s, s + 32, m, w, 1, 1),
            kqo_getdata(m_context, 1, s, n, w, m, w, s),
            kqo_get_security_entitlements_for_user(m_context, 1, 2, n, w, s),
            kqo_gettimeseries(m_context, s, n, m),
            kqo_tklookup(m_context, s, s + 32, s + 64),
        };
        for (const int result : results) {
            EXPECT_NE(result, -1994);
            EXPECT_LE(result, 0);
        }
    }
    const MemoryStatistics& after = GetMemoryStatistics();
    // Covers all 3000 rounds at once: a message left behind on any path, refused or unsent, would
    // make the two differences unequal.
    EXPECT_EQ(after.allocations - before.allocations, after.frees - before.frees);
}

}  // namespace
}  // namespace kqoapi::testing
