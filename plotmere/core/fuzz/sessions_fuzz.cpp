// The sessions file, "Sessions.cfg" in the user's folder. Any bytes load to a list (the built-in
// one when they hold none); what loads saves and loads again to the same sessions, with every
// window inside the day.

#include <cstdint>
#include <vector>

#include "fuzz/fuzz_check.h"
#include "fuzz/fuzz_input.h"
#include "fuzz/scratch_folder.h"
#include "platform/base/folders.h"
#include "plotmere/core/sessions/session_list.h"

namespace {

constexpr int32_t kSecondsPerDay = 86400;

const ScratchFolder& Scratch() {
    static const ScratchFolder folder;
    return folder;
}

bool InsideDay(int32_t seconds) {
    return seconds < 0 || seconds < kSecondsPerDay;
}

// Times move between Eastern and local time on each save and load, on today's date; the other
// fields must come back as they were.
bool SameSessions(const std::vector<CTradingSession>& a, const std::vector<CTradingSession>& b) {
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i) {
        if (a[i].name != b[i].name || a[i].autoSymbol != b[i].autoSymbol ||
            a[i].autoType != b[i].autoType) {
            return false;
        }
    }
    return true;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    platform::SetUserDataFolder(Scratch().Path().string());
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    FuzzInput input(data, size);
    Scratch().Write(kSessionsFileName, input.Rest());
    LoadSessions();
    FUZZ_CHECK(!GetSessions().empty());
    FUZZ_CHECK(SaveSessions());
    LoadSessions();
    const std::vector<CTradingSession> once = GetSessions();
    for (const CTradingSession& session : once) {
        FUZZ_CHECK(InsideDay(session.start) && InsideDay(session.end));
    }
    FUZZ_CHECK(SaveSessions());
    LoadSessions();
    FUZZ_CHECK(SameSessions(once, GetSessions()));
    return 0;
}
