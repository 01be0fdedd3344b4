#pragma once

namespace kqoapi {

struct bMonitor;

// Runs at the start of sizing and reading a reply while the context tracks its time zone: asks
// the service for the zone again (kqo_gettimezone) when the clock went back, when half an hour
// passed since the last check, or when the nightly mark 02:(10 + r) was crossed in local time
// or in local time shifted back by the zone offset; r is a minute 0 to 9 chosen once, so the
// clients of one service don't all ask at once. The first call only notes the time. Nothing is
// asked while an earlier question is unanswered.
void RefreshTimeZone(bMonitor* context);

// Forgets the last check and the chosen minute, as at the start of the process.
void ResetTimeZoneRefresh();

}  // namespace kqoapi
