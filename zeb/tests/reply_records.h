#pragma once

#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "zeb/connection/reply_dispatcher.h"
#include "zeb/connection/vendor_values.h"
#include "zeb/tests/fake_kqo.h"

// Reply records as kqo_rcvdata leaves them (host order), for the scripted library: the items of
// header, tick-monitor and tick replies at the offsets the library writes them.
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

}  // namespace zeb::testing
