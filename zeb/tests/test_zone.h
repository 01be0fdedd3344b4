#pragma once

#include <ctime>
#include <optional>

#include "platform/base/system_time.h"
#include "platform/base/tests/scoped_env.h"
#include "platform/base/wall_clock.h"

namespace zeb::testing {

// The process's local zone set for as long as it lives, and "now" pinned when given; both put
// back when it goes. Services started meanwhile (in the process or spawned) run in that zone.
class TestZone {
public:
    explicit TestZone(const char* zone, std::optional<platform::SystemTime> now = std::nullopt)
        : m_zone("TZ", zone), m_pinned(now.has_value()) {
        tzset();
        if (m_pinned) platform::SetLocalNowForTesting(now);
    }
    ~TestZone() {
        if (m_pinned) platform::SetLocalNowForTesting(std::nullopt);
    }
    TestZone(const TestZone&) = delete;
    TestZone& operator=(const TestZone&) = delete;

private:
    // Declared first, so gone last: the C library reads the zone again once it is put back.
    struct Reread {
        ~Reread() { tzset(); }
    } m_reread;
    ScopedEnv m_zone;
    bool m_pinned;
};

}  // namespace zeb::testing
