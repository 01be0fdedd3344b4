/*
 * Checks the process-wide list of trading sessions: loading, saving, lookup by symbol and editing.
 * Times are seconds of the day, held in local time in memory and in Eastern time in the file, so
 * each load and save converts them. Each test runs in its own user data folder with a pinned
 * clock, which makes the one-hour shift predictable. A modified flag decides whether FreeSessions
 * writes the list back, and it is set when the defaults are used or the editor has run.
 */
#include "plotmere/core/sessions/session_list.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <random>
#include <string>
#include <vector>

#include "platform/base/folders.h"
#include "platform/base/tests/temp_folder.h"
#include "plotmere/core/series/symbol_kind.h"
#include "plotmere/core/sessions/sessions_dialog_service.h"
#include "plotmere/core/stream/tagged_file.h"
#include "plotmere/core/tests/session_test_support.h"

namespace {

namespace fs = std::filesystem;

// Futures end in a digit, everything else is a stock: enough of the server's
// classifier to tell kinds apart here.
int32_t TestKind(std::string_view symbol) {
    // The empty check has to come first, because back() on an empty view is undefined.
    return !symbol.empty() && symbol.back() >= '0' && symbol.back() <= '9' ? kKindFuture
                                                                           : kKindStock;
}

// A private user data folder, the local zone pinned to Chicago (an hour behind
// Eastern, in July) and an empty session list.
class SessionList : public ::testing::Test {
protected:
    // The folder is redirected before anything else, so that no test reads or writes the real
    // session file.
    void SetUp() override {
        m_scoped = std::make_unique<platform::ScopedUserDataFolder>(m_folder.Path().string());
        PinLocalClock("America/Chicago", platform::SystemTime{2026, 7, 3, 15, 10, 0, 0, 0});
        Reset();
    }
    // The list, classifier, dialog service and clock are global and would carry over into the next
    // test. The dialog service may also point at an object local to the test body, which is gone
    // by now.
    void TearDown() override {
        Reset();
        SetSessionSymbolClassifier(nullptr);
        SetSessionsDialogService(nullptr);
        UnpinLocalClock();
        m_scoped.reset();
    }
    static void Reset() {
        GetSessions().clear();
        SetSessionListModified(false);
    }
    static std::vector<std::string> Names() {
        std::vector<std::string> names;
        for (const CTradingSession& s : GetSessions()) names.push_back(s.name);
        return names;
    }
    // The file as stored: a count and the records, read without conversion.
    static std::vector<CTradingSession> ReadFileAsStored() {
        // Reading the records directly bypasses the conversion in LoadSessions, so tests can see
        // the Eastern times themselves.
        CTaggedFile file;
        std::vector<CTradingSession> sessions;
        if (!file.Open(SessionsFilePath(), CTaggedFile::kModeRead)) return sessions;
        file.BeginGroup();
        const CTaggedItem* item = file.ReadItem();
        EXPECT_TRUE(item != nullptr && item->GetTag() == 131);
        // Without a first item the count is 0 and the loop reads nothing, so the failed
        // expectation above is reported without a null access.
        const int32_t count = item ? item->GetInt() : 0;
        for (int32_t i = 0; i < count; ++i) {
            CTradingSession s;
            EXPECT_TRUE(s.Load(file));
            sessions.push_back(s);
        }
        return sessions;
    }
    // The count is separate from the records so that a test can write a file whose count is wrong.
    static void WriteFile(const std::vector<CTradingSession>& sessions, int32_t count) {
        CTaggedFile file;
        ASSERT_TRUE(file.Open(SessionsFilePath(), CTaggedFile::kModeWrite));
        file.BeginGroup();
        file.WriteInt(131, count);
        for (const CTradingSession& s : sessions) s.Save(file);
        file.EndGroup();
        file.Close();
    }

