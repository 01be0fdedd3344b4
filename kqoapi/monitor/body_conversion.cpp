/*
 * Converts the numbers in a message body in place, choosing the layout by message type and, for
 * requests and replies, by service code. ConvertMessageBody filters out messages whose body is
 * left alone and builds the BodyLayout; ConvertBody cuts the body at a trailer and hands one
 * BodyWalker to the routine for that type. The routines share the walker's position, so their
 * calls must follow the byte order of the body, and each count is used in host form as Word
 * returns it. A walk that runs out of bytes stops without an error of its own; only failed count
 * checks give a non-zero result.
 */
#include "kqoapi/monitor/body_conversion.h"

#include <initializer_list>

#include "kqoapi/monitor/msg_header.h"

namespace kqoapi {
namespace {

// The one non-zero result of the conversions here. Words walked before the check failed, the count
// among them, have already been converted by then.
constexpr int kBadCount = -1917;
// Header and the count word in front of the records.
constexpr long kCountedBodyStart = kMsgHeaderSize + 4;
// The cast is needed because the top bit is set: the value is negative as a signed 32-bit type and
// must compare equal to layout.type in the switch of ConvertBody.
constexpr std::int32_t kTypeFlaggedRequest = static_cast<std::int32_t>(0x800003B6);
constexpr std::int32_t kMonitorRequestIdFlag = 0x7FFFFFFE;

bool Within(std::int64_t value, std::int64_t low, std::int64_t high) {
    return value >= low && value <= high;
}

bool OneOf(std::int32_t code, std::initializer_list<std::int32_t> codes) {
    for (std::int32_t c : codes) {
        if (c == code) return true;
    }
    return false;
}

// Group layout of services 59 and 65: per group n records, their words, their override
// area, a field list and n x m values.
void Groups59And65(BodyWalker& w, bool is65) {
    w.Word();
    const std::int32_t groups = w.Word();
    // The group count is not checked against a range. Each group takes at least its two count
    // words, so a huge count ends when the body runs out and Stopped turns true; a negative one
    // skips the loop.
    for (std::int32_t g = 0; g < groups && !w.Stopped(); ++g) {
        const std::int32_t n = w.Word();
        w.Records(n, is65 ? 52 : 16, 1);
        w.Words(n);
        w.OverrideArea(n);
        const std::int32_t m = w.Word();
        w.Words(m);
        // One value for every pair of record and field: n = 2 and m = 3 give 6 values. The product
        // is taken in 64 bits because neither count has been limited, and 32 bits could overflow.
        w.LengthPrefixedValues(static_cast<std::int64_t>(n) * m);
    }
}

// Per group: a count n with its words, a count m with its words, and for withValues also n x m
// values. Service 10242 shares the group layout but has no values behind it.
void Groups62(BodyWalker& w, bool withValues) {
    w.Word();
    const std::int32_t groups = w.Word();
    for (std::int32_t g = 0; g < groups && !w.Stopped(); ++g) {
        const std::int32_t n = w.Word();
        // An n out of range ends the conversion without an error; the groups before it stay
        // converted and the rest of the body keeps its bytes.
        if (!Within(n, 0, 100000)) return;
        w.Words(n);
        const std::int32_t m = w.Word();
        w.Words(m);
        if (withValues) w.LengthPrefixedValues(static_cast<std::int64_t>(n) * m);
    }
}

// Services 14, 18, 29 and 42 of a request: count, 16-byte records, and for 18 and 42 what
// follows them. The count must match the length so that a lying count can't be believed.
int RequestRecords(BodyWalker& w, const BodyLayout& layout) {
    const std::int32_t sc = layout.serviceCode;
    const std::int32_t count = w.Word();
    if (!Within(count, 0, 100000)) return 0;
    if (sc == 29) {
        // A trailer behind the records is not part of them.
        const long end = layout.trailerOffset != 0 ? layout.trailerOffset : layout.hostLength;
        // The records must fill the space up to the trailer or the end. Three records take 48
        // bytes and 48 / 16 = 3; the division drops a remainder, so up to 15 spare bytes still
        // pass.
        if (count != (end - kCountedBodyStart) / 16) return kBadCount;
    } else {
        const long area = sc == 42 ? w.OverrideAreaSize(20L * count, count) : 0;
        // Each record takes 20 bytes, 16 of its own and one word in the list behind the records.
        // With 3 records and a 24-byte override area, 84 bytes follow the count and (84 - 24) / 20
        // = 3. An area of -1 did not fit in the body. With a non-zero identity0 the count is not
        // compared, and only the walker's bounds limit it.
        if (layout.identity0 == 0 &&
            (area < 0 || count != (layout.hostLength - area - kCountedBodyStart) / 20)) {
            return kBadCount;
        }
    }
    w.Records(count, 16, 1);
    if (sc == 18) w.Words(count);
    if (sc == 42) {
        // The word per record that service 18 converts stays as bytes for service 42, but it must
        // be stepped over to reach the override area.
        w.Skip(4L * count);
        w.OverrideArea(count);
    }
    return 0;
}

// Handles a counted list of words. Services 57 and 58 have two words in front of the count, and
// behind the list one string per entry and two more counted lists.
int RequestCountedWords(BodyWalker& w, std::int32_t sc) {
    if (sc == 57 || sc == 58) w.Words(2);
    const std::int32_t count = w.Word();
    if (!w.Stopped() && !Within(count, 0, 100000)) return kBadCount;
    w.Words(count);
    if (sc != 57 && sc != 58) return 0;
    w.Strings(count);
    // The inner call converts the count and returns its host value, which then drives the outer
    // call. At the end of the body it returns 0, so nothing more is converted.
    w.Words(w.Word());
    w.Words(w.Word());
    return 0;
}

// Services whose override area follows only when the body's last word says so.
void RequestWithOptionalArea(BodyWalker& w, std::int32_t sc) {
    // This must come before the first Word call: PeekWord counts from the walker's current
    // position, which equals the body offset only at the start. A body shorter than four bytes
    // gives 0, so no area is expected.
    const bool area = w.PeekWord(w.Size() - 4) != 0;
    const std::int32_t count = w.Word();
    w.Words(count);
    if (sc == 10241) {
        // Three words per entry stay as bytes here; the list of converted words begins behind
        // them.
        w.Skip(12LL * count);
        w.Words(count);
    }
    if (area) w.OverrideArea(count);
}

// Service codes without a branch here leave the body as it is and return 0.
int ConvertRequest(BodyWalker& w, const BodyLayout& layout) {
    const std::int32_t sc = layout.serviceCode;
    if (OneOf(sc, {1, 2, 9, 19, 23, 33, 40, 47, 50, 54, 56})) {
        w.Word();
    } else if (sc == 3) {
        w.Word();
        const std::int32_t count = w.Word();
        if (!w.Stopped() && !Within(count, 0, 1000)) return kBadCount;
        w.Words(count);
        const std::int32_t second = w.Word();
        // Unlike the first count, a second count out of range is no error; its list is just left
        // unconverted.
        if (Within(second, 0, 1000)) w.Words(second);
    } else if (sc == 7 || sc == 30) {
        // The full form has always sent the first word unconverted; peers read it so.
        if (!layout.compact) w.Skip(4);
        w.Words(layout.compact ? 2 : 1);
    } else if (OneOf(sc, {14, 18, 29, 42})) {
        return RequestRecords(w, layout);
    } else if (OneOf(sc, {5, 15, 16, 20, 24, 35, 41, 48, 49, 55, 66, 57, 58})) {
        return RequestCountedWords(w, sc);
    } else if (sc == 59 || sc == 65) {
        Groups59And65(w, sc == 65);
    } else if (sc == 62 || sc == 10242) {
        Groups62(w, sc == 62);
    } else if (sc == 68) {
        const std::int32_t count = w.Word();
        if (!Within(count, 0, 100000)) return 0;
        w.Words(count);
        w.Strings(count);
        w.Word();
        w.Words(w.Word());
    } else if (sc == 69) {
        const std::int32_t count = w.Word();
        if (!Within(count, 0, 100000)) return 0;
        w.Words(count);
        w.Words(w.Word());
    } else if (OneOf(sc, {5889, 5890, 9985, 9986, 10241})) {
        RequestWithOptionalArea(w, sc);
    } else if (sc == 5894) {
        w.Words(6);
    }
    return 0;
}

// Reply services with count words, 12-byte records, count words and, for some, an override
// area.
int ReplyRecordLists(BodyWalker& w, const BodyLayout& layout, WordOrder order) {
    const std::int32_t sc = layout.serviceCode;
    const bool withArea = OneOf(sc, {40, 41, 47, 48, 54, 55, 56, 66, 9985});
    const std::int32_t count = w.Word();
    if (count < 0) return 0;
    // Only an outgoing body is held to its length: 12 bytes of record and two words make 20 bytes
    // per entry, next to the override area. For incoming bodies and the four excepted services, a
    // count too large for the body stops the walk instead.
    if (order == WordOrder::HostToNetwork && !OneOf(sc, {54, 55, 56, 66})) {
        const long area = withArea ? w.OverrideAreaSize(20L * count, count) : 0;
        if (area < 0 || count != (layout.hostLength - area - kCountedBodyStart) / 20) {
            return kBadCount;
        }
    }
    w.Words(count);
    w.Skip(12LL * count);
    w.Words(count);
    if (withArea) w.OverrideArea(count);
    return 0;
}

int ConvertReply(BodyWalker& w, const BodyLayout& layout, WordOrder order) {
    const std::int32_t sc = layout.serviceCode;
    if (OneOf(sc, {1, 3, 7, 8, 9, 15, 28, 30, 46, 61, 95})) {
        w.Word();
    } else if (OneOf(sc, {5, 20, 62, 69})) {
        const std::int32_t count = w.Word();
        // The count word is already converted here. A mismatch leaves the words behind it
        // untouched and still returns 0, where the request side mostly reports a bad count.
        if (!Within(count, 0, 100000) || count != (layout.hostLength - kCountedBodyStart) / 4) {
            return 0;
        }
        w.Words(count);
    } else if (sc == 13) {
        const std::int32_t count = w.Word();
        if (!w.Stopped() && !Within(count, 0, 2000)) return kBadCount;
        w.Word();
        // The count is of pairs, so 5 entries mean 10 words; the single word before them is not
        // counted.
        w.Words(2LL * count);
    } else if (OneOf(sc, {14, 18, 29, 42})) {
        const std::int32_t count = w.Word();
        // For the services other than 29, the 20 bytes are a 16-byte record and one word in a list
        // behind all records. That list is converted for service 18 alone and stays as bytes for
        // 14 and 42.
        const long recordSize = sc == 29 ? 16 : 20;
        if (!Within(count, 0, 100000) ||
            count != (layout.hostLength - kCountedBodyStart) / recordSize) {
            return 0;
        }
        w.Records(count, 16, 1);
        if (sc == 18) w.Words(count);
    } else if (sc == 17) {
        // With other request ids the body of this service is left as bytes.
        if (layout.requestId == kMonitorRequestIdFlag) w.Words(3);
    } else if (OneOf(sc, {2, 16, 19, 23, 24, 33, 35, 40, 41, 47, 48, 49, 50, 54, 55, 56, 66, 68,
                          9985})) {
        return ReplyRecordLists(w, layout, order);
    } else if (sc == 57) {
        w.Words(2);
        const std::int32_t count = w.Word();
        w.Words(count);
        const std::int32_t m = w.Word();
        w.Words(m);
        w.LengthPrefixedValues(static_cast<std::int64_t>(count) * m);
    } else if (sc == 58) {
        w.Words(2);
        const std::int32_t count = w.Word();
        w.Words(count);
        w.Skip(12LL * count);
        w.Words(count);
        w.OverrideArea(count);
        const std::int32_t m = w.Word();
        w.Words(m);
        w.LengthPrefixedValues(static_cast<std::int64_t>(count) * m);
    } else if (sc == 59 || sc == 65) {
        Groups59And65(w, sc == 65);
    } else if (sc == 10241) {
        const std::int32_t count = w.Word();
        w.Words(count);
        w.Skip(12LL * count);
        w.Words(count);
        w.OverrideArea(count);
        w.Words(count);
        w.Words(count);
        w.Words(w.Word());
    }
    return 0;
}

// The status record of types 995 to 997: 39 words of which five are numbers.
void StatusRecord(BodyWalker& w) {
    w.Words(3);
    w.Skip(4);
    w.Words(2);
    w.Skip(33 * 4);
}

void CommReport(BodyWalker& w, std::int32_t requestId) {
    if (requestId == 4) {
        w.Words(2);
        const std::int32_t blockSize = w.Word();
        const std::int32_t blocks = w.Word();
        if (!Within(blocks, 0, 10000) || blockSize <= 0) return;
        for (std::int32_t i = 0; i < blocks && !w.Stopped(); ++i) {
            // Whole words are converted and the odd bytes stepped over, so the next block starts
            // in the right place: a block of 10 bytes is 2 words and 2 bytes.
            w.Words(blockSize / 4);
            w.Skip(blockSize % 4);
        }
    } else if (requestId == 16) {
        w.Skip(64);
        w.Words(21);
        w.Skip(256);
        // 64 records of 156 bytes, the first six words of each being numbers.
        w.Records(64, 39 * 4, 6);
        w.Words(12);
    } else if (requestId == 64) {
        const std::int32_t pairs = w.Word();
        const std::int32_t records = w.Word();
        const std::int32_t blocks = w.Word();
        const std::int32_t fourth = w.Word();
        w.Word();
        // All five leading words are converted before this check, so a refused report still has
        // them in the new order. The fourth count is checked but drives no list.
        if (!Within(pairs, 0, 135) || !Within(records, 0, 135) || !Within(blocks, 0, 10000) ||
            !Within(fourth, 0, 5000)) {
            return;
        }
        w.Words(2LL * pairs);
        w.Words(20LL * records);
        // One block is 25000 words, or 100000 bytes.
        w.Words(25000LL * blocks);
    }
}

}  // namespace

int ConvertBody(unsigned char* body, long size, const BodyLayout& layout, WordOrder order) {
    // The trailer offset counts from the start of the message and size from the start of the body,
    // hence the header size between them. Cutting the size here keeps every walk below out of the
    // trailer, whatever the counts say.
    if (layout.trailerOffset != 0 && layout.trailerOffset - kMsgHeaderSize < size) {
        size = layout.trailerOffset - kMsgHeaderSize;
    }
    BodyWalker w(body, size, order);
    switch (layout.type) {
        case kTypeRequest:
        case kTypeRequestBlock:
            return ConvertRequest(w, layout);
        case kTypeReply:
        case kTypeReplyBlock:
            return ConvertReply(w, layout, order);
        case kTypeHello:
        case kTypeGrant:
            w.Words(3);
            // The two extra words are converted only on the way in, and only for the 108-byte form
            // of the message.
            if (order == WordOrder::NetworkToHost && layout.hostLength == 108) w.Words(2);
            return 0;
        case 954:
            w.Words(2);
            return 0;
        case 965:
        case 1036:
        case 1051:
        case 1101:
        case kTypeFlaggedRequest:
            w.Word();
            return 0;
        case 986:
            if (layout.serviceCode == 9) CommReport(w, layout.requestId);
            return 0;
        case 995:
        case 996:
            StatusRecord(w);
            return 0;
        case 997:
            StatusRecord(w);
            StatusRecord(w);
            return 0;
        case 1050:
            w.Words(w.Word());
            return 0;
        default:
            return 0;
    }
}

int ConvertMessageBody(const MsgHeader& host, unsigned char* body, long size, bool compact,
                       std::int32_t peerVersion, WordOrder order) {
    // The first identity word can hold an error status as well as a trailer offset, so the status
    // has to be ruled out before the word is used as an offset.
    if (host.length == kMsgHeaderSize || IsErrorStatus(host.identity[0])) return 0;
    const std::int32_t trailer = host.identity[0];
    // An offset inside the header or past the end of the message counts as no trailer, and the
    // whole body is then converted.
    const bool hasTrailer = CarriesTrailerOffset(host.type, peerVersion) &&
                            trailer >= kMsgHeaderSize && trailer <= host.length;
    const BodyLayout layout{
        host.type,   host.serviceCode, host.requestId,          host.identity[0],
        host.length, compact,          hasTrailer ? trailer : 0};
    return ConvertBody(body, size, layout, order);
}

}  // namespace kqoapi
