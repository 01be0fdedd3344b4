/*
 * Exercises the program-wide list of named condition sets: loading it from disk, saving it and
 * finding a set by name. A test writes raw tagged bytes into the fixture's temporary folders,
 * calls LoadColumnConditions, and then reads both the returned report (source and damaged) and the
 * list that GetColumnConditions hands out. That list is shared by the whole process, so the
 * fixture empties it before and after a test and puts its flags back. The load tries the user file
 * first, then the template file, and ends with a built-in set when neither is there.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <vector>

#include "platform/base/folders.h"
#include "platform/base/testing/file_size_limit.h"
#include "platform/base/tests/temp_folder.h"
#include "platform/ui/dialog_service.h"
#include "plotmere/core/tests/random_edits.h"
#include "plotmere/core/tests/tagged_bytes.h"
#include "plotmere/windows/conditions/column_conditions_file.h"
#include "plotmere/windows/conditions/condition_set_list.h"

namespace {

// Takes the place of the dialog service for as long as it lives and answers OK at once, so a
// message can be checked without a window waiting for the user. The destructor sets the service to
// null, not to the one that was set before, so two of these must not overlap.
class RecordingMessages : public platform::ui::DialogService {
public:
    RecordingMessages() { platform::ui::SetDialogService(this); }
    ~RecordingMessages() override { platform::ui::SetDialogService(nullptr); }
    int32_t MessageBox(QWidget*, const std::string& text, const std::string&, uint32_t) override {
        texts.push_back(text);
        return platform::ui::kIdOk;
    }
    std::vector<std::string> texts;
};

// The program's list starts empty; the user data and program folders are
// fresh ones of the test.
class ColumnConditionsTest : public ::testing::Test {
protected:
    void SetUp() override { GetColumnConditions().RemoveAll(); }
    void TearDown() override {
        GetColumnConditions().RemoveAll();
        GetColumnConditions().SetFlags(CConditionSetList::kDefaultFlags);
    }

    void WriteBytes(const std::string& path, const std::vector<uint8_t>& bytes) {
        std::filesystem::create_directories(std::filesystem::path(path).parent_path());
        std::ofstream out(path, std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(bytes.data()),
                  static_cast<std::streamsize>(bytes.size()));
    }

    // Meant for use after a file was written: directory_iterator throws when the user file's
    // folder does not exist.
    static void ExpectNoTemporaryFile() {
        const auto folder = std::filesystem::path(ColumnConditionsFilePath()).parent_path();
        for (const auto& entry : std::filesystem::directory_iterator(folder))
            EXPECT_NE(entry.path().extension(), ".tmp") << "no temporary file left";
    }

    std::vector<uint8_t> ReadBytes(const std::string& path) {
        std::ifstream in(path, std::ios::binary);
        return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    }

    // A file of one named set with one condition.
    static std::vector<uint8_t> OneSetFile(const std::string& name, int32_t count = 1) {
        // The count goes into the file as given while exactly one set record follows, so a caller
        // can make the two disagree. Tag 131 appears twice: first for the number of sets, then,
        // inside the set, for the number of its conditions. The values written under 132, 161 and
        // 163 come back as m_operator 4, m_operandA 1.5 and m_color 0x123456.
        return TaggedBytes()
            .Int(100, 2000)
            .Int(131, count)
            .Begin()
            .Begin()
            .String(212, name)
            .End()
            .Begin()
            .Int(131, 1)
            .Begin()
            .Int(132, 4)
            .Double(161, 1.5)
            .Double(162, 0)
            .Int(163, 0x123456)
            .Int(252, -1)
            .End()
            .End()
            .End()
            .Get();
    }

    // Order matters here: members are destroyed in reverse, so the two overrides end before the
    // folders they point at are gone.
    TempFolder user{"conditions_user"};
    TempFolder program{"conditions_program"};
    platform::ScopedUserDataFolder userFolder{user.Path().string()};
    platform::ScopedProgramFolder programFolder{program.Path().string()};
};

TEST_F(ColumnConditionsTest, WithoutFilesTheOneSetIsOptionRank) {
    const ColumnConditionsLoad load = LoadColumnConditions();
    EXPECT_EQ(load.source, ColumnConditionsSource::kDefaultSet);
    const CConditionSetList& list = GetColumnConditions();
    ASSERT_EQ(list.GetCount(), 1);
    const CConditionSet* set = FindConditionSet("Option Rank");
    ASSERT_EQ(set, list.GetAt(0));
    platform::ui::COLORREF color;
    int32_t second;
    // 70.5 meets the condition for high values and 29.9 the one for low values, while 50 lies
    // between them and meets none, so Match returns false.
    ASSERT_TRUE(set->GetConditions().Match(70.5, color, second));
    EXPECT_EQ(color, 0x33CC33u);
    EXPECT_EQ(second, -1);
    ASSERT_TRUE(set->GetConditions().Match(29.9, color, second));
    EXPECT_EQ(color, 0x0000FFu);
    EXPECT_FALSE(set->GetConditions().Match(50, color, second));
}

TEST_F(ColumnConditionsTest, TheUserFileComesBeforeTheTemplate) {
    WriteBytes(ColumnConditionsTemplatePath(), OneSetFile("Template Set"));
    EXPECT_EQ(LoadColumnConditions().source, ColumnConditionsSource::kTemplateFile);
    EXPECT_NE(FindConditionSet("Template Set"), nullptr);

    GetColumnConditions().RemoveAll();
    // The template file is still on disk, so this load has both to choose from.
    WriteBytes(ColumnConditionsFilePath(), OneSetFile("User Set"));
    const ColumnConditionsLoad load = LoadColumnConditions();
    EXPECT_EQ(load.source, ColumnConditionsSource::kUserFile);
    EXPECT_FALSE(load.damaged);
    ASSERT_EQ(GetColumnConditions().GetCount(), 1);
    const CConditionSet* set = FindConditionSet("User Set");
    ASSERT_NE(set, nullptr);
    const CValueCondition* c = set->GetConditions().GetAt(0);
    ASSERT_NE(c, nullptr);
    EXPECT_EQ(c->m_operator, 4);
    EXPECT_EQ(c->m_operandA, 1.5);
    EXPECT_EQ(c->m_color, 0x123456u);
}

TEST_F(ColumnConditionsTest, FilesThatOpenButHoldNoSetsGiveNone) {
    for (const auto& bytes : std::vector<std::vector<uint8_t>>{
             {},
             TaggedBytes().Int(131, 1).Int(100, 2000).Get(),  // not starting with 100
             TaggedBytes().Int(100, 2000).Int(144, 0).Get(),  // no count
         }) {
        GetColumnConditions().RemoveAll();
        WriteBytes(ColumnConditionsFilePath(), bytes);
        // A file that opens is the source even when nothing in it can be used: the load goes on
        // neither to the template nor to the built-in set, and the list stays empty.
        EXPECT_EQ(LoadColumnConditions().source, ColumnConditionsSource::kUserFile);
        EXPECT_EQ(GetColumnConditions().GetCount(), 0);
    }
}

TEST_F(ColumnConditionsTest, ACountBeyondTheSetsReadsOnlyThoseThere) {
    // Two billion sets are announced and one is there. The load must stop where the records end,
    // keep what it has read and report the damage.
    WriteBytes(ColumnConditionsFilePath(), OneSetFile("Only", 2'000'000'000));
    const ColumnConditionsLoad load = LoadColumnConditions();
    EXPECT_TRUE(load.damaged);
    ASSERT_EQ(GetColumnConditions().GetCount(), 1);
    EXPECT_EQ(GetColumnConditions().GetAt(0)->GetName(), "Only");
}

TEST_F(ColumnConditionsTest, SavedSetsReadBackTheSame) {
    CConditionSetList& list = GetColumnConditions();
    list.SetFlags(7);
    auto first = std::make_unique<CConditionSet>("Rank");
    first->GetConditions().AddDefaultSet(6);
    list.Add(std::move(first));
    auto second = std::make_unique<CConditionSet>("Spread");
    second->GetConditions().Add(
        CValueCondition(CValueCondition::kBetween, -2.5, 2.5, 0xFF00FF, 0x00FF00));
    second->GetConditions().Add(CValueCondition(CValueCondition::kLessThanBar, 3, 0, 0x010203));
    list.Add(std::move(second));
    // A set without any conditions must come back too, in its place as the third.
    list.Add(std::make_unique<CConditionSet>(""));
    ASSERT_TRUE(SaveColumnConditions());

    // Keeps the expected sets apart from the live list, which is emptied and given flags 1 so that
    // the 7 checked below can come from the file alone.
    CConditionSetList saved;
    saved.Copy(list);
    list.RemoveAll();
    list.SetFlags(1);
    const ColumnConditionsLoad load = LoadColumnConditions();
    EXPECT_EQ(load.source, ColumnConditionsSource::kUserFile);
    EXPECT_FALSE(load.damaged);
    EXPECT_EQ(list.GetFlags(), 7);
    ASSERT_EQ(list.GetCount(), saved.GetCount());
    for (int32_t i = 0; i < list.GetCount(); ++i) {
        const CConditionSet& a = *list.GetAt(i);
        const CConditionSet& b = *saved.GetAt(i);
        EXPECT_EQ(a.GetName(), b.GetName());
        ASSERT_EQ(a.GetConditions().GetCount(), b.GetConditions().GetCount());
        for (int32_t j = 0; j < a.GetConditions().GetCount(); ++j) {
            const CValueCondition& x = *a.GetConditions().GetAt(j);
            const CValueCondition& y = *b.GetConditions().GetAt(j);
            EXPECT_EQ(x.m_operator, y.m_operator);
            EXPECT_EQ(x.m_operandA, y.m_operandA);
            EXPECT_EQ(x.m_operandB, y.m_operandB);
            EXPECT_EQ(x.m_color, y.m_color);
            EXPECT_EQ(x.m_secondColor, y.m_secondColor);
        }
    }
    ExpectNoTemporaryFile();
}

TEST_F(ColumnConditionsTest, AFailedSaveIsShownAndKeepsTheGoodFile) {
    const std::vector<uint8_t> good = OneSetFile("Good");
    WriteBytes(ColumnConditionsFilePath(), good);
    // Makes the list differ from the file, so a partly written save would show up in the byte
    // comparison at the end.
    GetColumnConditions().Add(std::make_unique<CConditionSet>("New"));
    RecordingMessages messages;
    {
        // The disk takes nothing more.
        const platform::FileSizeLimit full(0);
        // The block confines the limit to the save, so that the checks after it can read files and
        // report results as usual.
        ASSERT_TRUE(full.Set());
        EXPECT_FALSE(SaveColumnConditions());
    }
    ASSERT_EQ(messages.texts.size(), 1u);
    EXPECT_NE(messages.texts[0].find("ColumnConditions.cfg"), std::string::npos);
    EXPECT_EQ(ReadBytes(ColumnConditionsFilePath()), good);
    ExpectNoTemporaryFile();
}

TEST_F(ColumnConditionsTest, FindIsCaseSensitive) {
    GetColumnConditions().Add(std::make_unique<CConditionSet>("Option Rank"));
    // Duplicate names are allowed in the list, and the search returns the first of them.
    GetColumnConditions().Add(std::make_unique<CConditionSet>("Option Rank"));
    EXPECT_EQ(FindConditionSet("Option Rank"), GetColumnConditions().GetAt(0));
    EXPECT_EQ(FindConditionSet("option rank"), nullptr);
    EXPECT_EQ(FindConditionSet("Option"), nullptr);
}

TEST_F(ColumnConditionsTest, RandomBytesNeverBreakTheLoad) {
    // Announces two sets; the second, which has no conditions, is appended by hand below.
    std::vector<uint8_t> seed = OneSetFile("First", 2);
    const auto second = TaggedBytes()
                            .Begin()
                            .Begin()
                            .String(212, "Second")
                            .End()
                            .Begin()
                            .Int(131, 0)
                            .End()
                            .End()
                            .Get();
    seed.insert(seed.end(), second.begin(), second.end());
    // A fixed seed gives the same edits on each run, so a failing round can be repeated.
    std::mt19937 rng(703);
    for (int round = 0; round < 1500; ++round) {
        std::vector<uint8_t> bytes = seed;
        ApplyRandomEdits(bytes, rng, 6);
        GetColumnConditions().RemoveAll();
        WriteBytes(ColumnConditionsFilePath(), bytes);
        const ColumnConditionsLoad load = LoadColumnConditions();
        EXPECT_EQ(load.source, ColumnConditionsSource::kUserFile);
        const CConditionSetList& list = GetColumnConditions();
        // Ties the number of sets to the size of the file, so a damaged count cannot make the list
        // grow without end.
        ASSERT_LE(list.GetCount(), 2 + static_cast<int32_t>(bytes.size()));
        for (int32_t i = 0; i < list.GetCount(); ++i) {
            // Format runs on whatever operators and operands the damaged bytes left in the
            // conditions.
            for (int32_t j = 0; j < list.GetAt(i)->GetConditions().GetCount(); ++j)
                list.GetAt(i)->GetConditions().GetAt(j)->Format();
        }
    }
}

}  // namespace
