/*
 * Derives yearly clock-change rules by asking the C library for local time at many instants,
 * without reading the zone files itself. A year is sampled day by day, each change is narrowed
 * down to its second, and a matching pair of changes becomes one record of relative dates. Named
 * zones are reached by switching TZ for the whole process, so the public functions hold g_mutex
 * while they sample; the helpers don't lock and rely on their caller for it.
 */
#include "platform/base/time_zone_database.h"

#include <chrono>
#include <cstdlib>
#include <ctime>
#include <map>
#include <mutex>

#include "platform/base/wall_clock.h"

namespace platform {
namespace {

constexpr int64_t kSecondsPerDay = 86400;

// Guards switching the process's zone, the local-zone cache and the pinned zone.
std::mutex g_mutex;
std::optional<TimeZoneInfo> g_pinned;
// Keyed by year, so a year is sampled only once for the local zone.
std::map<int, TimeZoneInfo> g_localRules;

// Points the C library at a named zone of the database for its lifetime.
class ScopedZone {
public:
    // An empty name leaves TZ alone, so sampling sees the process's own zone and the destructor
    // has nothing to undo.
    explicit ScopedZone(const std::string& zone) : m_active(!zone.empty()) {
        if (!m_active) return;
        if (const char* old = std::getenv("TZ")) m_previous = old;
        // The leading colon marks the text as the name of a zone, not a rule spelled out in the
        // POSIX form.
        setenv("TZ", (":" + zone).c_str(), 1);
        // localtime_r need not look at TZ again by itself, so each change of the variable is
        // followed by tzset.
        tzset();
    }
    ~ScopedZone() {
        if (!m_active) return;
        if (m_previous)
            setenv("TZ", m_previous->c_str(), 1);
        else
            unsetenv("TZ");
        tzset();
    }
    ScopedZone(const ScopedZone&) = delete;
    ScopedZone& operator=(const ScopedZone&) = delete;

private:
    bool m_active;
    // Empty when TZ was not set. That has to be kept apart from a TZ set to an empty text, so the
    // destructor unsets the variable in this case.
    std::optional<std::string> m_previous;
};

struct Sample {
    int32_t offset = 0;
    bool daylight = false;
    std::string name;
    // The name is left out: a new abbreviation with the same offset and daylight flag is no
    // transition.
    bool SameAs(const Sample& o) const { return offset == o.offset && daylight == o.daylight; }
};

Sample SampleAt(int64_t utc) {
    const time_t t = static_cast<time_t>(utc);
    tm local{};
    localtime_r(&t, &local);
    // tm_gmtoff counts seconds east of UTC. A negative tm_isdst means unknown and is taken as
    // standard time. The name is copied because tm_zone points to storage of the C library.
    return {static_cast<int32_t>(local.tm_gmtoff), local.tm_isdst > 0,
            local.tm_zone ? local.tm_zone : ""};
}

struct Transition {
    int64_t utc;
    Sample before;
    Sample after;
};

int64_t UtcOfDate(int year, unsigned month, unsigned day) {
    using namespace std::chrono;
    const sys_days d{
        year_month_day{std::chrono::year{year}, std::chrono::month{month}, std::chrono::day{day}}};
    return static_cast<int64_t>(d.time_since_epoch().count()) * kSecondsPerDay;
}

// The first instant after lo whose sample differs from lo's; hi's differs.
int64_t FindChange(int64_t lo, int64_t hi) {
    const Sample first = SampleAt(lo);
    // lo keeps the first sample's state and hi a different one, until they are neighbours. A span
    // of one day takes about 17 halvings.
    while (hi - lo > 1) {
        const int64_t mid = lo + (hi - lo) / 2;
        if (SampleAt(mid).SameAs(first))
            lo = mid;
        else
            hi = mid;
    }
    return hi;
}

std::vector<Transition> TransitionsOfYear(int year) {
    std::vector<Transition> found;
    const int64_t end = UtcOfDate(year + 1, 1, 1);
    int64_t t = UtcOfDate(year, 1, 1);
    Sample last = SampleAt(t);
    for (; t < end; t += kSecondsPerDay) {
        const int64_t next = std::min(t + kSecondsPerDay, end);
        // Each step compares the end of a day with the last known state, so only days with a
        // change cost a search.
        const Sample s = SampleAt(next);
        if (s.SameAs(last)) continue;
        const int64_t at = FindChange(t, next);
        // at is the first second of the new state, so the second before it still shows the old
        // one.
        found.push_back({at, SampleAt(at - 1), SampleAt(at)});
        last = s;
    }
    return found;
}

// A transition's local wall-clock time as a relative rule date: the weekday's
// occurrence in its month, 5 when it is the month's last such weekday.
SystemTime RuleDate(int64_t localSeconds) {
    using namespace std::chrono;
    // Rounds down for times before 1970 too: -1 divides to 0, the correction makes it day -1, and
    // the seconds below become 86399.
    const int64_t days = localSeconds / kSecondsPerDay - (localSeconds % kSecondsPerDay < 0);
    const int64_t secs = localSeconds - days * kSecondsPerDay;
    const sys_days d{std::chrono::days{days}};
    const year_month_day ymd{d};
    const unsigned day = static_cast<unsigned>(ymd.day());
    const unsigned lastDay =
        static_cast<unsigned>(year_month_day_last{ymd.year(), month_day_last{ymd.month()}}.day());
    SystemTime st;
    st.month = static_cast<uint16_t>(static_cast<unsigned>(ymd.month()));
    st.dayOfWeek = static_cast<uint16_t>(weekday{d}.c_encoding());
    // 8 March gives (8 - 1) / 7 + 1 = 2, the second such weekday. 25 October gives 5, because 25 +
    // 7 is past the 31st.
    st.day = static_cast<uint16_t>(day + 7 > lastDay ? 5 : (day - 1) / 7 + 1);
    st.hour = static_cast<uint16_t>(secs / 3600);
    st.minute = static_cast<uint16_t>(secs / 60 % 60);
    st.second = static_cast<uint16_t>(secs % 60);
    return st;
}

// A record without daylight time: the dates and the daylight bias keep their defaults, and both
// names are the same. The bias has the opposite sign of the offset, so -18000 seconds become 300
// minutes.
TimeZoneInfo FixedZone(const Sample& s) {
    TimeZoneInfo zone;
    zone.bias = -s.offset / 60;
    zone.standardName = s.name;
    zone.daylightName = s.name;
    return zone;
}

TimeZoneInfo RuleOfYear(int year) {
    const std::vector<Transition> transitions = TransitionsOfYear(year);
    const Sample yearEnd = SampleAt(UtcOfDate(year + 1, 1, 1) - 1);
    // A yearly record has room for exactly one change each way; with any other number the offset
    // in the year's last second stands for the whole year.
    if (transitions.size() != 2) return FixedZone(yearEnd);
    const Transition* start = &transitions[0];
    const Transition* stop = &transitions[1];
    // In the southern hemisphere the year's first change ends daylight time, so the two are
    // swapped to make start the one that begins it.
    if (!start->after.daylight) std::swap(start, stop);
    // The changes must also mirror each other, since the record holds just one standard and one
    // daylight offset. A zone that moves its standard time between them fails this.
    const bool oneRuleEach = start->after.daylight && !start->before.daylight &&
                             !stop->after.daylight && stop->before.daylight &&
                             start->before.offset == stop->after.offset &&
                             start->after.offset == stop->before.offset;
    if (!oneRuleEach) return FixedZone(yearEnd);
    const int32_t standard = start->before.offset;
    const int32_t daylight = start->after.offset;
    TimeZoneInfo zone;
    zone.bias = -standard / 60;
    zone.standardName = start->before.name;
    // Each date is told by the clock in force just before the change. In New York daylight time
    // ends at 06:00 UTC, which at -14400 is 2:00, and begins at 07:00 UTC, which at -18000 is also
    // 2:00.
    zone.standardDate = RuleDate(stop->utc + daylight);
    zone.daylightName = start->after.name;
    zone.daylightDate = RuleDate(start->utc + standard);
    // Relative to the standard bias: offsets of -18000 and -14400 give -60.
    zone.daylightBias = -(daylight - standard) / 60;
    return zone;
}

}  // namespace

TimeZoneInfo ZoneRuleForYear(const std::string& zone, int year) {
    // Must be declared before the ScopedZone: locals are destroyed in reverse order, so TZ is
    // restored before another thread can get the lock.
    std::lock_guard lock(g_mutex);
    ScopedZone scoped(zone);
    return RuleOfYear(year);
}

std::vector<int32_t> UtcOffsetsInZone(const std::string& zone, std::span<const int64_t> utc) {
    std::lock_guard lock(g_mutex);
    ScopedZone scoped(zone);
    std::vector<int32_t> offsets;
    offsets.reserve(utc.size());
    for (const int64_t t : utc) offsets.push_back(SampleAt(t).offset);
    return offsets;
}

TimeZoneInfo LocalTimeZone() {
    // Asked before locking, so the clock's code doesn't run under g_mutex.
    const int year = Today().year;
    std::lock_guard lock(g_mutex);
    // A pinned zone wins over the cache and is not stored in it.
    if (g_pinned) return *g_pinned;
    auto it = g_localRules.find(year);
    // No ScopedZone here: the rule is sampled in the process's own zone.
    if (it == g_localRules.end()) it = g_localRules.emplace(year, RuleOfYear(year)).first;
    return it->second;
}

void SetLocalTimeZoneForTesting(std::optional<TimeZoneInfo> zone) {
    std::lock_guard lock(g_mutex);
    // Leaves the cached rules alone, so unpinning goes straight back to them.
    g_pinned = std::move(zone);
}

}  // namespace platform
