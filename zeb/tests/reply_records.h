#pragma once

#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "zeb/connection/reply_dispatcher.h"
#include "zeb/connection/vendor_values.h"
#include "zeb/tests/fake_kqo.h"

// Reply records as kqo_rcvdata leaves them (host order), for the scripted library: the items of
// header, tick-monitor, tick, full-history and time-series replies at the offsets the library
// writes them.
namespace zeb::testing {

class ItemBytes {
public:
    explicit ItemBytes(std::size_t size) : m_bytes(size, 0) {}
    template <typename Value>
    ItemBytes& Put(std::size_t offset, Value value) {
        std::memcpy(m_bytes.data() + offset, &value, sizeof value);
        return *this;
    }
    ItemBytes& PutText(std::size_t offset, const std::string& text) {
        std::memcpy(m_bytes.data() + offset, text.data(), text.size());
        return *this;
    }
    const std::vector<unsigned char>& Bytes() const { return m_bytes; }

private:
    std::vector<unsigned char> m_bytes;
};

// The fields of an extended header item the adapter reads; every value present by default.
struct HeaderItem {
    std::int32_t status = 0;
    double open = 10.5, high = 12, low = 10, last = 11.5;
    double bid = 11.25, ask = 11.75, previousClose = 11;
    std::int32_t timeOfDay = 45296;  // 12:34:56
    std::int32_t bidSize = 300, askSize = 400, volume = 5000, tradeSize = 100;
    std::int32_t date = 20251211;
    std::string name = "ACME INDUSTRIES";
};

inline FakeReply HeaderReply(int requestId, const HeaderItem& h) {
    ItemBytes item(336);
    item.Put(0, h.status).Put(8, h.open).Put(24, h.high).Put(40, h.low).Put(56, h.last);
    item.Put(80, h.bid).Put(96, h.ask).Put(168, h.previousClose).Put(184, h.timeOfDay);
    item.Put(196, h.bidSize).Put(204, h.askSize).Put(232, h.volume).Put(240, h.tradeSize);
    item.PutText(264, h.name.substr(0, 32)).Put(300, h.date);
    return {16 + 336, kHeaderReply, requestId, 1, item.Bytes()};
}

inline FakeReply MonitorReply(int requestId, std::int32_t monitorId) {
    return {64, kTickMonitorReply, requestId, 1, ItemBytes(4).Put(0, monitorId).Bytes()};
}

// One tick item; time and size absent unless given.
struct Tick {
    std::int32_t monitor;
    std::int32_t type;
    double price = 0;
    std::int32_t size = kVendorNoInt;
    std::int32_t timeOfDay = kVendorNoInt;
};

// A volume tick carries its value as an int where other ticks have their price.
inline Tick VolumeTick(std::int32_t monitor, std::int32_t volume) {
    Tick tick{monitor, 7};
    std::memcpy(&tick.price, &volume, sizeof volume);
    return tick;
}

inline FakeReply TickReply(const std::vector<Tick>& ticks) {
    ItemBytes items(40 * ticks.size());
    for (std::size_t i = 0; i < ticks.size(); ++i) {
        const Tick& t = ticks[i];
        items.Put(40 * i, t.monitor).Put(40 * i + 4, t.type).Put(40 * i + 16, t.timeOfDay);
        items.Put(40 * i + 24, t.price).Put(40 * i + 32, t.size);
    }
    return {16 + static_cast<int>(items.Bytes().size()), kTickReply, static_cast<int>(0xC0000000u),
            static_cast<int>(ticks.size()), items.Bytes()};
}

// One point of a history run: a date YYYYMMDD and its value.
struct Point {
    std::int32_t date;
    double value;
};

// A full-history reply (kind 61) for one security and the five fields a series asks for, in
// their order (open, high, low, last price, volume): the runs back to back from record offset 52,
// the first point's record offset at 48 (0 when there are none).
struct FullHistory {
    std::int32_t securities = 1;
    std::int32_t fields = 5;
    std::int32_t status = 0;
    std::vector<std::vector<Point>> runs = std::vector<std::vector<Point>>(5);
};

inline FakeReply FullHistoryReply(int requestId, const FullHistory& h) {
    std::size_t points = 0;
    for (const auto& run : h.runs) points += run.size();
    ItemBytes items(36 + 16 * points);
    items.Put(0, h.securities).Put(4, h.fields).Put(8, h.status);
    for (std::size_t i = 0; i < h.runs.size() && i < 5; ++i)
        items.Put(12 + 4 * i, static_cast<std::int32_t>(h.runs[i].size()));
    items.Put(32, static_cast<std::int32_t>(points == 0 ? 0 : 52));
    std::size_t at = 36;
    for (const auto& run : h.runs) {
        for (const Point& point : run) {
            items.Put(at, point.date).Put(at + 8, point.value);
            at += 16;
        }
    }
    return {16 + static_cast<int>(items.Bytes().size()), kFullHistoryReply, requestId,
            static_cast<int>(7 + points + 2), items.Bytes()};
}

// One item of a time-series reply: a field id, a time (seconds since 1970) and a value.
struct SeriesItem {
    std::int32_t field;
    std::int32_t time;
    double value;
};

// A time-series reply (kind 30): a zeroed 224-byte header item, then the 40-byte items from
// record offset 240.
inline FakeReply TimeSeriesReply(int requestId, const std::vector<SeriesItem>& series) {
    ItemBytes items(224 + 40 * series.size());
    for (std::size_t i = 0; i < series.size(); ++i) {
        const std::size_t at = 224 + 40 * i;
        items.Put(at + 4, series[i].field).Put(at + 16, series[i].time);
        items.Put(at + 24, series[i].value);
    }
    return {16 + static_cast<int>(items.Bytes().size()), kTimeSeriesReply, requestId,
            static_cast<int>(series.size()), items.Bytes()};
}

}  // namespace zeb::testing