    // Declared before m_scoped, so the folder is destroyed after the redirection that uses its
    // path.
    TempFolder m_folder{"sessions"};
    std::unique_ptr<platform::ScopedUserDataFolder> m_scoped;
};

TEST_F(SessionList, MissingFileGivesTheDefaultsInLocalTime) {
    LoadSessions();
    EXPECT_EQ(Names(),
              (std::vector<std::string>{"Default", "Auto", "Default Stock", "Default Index",
                                        "Default Future", "Globex", "24 Hour"}));
    EXPECT_TRUE(IsSessionListModified());
    // Chicago times, one hour behind the stored Eastern ones: 30600 is 8:30 and 54000 is 15:00.
    // Globex starts at 15:45 and ends at 15:15, so its start is later than its end. The pairs -1,
    // -1 and 0, 0 are special windows and aren't shifted.
    const struct {
        int32_t autoType, start, end;
    } expected[] = {
        {-1, 30600, 54000}, {-1, -1, -1},       {0, 30600, 54000}, {1, 30600, 54000},
        {2, 30600, 54900},  {-1, 56700, 54900}, {-1, 0, 0},
    };
    for (size_t i = 0; i < std::size(expected); ++i) {
        SCOPED_TRACE(GetSessions()[i].name);
        EXPECT_EQ(GetSessions()[i].autoType, expected[i].autoType);
        EXPECT_EQ(GetSessions()[i].start, expected[i].start);
        EXPECT_EQ(GetSessions()[i].end, expected[i].end);
    }
}

TEST_F(SessionList, SaveWritesEasternCopiesAndKeepsTheListLocal) {
    LoadSessions();
    // The seven defaults come first, so this session gets index 7.
    GetSessions().push_back(Session("Mine", "ES", 2, 3600, 7200));
    ASSERT_TRUE(SaveSessions());

    // Memory is untouched, so a second save writes the same file.
    EXPECT_EQ(GetSessions()[0].start, 30600);
    EXPECT_EQ(GetSessions()[7].start, 3600);
    // Had the first save converted the list in place, this one would shift it again and store
    // 37800 instead of 34200 for the first start.
    ASSERT_TRUE(SaveSessions());
    const std::vector<CTradingSession> stored = ReadFileAsStored();
    ASSERT_EQ(stored.size(), 8u);
    // 30600 + 3600 = 34200, which is 9:30 Eastern.
    EXPECT_EQ(stored[0].start, 34200);
    EXPECT_EQ(stored[0].end, 57600);
    EXPECT_EQ(stored[1].start, -1);  // automatic and whole-day windows stay as they are
    EXPECT_EQ(stored[6].end, 0);
    EXPECT_EQ(stored[5].start, 60300);
    EXPECT_EQ(stored[7].autoSymbol, "ES");
    EXPECT_EQ(stored[7].start, 7200);
    EXPECT_EQ(stored[7].end, 10800);

    Reset();
    LoadSessions();
    EXPECT_FALSE(IsSessionListModified());
    ASSERT_EQ(GetSessions().size(), 8u);
    EXPECT_EQ(GetSessions()[7].name, "Mine");
    EXPECT_EQ(GetSessions()[7].autoType, 2);
    EXPECT_EQ(GetSessions()[7].start, 3600);
    EXPECT_EQ(GetSessions()[7].end, 7200);
}

TEST_F(SessionList, FreeSavesOnlyWhenModified) {
    LoadSessions();
    // With no file the load used the defaults and set the modified flag, so freeing the list
    // creates the file.
    FreeSessions();
    EXPECT_TRUE(GetSessions().empty());
    ASSERT_TRUE(fs::exists(SessionsFilePath()));

    fs::remove(SessionsFilePath());
    WriteFile({Session("Only", "", -1, 0, 0)}, 1);
    LoadSessions();
    EXPECT_EQ(Names(), std::vector<std::string>{"Only"});
    // Changing an entry directly doesn't set the flag, so FreeSessions drops the edit and the file
    // still says "Only".
    GetSessions()[0].name = "Changed";
    FreeSessions();
    LoadSessions();
    EXPECT_EQ(Names(), std::vector<std::string>{"Only"});
}

TEST_F(SessionList, DamagedFilesGiveWhatTheyHoldOrTheDefaults) {
    // A count beyond the records stops at the last record.
    WriteFile({Session("A", "", -1, 0, 0), Session("B", "", -1, 0, 0)}, 1000000);
    LoadSessions();
    EXPECT_EQ(Names(), (std::vector<std::string>{"A", "B"}));
    EXPECT_FALSE(IsSessionListModified());

    // A first item other than the count, or no records: the defaults.
    {
        CTaggedFile file;
        ASSERT_TRUE(file.Open(SessionsFilePath(), CTaggedFile::kModeWrite));
        file.BeginGroup();
        // The tag is 132 where the reader expects 131, so the value 2 must not be taken as a
        // count.
        file.WriteInt(132, 2);
        file.EndGroup();
        file.Close();
    }
    LoadSessions();
    EXPECT_EQ(GetSessions().size(), 7u);
    EXPECT_TRUE(IsSessionListModified());
    WriteFile({}, 0);
    LoadSessions();
    EXPECT_EQ(GetSessions().size(), 7u);

    // Times past the day's end are taken within the day; a whole day's window (start = end) stays
    // whole.
    WriteFile(
        {Session("Whole", "", -1, 606551296, 606551296), Session("Late", "", -1, 90000, 100000)},
        2);
    LoadSessions();
    ASSERT_EQ(Names(), (std::vector<std::string>{"Whole", "Late"}));
    for (const CTradingSession& s : GetSessions()) {
        EXPECT_TRUE(s.start >= 0 && s.start < 86400 && s.end >= 0 && s.end < 86400) << s.name;
    }
    EXPECT_EQ(GetSessions()[0].start, GetSessions()[0].end);
    EXPECT_NE(GetSessions()[1].start, GetSessions()[1].end);

    // Random bytes never crash the reader.
    std::mt19937 random(8);
    for (int round = 0; round < 200; ++round) {
        std::vector<char> bytes(random() % 200);
        for (char& b : bytes) b = static_cast<char>(random());
        // Half the rounds start with the group begin byte, which gets the reader past BeginGroup
        // and into the random items.
        if (!bytes.empty() && round % 2 == 0) bytes[0] = static_cast<char>(254);
        FILE* f = std::fopen(SessionsFilePath().c_str(), "wb");
        ASSERT_NE(f, nullptr);
        if (!bytes.empty()) std::fwrite(bytes.data(), 1, bytes.size(), f);
        std::fclose(f);
        LoadSessions();
        // Whatever the bytes hold, the list ends up with loaded sessions or the defaults.
        EXPECT_FALSE(GetSessions().empty());
    }
}

TEST_F(SessionList, FindSessionTimesPriority) {
    SetSessionSymbolClassifier(TestKind);
    // The futures session stands before the one for ESU6, so a search that took the first match of
    // either sort would give 300 and 400 for ESU6.
    GetSessions() = {
        Session("Default", "", -1, 100, 200),        Session("Futures", "", kKindFuture, 300, 400),
        Session("Own", "ESU6", -1, 500, 600),        Session("Later own", "ESU6", -1, 1, 2),
        Session("Stocks", "", kKindStock, 700, 800),
    };
    const struct {
        const char* symbol;
        int32_t start, end;
    } cases[] = {
        {"ESU6", 500, 600},  // its own session before the earlier one of its kind
        {"esu6", 300, 400},  // symbols compare with their case: found by kind here
        {"NQ6", 300, 400},   // the first session of its kind
        {"IBM", 700, 800},
    };
    for (const auto& c : cases) {
        // Neither -5 is a time in the list, so outputs left unwritten would show.
        int32_t start = -5, end = -5;
        FindSessionTimes(c.symbol, &start, &end);
        EXPECT_EQ(start, c.start) << c.symbol;
        EXPECT_EQ(end, c.end) << c.symbol;
    }

    // No session of the kind: "Default"; without it, 0 and 0.
    GetSessions().erase(GetSessions().begin() + 4);
    int32_t start = -5, end = -5;
    FindSessionTimes("IBM", &start, &end);
    EXPECT_EQ(start, 100);
    EXPECT_EQ(end, 200);
    // Removes "Default", which is first in the list.
    GetSessions().erase(GetSessions().begin());
    FindSessionTimes("IBM", &start, &end);
    EXPECT_EQ(start, 0);
    EXPECT_EQ(end, 0);
}

TEST_F(SessionList, GetSessionTimesLeavesOutputsForABadIndex) {
    GetSessions() = {Session("Globex", "", -1, 60300, 58500)};
    int32_t start = 7, end = 8;
    EXPECT_FALSE(GetSessionTimes(1, &start, &end));
    EXPECT_FALSE(GetSessionTimes(-1, &start, &end));
    EXPECT_EQ(start, 7);
    EXPECT_EQ(end, 8);
    EXPECT_TRUE(GetSessionTimes(0, &start, &end));
    EXPECT_EQ(start, 60300);
    EXPECT_EQ(end, 58500);
}

TEST_F(SessionList, EditSessionsMarksModifiedWhateverTheResult) {
    // Stands for a user who changes the list and then cancels. The dialog works on the list
    // itself, so the added session stays.
    struct Renaming : CSessionsDialogService {
        int RunSessionsDialog(std::vector<CTradingSession>& list) override {
            list.push_back(Session("New", "", -1, 0, 0));
            return kIdCancel;
        }
    } service;
    EditSessions();  // the default cancels at once
    EXPECT_TRUE(IsSessionListModified());
    SetSessionListModified(false);
    SetSessionsDialogService(&service);
    EditSessions();
    EXPECT_TRUE(IsSessionListModified());
    EXPECT_EQ(Names(), std::vector<std::string>{"New"});
}

}  // namespace
