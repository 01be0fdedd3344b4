/*
 * Makes random replies for the tests that feed the reader. Of draws a status and has Body lay out
 * the content for the kind, then Message puts the header in front. The helpers append to one byte
 * buffer in wire order, so the order of the calls in Body is the layout of the reply. All draws
 * come from one seeded generator, so a seed repeats its sequence of replies, and an added draw
 * changes every reply after it.
 */
#pragma once

#include <cstdint>
#include <random>
#include <string>

#include "kqoapi/reply/header_item.h"
#include "kqoapi/tests/reply_bytes.h"
#include "kqoapi/tests/reply_reading_peer.h"
#include "kqoapi/tests/tick_bytes.h"

namespace kqoapi::testing {

// Random but well-formed replies of every kind, as a service sends them (full header, network
// order): what the decoders must read whole into a record of the size sizing reported.
class ReplyMessages {
public:
    explicit ReplyMessages(std::uint32_t seed) : m_random(seed) {}

    // Every reply kind the reader knows, and one it doesn't.
    static constexpr std::int32_t kKinds[] = {
        1,  2,  3,  4,  5,  6,  7,  8,  9,  13, 14, 15, 16, 17, 22, 28, 29, 30, 37,   38, 39,
        46, 49, 50, 61, 67, 68, 69, 70, 71, 72, 74, 75, 80, 87, 95, -1, -2, -9, 6145, 500};

    Bytes Next() { return Of(kKinds[Below(std::size(kKinds))]); }

    // A reply of the kind; now and then a no-data answer or a refused connection.
    Bytes Of(std::int32_t kind) {
        // About one reply in twenty carries -205, yet still has its full body, so a reader meets a
        // failing status with data behind it.
        if (Below(20) == 0) return Message(kind, Body(kind), -205);
        // Apart from the -205 case, kind -1 always carries -4002; other kinds get -31 about one
        // time in eight and 0 otherwise.
        const std::int32_t status = kind == -1 ? -4002 : Below(8) == 0 ? -31 : 0;
        return Message(kind, Body(kind), status);
    }

