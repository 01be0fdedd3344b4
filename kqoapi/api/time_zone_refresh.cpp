#include "kqoapi/api/time_zone_refresh.h"

#include <optional>
#include <random>

#include "kqoapi/api/request_exports.h"
#include "kqoapi/base/clock.h"
#include "kqoapi/monitor/monitor.h"
#include "platform/base/local_time.h"

namespace kqoapi {
namespace {

constexpr std::int64_t kLongestQuiet = 1800;
constexpr int kMarkHour = 2;
constexpr int kMarkMinute = 10;
constexpr int kMinuteSpread = 10;

struct RefreshState {
    bool started = false;
    std::int64_t lastCheck = 0;
    int minute = 0;
};

RefreshState& State() {
    static RefreshState state;
    return state;
}

bool BeforeMark(const platform::LocalTime& t, int minute) {
    return t.hour < kMarkHour || (t.hour == kMarkHour && t.minute < kMarkMinute + minute);
}

bool AtOrAfterMark(const platform::LocalTime& t, int minute) {
    return t.hour > kMarkHour || (t.hour == kMarkHour && t.minute >= kMarkMinute + minute);
}

// Whether the mark lies between the two instants, read as local times shifted back by `shift`
// seconds.
bool CrossedMark(std::int64_t from, std::int64_t to, std::int64_t shift, int minute) {
    const std::optional<platform::LocalTime> a = platform::ToLocalTime(from - shift);
    const std::optional<platform::LocalTime> b = platform::ToLocalTime(to - shift);
    return a && b && BeforeMark(*a, minute) && AtOrAfterMark(*b, minute);
}

bool Due(const RefreshState& state, std::int64_t now, std::int32_t offset) {
    if (state.lastCheck > now || state.lastCheck < now - kLongestQuiet) return true;
    return CrossedMark(state.lastCheck, now, 0, state.minute) ||
           CrossedMark(state.lastCheck, now, offset, state.minute);
}

}  // namespace

void RefreshTimeZone(bMonitor* context) {
    if ((context->timeZoneFlags & kTracksTimeZone) == 0) return;
    RefreshState& state = State();
    const std::int64_t now = NowSeconds();
    if (!state.started) {
        state.started = true;
        state.lastCheck = now;
        return;
    }
    if (state.minute == 0) {
        std::minstd_rand random(static_cast<std::minstd_rand::result_type>(now));
        state.minute = static_cast<int>(random() % kMinuteSpread);
    }
    // Within the second of the last check nothing can be due, and every reply asks: the local
    // times below are the dearest part of reading a small message.
    if (now == state.lastCheck) return;
    const bool due = Due(state, now, context->timeZoneOffset);
    state.lastCheck = now;
    if (!due || context->timeZoneRequest != 0) return;
    // The library's own question: its answer is a status record, not the application's.
    if (kqo_gettimezone(context, 1) > 0) context->timeZoneFlags = kTracksTimeZone;
}

void ResetTimeZoneRefresh() {
    State() = RefreshState{};
}

}  // namespace kqoapi
