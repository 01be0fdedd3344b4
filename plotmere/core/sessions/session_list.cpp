/*
 * Keeps the session list in one static object and moves it between file and memory. Loading and
 * the built-in defaults both go through Append, which turns Eastern windows into local ones;
 * saving converts copies back. Lookups read the local times. The Eastern zone must be loaded
 * before the first conversion, and the symbol classifier must be installed before lookups can
 * match by kind.
 */
#include "plotmere/core/sessions/session_list.h"

#include "platform/base/file_error.h"
#include "platform/base/folders.h"
#include "plotmere/core/sessions/session_time_zone.h"
#include "plotmere/core/stream/tagged_file.h"
#include "plotmere/core/time/eastern_time_zone.h"

namespace {

constexpr int32_t kTagCount = 131;

struct SessionList {
    std::vector<CTradingSession> sessions;
    bool modified = false;
    SymbolClassifier classify = nullptr;
};

SessionList& List() {
    static SessionList list;
    return list;
}

// Equal times are marks, not a window: -1 and -1 for automatic, 0 and 0 for the whole day. They
// skip conversion in both directions and so keep their values.
bool HasWindow(const CTradingSession& s) {
    return s.start != s.end;
}

CTradingSession Session(const char* name, int32_t autoType, int32_t start, int32_t end) {
    CTradingSession s;
    s.name = name;
    s.autoType = autoType;
    s.start = start;
    s.end = end;
    return s;
}

// Eastern times, as a file would hold them.
std::vector<CTradingSession> DefaultSessions() {
    // Seconds after midnight: 34200 is 9:30, 57600 is 16:00 and 58500 is 16:15. Globex starts at
    // 60300 (16:45) and ends at 58500, so its window runs over midnight and start may exceed end.
    return {
        Session("Default", -1, 34200, 57600),
        Session("Auto", -1, -1, -1),
        Session("Default Stock", 0, 34200, 57600),
        Session("Default Index", 1, 34200, 57600),
        Session("Default Future", 2, 34200, 58500),
        Session("Globex", -1, 60300, 58500),
        Session("24 Hour", -1, 0, 0),
    };
}

// Expects Eastern times; a session already in local time would be shifted twice.
void Append(CTradingSession session) {
    if (HasWindow(session)) ConvertSessionToLocal(session.start, session.end);
    List().sessions.push_back(std::move(session));
}

void ReadFile() {
    CTaggedFile file;
    if (!file.Open(SessionsFilePath(), CTaggedFile::kModeRead)) return;
    file.BeginGroup();
    const CTaggedItem* item = file.ReadItem();
    // A file that doesn't open with the count adds nothing, and LoadSessions then falls back to
    // the defaults.
    if (item == nullptr || item->GetTag() != kTagCount || item->GetType() != CTaggedItem::kInt) {
        return;
    }
    // The item is overwritten by the next read. The count is not trusted
    // beyond the groups the file really holds.
    const int32_t count = item->GetInt();
    for (int32_t i = 0; i < count; ++i) {
        CTradingSession session;
        // Sessions read before the failure are kept: a count of 5 with 3 readable groups gives 3
        // sessions.
        if (!session.Load(file)) break;
        Append(std::move(session));
    }
}

template <typename Predicate>
const CTradingSession* FirstWhere(Predicate predicate) {
    // The result points into the vector, so it holds only until the list is changed.
    for (const CTradingSession& s : List().sessions) {
        if (predicate(s)) return &s;
    }
    return nullptr;
}

const CTradingSession* FindSession(std::string_view symbol) {
    const CTradingSession* own = FirstWhere([symbol](const CTradingSession& s) {
        return !s.autoSymbol.empty() && s.autoSymbol == symbol;
    });
    if (own != nullptr) return own;
    if (List().classify != nullptr) {
        const int32_t kind = List().classify(symbol);
        // Without the -1 test, a symbol classified as kKindNone (-1) would match the first session
        // that has no auto type.
        const CTradingSession* ofKind = FirstWhere(
            [kind](const CTradingSession& s) { return s.autoType != -1 && s.autoType == kind; });
        if (ofKind != nullptr) return ofKind;
    }
    return FirstWhere([](const CTradingSession& s) { return s.name == "Default"; });
}

}  // namespace

std::vector<CTradingSession>& GetSessions() {
    return List().sessions;
}

bool IsSessionListModified() {
    return List().modified;
}

void SetSessionListModified(bool modified) {
    List().modified = modified;
}

std::string SessionsFilePath() {
    return platform::UserDataFolder() + "/" + kSessionsFileName;
}

void LoadSessions() {
    // Must come before ReadFile and the defaults, since Append converts with this zone.
    LoadEasternTimeZone();
    // A repeated load replaces the list instead of doubling it.
    List().sessions.clear();
    ReadFile();
    if (!List().sessions.empty()) return;
    List().modified = true;
    for (CTradingSession& session : DefaultSessions()) Append(std::move(session));
}

bool SaveSessions() {
    CTaggedFile file;
    if (!file.Open(SessionsFilePath(), CTaggedFile::kModeWrite)) return false;
    try {
        file.BeginGroup();
        // The count goes first because ReadFile accepts no other item there.
        file.WriteInt(kTagCount, static_cast<int32_t>(List().sessions.size()));
        // Copies go to Eastern time: the list stays usable after a save.
        for (CTradingSession session : List().sessions) {
            if (HasWindow(session)) ConvertSessionToEastern(session.start, session.end);
            session.Save(file);
        }
        file.EndGroup();
        file.Close();
    } catch (const platform::FileError&) {
        return false;
    }
    return true;
}

void FreeSessions() {
    // Saving comes before the clear, or an empty list would be written over the file.
    if (List().modified) SaveSessions();
    List().sessions.clear();
    List().modified = false;
}

void SetSessionSymbolClassifier(SymbolClassifier classify) {
    List().classify = classify;
}

void FindSessionTimes(std::string_view symbol, int32_t* start, int32_t* end) {
    // With no match the outputs are 0 and 0, equal times that stand for the whole day. A matching
    // automatic session passes on its -1 values.
    const CTradingSession* found = FindSession(symbol);
    *start = found ? found->start : 0;
    *end = found ? found->end : 0;
}

bool GetSessionTimes(int32_t index, int32_t* start, int32_t* end) {
    const std::vector<CTradingSession>& sessions = List().sessions;
    if (index < 0 || static_cast<size_t>(index) >= sessions.size()) return false;
    *start = sessions[static_cast<size_t>(index)].start;
    *end = sessions[static_cast<size_t>(index)].end;
    return true;
}