    Bytes Message(std::int32_t kind, const Bytes& body, std::int32_t status) {
        std::int32_t type = kTypeReply;
        // Kind 9 travels under one of three message types of its own instead of kTypeReply.
        if (kind == 9) type = Pick({954, 956, 970});
        return WithBody(WireMessage(type, kind, 1 + Below(1000), {}, {}, status), body);
    }

private:
    // Gives 0 to n - 1. n must not be 0, since the remainder would then be undefined.
    std::int32_t Below(std::size_t n) { return static_cast<std::int32_t>(m_random() % n); }
    std::int32_t Pick(std::initializer_list<std::int32_t> values) {
        return values.begin()[Below(values.size())];
    }
    void Words(Bytes& out, int n) {
        for (int i = 0; i < n; ++i) Net(out, {Below(100000)});
    }
    std::string Text() {
        // At most 11 letters and possibly none, so a NUL still fits in the 12 bytes that kind 14
        // gives each text.
        std::string text(static_cast<std::size_t>(Below(12)), 'a');
        for (char& c : text) c = static_cast<char>('a' + Below(26));
        return text;
    }
    void Strings(Bytes& out, int n) {
        for (int i = 0; i < n; ++i) {
            const std::string text = Text();
            // The extra byte is the NUL that ends each string, so an empty text still takes one
            // byte.
            Raw(out, text, text.size() + 1);
        }
    }
    // A header record; kind 87's records carry their own length behind the first 256 bytes.
    void Header(Bytes& out, std::int32_t kind = 1) {
        WireRecord w(kind == 87 ? 352 : kWireHeaderSize);
        if (kind == 87) w.Word(4, 14).Word(256, 352);
        // The float at 72 runs from 1 to 100 and is never zero.
        w.Float(20, 1.0f).Float(72, 1.0f + static_cast<float>(Below(100))).Byte(76, 64);
        out.insert(out.end(), w.bytes.begin(), w.bytes.end());
    }
    void IntradayTicks(Bytes& out, int n, bool compact) {
        for (int i = 0; i < n; ++i) {
            if (compact) {
                // A compact tick is just two words, 8 bytes against the 16 of the full record
                // below.
                Net(out, {Pick({67, 7, 9, 10, 14, 45, 66, 3}), Below(1000)});
                continue;
            }
            WireRecord r(16);
            r.Word(0, Below(86400))
                .Float(4, 10.0f + static_cast<float>(Below(50)))
                .Word(12, Below(900));
            // The draw of 0 to 10 goes into the high four bits: 10 becomes 0xA0, with the low bits
            // left zero.
            r.Byte(8, static_cast<unsigned>(Below(11) << 4))
                .Byte(9, static_cast<unsigned>(Below(256)));
            out.insert(out.end(), r.bytes.begin(), r.bytes.end());
        }
    }
    // The length of the body depends on the form: one, two, four or eight bytes, or for form 2 a
    // text that may be empty. MonitorTicks takes the length byte from the result, so the two can't
    // disagree.
    Bytes SmartBody(int form) {
        switch (form) {
            case 2: {
                const std::string text = Text();
                return Bytes(text.begin(), text.end());
            }
            case 5:
            case 6:
                return {0, static_cast<unsigned char>(Below(200))};
            case 10:
                return NetBytes({0x40280000, 0});
            case 13:
                return {static_cast<unsigned char>(Below(3))};
            case 15:
                return {0x07, 0xE9, static_cast<unsigned char>(Below(14)),
                        static_cast<unsigned char>(Below(33))};
            default:
                return NetBytes({static_cast<std::uint32_t>(Below(100000))});
        }
    }
    Bytes MonitorTicks() {
        Bytes out;
        // Counting down to 0 inclusive gives 1 to 12 ticks, so the body is never empty. The fields
        // below are counted the same way, 1 to 4.
        for (int i = Below(12); i >= 0; --i) {
            TickBytes tick(1 + Below(50), Pick({1, 2, 3, 6, 7, 9, 11, 29, 48, 94, 131, 146, 156}),
                           1.0 + Below(100), Below(1000), Below(86400));
            if (Below(2) == 0) {
                std::vector<SmartFieldBytes> fields;
                for (int f = Below(4); f >= 0; --f) {
                    const int form = Pick({1, 2, 5, 7, 9, 10, 11, 12, 13, 15});
                    fields.push_back(
                        {form, Pick({173, 215, 952, 953, 2001, 9487}), SmartBody(form)});
                }
                // One word comes before the fields in the extra part.
                std::vector<unsigned char> extra =
                    NetBytes({static_cast<std::uint32_t>(Below(99))});
                for (const auto& f : fields) {
                    // Each field has a four-byte head: form, body length, then the id with its
                    // high byte first, so 9487 becomes 37, 15. The length fits in its byte because
                    // the longest body is 11 letters.
                    extra.push_back(static_cast<unsigned char>(f.form));
                    extra.push_back(static_cast<unsigned char>(f.body.size()));
                    extra.push_back(static_cast<unsigned char>(f.id >> 8));
                    extra.push_back(static_cast<unsigned char>(f.id));
                    extra.insert(extra.end(), f.body.begin(), f.body.end());
                }
                tick.Extra(extra, true);
            }
            out.insert(out.end(), tick.r.bytes.begin(), tick.r.bytes.end());
        }
        return out;
    }
    // Writes c groups, each with its index, a count of 0 to 4 and that many words. The caller must
    // have written c itself before.
    void Groups(Bytes& out, int c) {
        for (int g = 0; g < c; ++g) {
            const int k = Below(5);
            Net(out, {g, k});
            Words(out, k);
        }
    }
    // Lays out m times f cells of history: the head, a word for each of the m, the cell counts,
    // the dates of all points and then all their values. The order of the cells decides which
    // points belong to which cell, as nothing else marks them.
    void FullHistory(Bytes& out, std::int32_t kind) {
        const int m = 1 + Below(12);
        const int f = 1 + Below(7);
        std::vector<int> counts(static_cast<std::size_t>(m * f));
        int n = 0;
        // c is set first and then added, so n ends as the sum of all cells: counts of 3, 0 and 2
        // give 5. It has to be known here because the head opens with it.
        for (int& c : counts) n += c = Below(4);
        const bool interleaved = Below(2) == 0;
        Net(out, {n, interleaved ? 2 : 0, m, f});
        if (kind != 46) Net(out, {Below(2) == 0 ? 0 : 0x80000003});
        for (int s = 0; s < m; ++s) Net(out, {Below(4) == 0 ? -1 : 0});
        for (int c : counts) Net(out, {c});
        for (int i = 0; i < n; ++i) {
            // Interleaved dates take two words instead of one, but the values still follow as a
            // block of their own, unlike in kind 28.
            if (interleaved) Net(out, {20260101 + i, 0});
            if (!interleaved) Net(out, {20260101 + i});
        }
        for (int i = 0; i < n; ++i) Net(out, {0x40280000, Below(1000)});
    }
    Bytes Body(std::int32_t kind) {
        Bytes out;
        // Drawn for every kind, also those that don't use it. It is 0 to 5, so many replies come
        // with a count of zero and nothing behind it.
        const int n = Below(6);
        switch (kind) {
            case 1:
            case 15:
            case 38:
            case 39:
            case 87:
                Net(out, {n});
                for (int i = 0; i < n; ++i) Header(out, kind);
                return out;
            case 2:
            case 16:
            case 49:
            case 50:
            case 68: {
                const int ids = Below(14);
                Net(out, {ids});
                // Five words for each id; with the largest count, 13, that makes 65.
                Words(out, 4 * ids + ids);
                return out;
            }
            case 5:
            case 69:
                Net(out, {n});
                Words(out, n);
                return out;
            case 14:
                Net(out, {n});
                for (int i = 0; i < n; ++i) {
                    Net(out, {1 + i});
                    Raw(out, Text(), 12);
                }
                return out;
            case 3: {
                Net(out, {1});
                Strings(out, 1);
                return out;
            }
            case 4:
                return MonitorTicks();
            case 7:
            case 30: {
                // Only kind 30 can be compact. The choice must reach both the word of 2 behind the
                // header and IntradayTicks, or the announced form wouldn't match the ticks.
                const bool compact = kind == 30 && Below(2) == 0;
                Net(out, {n});
                if (kind == 30) Net(out, {0, 0});
                Header(out);
                Net(out, {0, 0, 0, compact ? 2 : Pick({0, 0x100})});
                IntradayTicks(out, n, compact);
                return out;
            }
            case 8:
            case 28: {
                // A history message is never shorter than 96 bytes: at least one point.
                const int points = 1 + n;
                const bool interleaved = kind == 28 && Below(2) == 0;
                Net(out, {points});
                if (kind == 28) Net(out, {interleaved ? 2 : 0});
                for (int i = 0; i < points; ++i) {
                    // Interleaved points are four words each, all in one run. Otherwise the two
                    // loops below write all dates first and then all values; their conditions skip
                    // them in the interleaved case.
                    if (interleaved) Net(out, {20260101 + i, 0, 0x40280000, Below(1000)});
                }
                for (int i = 0; i < points && !interleaved; ++i) Net(out, {20260101 + i});
                for (int i = 0; i < points && !interleaved; ++i)
                    Net(out, {0x40280000, Below(1000)});
                return out;
            }
            case 9:
            case -1:
                Net(out, {Below(100), Below(100)});
                Strings(out, 1);
                Words(out, 4);
                return out;
            case 13:
                Net(out, {n, Below(3)});
                Words(out, 2 * n);
                // One string more than the words before it: n = 5 gives 10 words and 11 strings.
                Strings(out, 2 * n + 1);
                return out;
            case 22:
                // A fixed body, the same each time. The single byte after the text puts the words
                // that follow at offset 45, off any four-byte boundary.
                Net(out, {2, 1, 0, 33, 1, 0, 0, 0xFF, 1, 0});
                Raw(out, "BID ", 4);
                out.push_back(5);
                Net(out, {0, 2, 1, 1, 1, 1, 11, 0});
                return out;
            case 37: {
                // Up to 13 entries, more than the ten pointers a record can hold, and possibly
                // with no strings at all.
                const int c = Below(14);
                const int s = Below(4);
                Net(out, {c, s});
                Strings(out, c * s);
                return out;
            }
            case 46:
            case 61:
            case 95:
                FullHistory(out, kind);
                return out;
            case 67:
                Words(out, 6);
                return out;
            case 70: {
                const int e = Below(60);
                Net(out, {Below(9), n, e});
                // n blocks of e filler bytes, matching the two counts just written; either may be
                // zero.
                out.resize(out.size() + static_cast<std::size_t>(n * e), 7);
                return out;
            }
            case 71:
                Net(out, {n});
                Words(out, n);
                return out;
            case 72:
            case 80: {
                // Kind 80 goes up to 49 groups, kind 72 only up to 5.
                const int c = kind == 80 ? Below(50) : n;
                Net(out, {c});
                Groups(out, c);
                return out;
            }
            case 74:
                Words(out, 1);
                return out;
            case 75:
                // An 8-byte start whose first two bytes hold 272, high byte first; the rest stays
                // zero. The header record comes next, then the tick count.
                out.resize(8, 0);
                out[0] = 272 >> 8;
                out[1] = 272 & 0xFF;
                Header(out);
                Net(out, {0, n});
                IntradayTicks(out, n, false);
                return out;
            case 6145: {
                const int size = Pick({28, 64, 80});
                Net(out, {n, n, size, 0, 1});
                // The filler must be exactly n records of the size announced above: 5 of 80 bytes
                // make 400.
                out.resize(out.size() + static_cast<std::size_t>(n * size), 3);
                return out;
            }
            case 500:
                Words(out, n);
                return out;
            // Kinds 6, 17, 29, -2 and -9 end here and are sent with an empty body.
            default:
                return out;
        }
    }

    std::mt19937 m_random;
};

}  // namespace kqoapi::testing
