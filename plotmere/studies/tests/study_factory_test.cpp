/*
 * Tests how a command id becomes a study, and the catalogue that describes the ids. The factory
 * tests follow an id through its catalogue entry and its maker to the finished object, including
 * ids without an entry, a replaced maker, the script study's hook and a constructor that throws.
 * The catalogue tests need no chart: they check the table's order and uniqueness and compare both
 * menus with it. Makers and the hook outlive a single fixture, so a test that sets one must not
 * leave it behind.
 */
#include <cxxabi.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <iterator>
#include <memory>
#include <set>
#include <stdexcept>
#include <string>
#include <typeinfo>
#include <vector>

#include "plotmere/studies/factory/study_catalog.h"
#include "plotmere/studies/factory/study_factory.h"
#include "plotmere/studies/testing/scoped_study_maker.h"
#include "plotmere/studies/testing/study_test.h"

namespace {

using study_kit::AverageStudy;
using study_kit::PassThroughStudy;
using study_kit::ScopedStudyMaker;
using study_kit::StudyTest;

// The readable name of the object's real class: typeid on a reference to a polymorphic type looks
// at the object, so the answer is the derived class, not CStudy. If demangling fails, the raw name
// is returned.
std::string ClassName(const CStudy& study) {
    int status = 0;
    char* name = abi::__cxa_demangle(typeid(study).name(), nullptr, nullptr, &status);
    std::string text = status == 0 ? name : typeid(study).name();
    // The demangled buffer comes from malloc and belongs to the caller; the text was copied above.
    // After a failure the pointer is null, which free accepts.
    std::free(name);
    return text;
}

// Taking unsigned char matters: tolower is undefined for negative values other than EOF, which a
// plain char may hold.
std::string Lower(std::string text) {
    std::transform(text.begin(), text.end(), text.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return text;
}

// The menu's blocks between its separators.
std::vector<std::vector<int32_t>> Blocks(std::span<const int32_t> menu) {
    // Starting with one empty block gives ids before the first separator a place to go. The list
    // 1, separator, 2, 3 becomes {1} and {2, 3}, and an empty menu still yields one empty block.
    std::vector<std::vector<int32_t>> blocks(1);
    for (int32_t id : menu) {
        if (id == kMenuSeparator) {
            blocks.emplace_back();
        } else {
            blocks.back().push_back(id);
        }
    }
    return blocks;
}

class StudyFactoryTest : public StudyTest {};

TEST_F(StudyFactoryTest, IdsOutsideTheCatalogueMakeNothingAndTakeNoMaker) {
    // These include gaps inside the range of built-in ids, such as 32810, and the neighbours just
    // outside it, 32799 and 33802.
    for (int32_t id : {32810, 32845, 32847, 32854, 32860, 33000, 33797, 32799, 33802, 0, -1}) {
        SCOPED_TRACE(id);
        EXPECT_EQ(FindStudyEntry(id), nullptr);
        // Registration is refused for an id the catalogue lacks, so this leaves nothing to undo,
        // as the next check confirms.
        EXPECT_FALSE(RegisterStudyMaker(id, MakeStudy<PassThroughStudy>));
        EXPECT_EQ(GetStudyMaker(id), nullptr);
        EXPECT_EQ(CreateStudy(id, &chart.Root(), &chart.Data(), 1), nullptr);
    }
    // None of the refused ids left a study linked to the price study.
    EXPECT_TRUE(chart.Root().GetDependents().empty());
}

// The kinds built in, written out rather than read back from the catalogue
// or the registrations, so that a registration that goes missing is caught.
// The script study (33798) is not among them: its maker is a hook.
constexpr int32_t kBuiltInKinds[] = {
    32800, 32801, 32802, 32803, 32804, 32805, 32806, 32807, 32808, 32809, 32811, 32812,
    32813, 32814, 32815, 32816, 32817, 32818, 32819, 32820, 32821, 32822, 32823, 32824,
    32825, 32826, 32827, 32828, 32829, 32830, 32831, 32832, 32833, 32834, 32835, 32836,
    32837, 32838, 32839, 32840, 32841, 32842, 32843, 32844, 32846, 32848, 32849, 32850,
    32851, 32852, 32853, 32855, 32856, 32857, 32858, 32859, 33799, 33800, 33801};

// Exactly the built-in kinds have makers, and each makes an object of the
// catalogue's class that knows its command id and is an overlay exactly when
// the catalogue says so.
TEST_F(StudyFactoryTest, EveryRegisteredKindMakesItsClass) {
    std::set<int32_t> registered;
    for (const StudyCatalogEntry& entry : StudyCatalog())
        if (GetStudyMaker(entry.commandId)) registered.insert(entry.commandId);
    // Comparing whole sets catches an extra registration as well as a missing one.
    EXPECT_EQ(registered, std::set<int32_t>(std::begin(kBuiltInKinds), std::end(kBuiltInKinds)));

    for (const int32_t id : kBuiltInKinds) {
        SCOPED_TRACE(id);
        const StudyCatalogEntry* entry = FindStudyEntry(id);
        ASSERT_NE(entry, nullptr);
        // A null input and id -1 are what a study gets when it is made for loading, so the kinds
        // are made without linking to the price study.
        std::unique_ptr<CStudy> study = CreateStudy(id, nullptr, &chart.Data(), -1);
        ASSERT_NE(study, nullptr);
        // The catalogue's class name must match the demangled C++ name exactly, so renaming or
        // moving a class means changing its entry too.
        EXPECT_EQ(ClassName(*study), entry->className);
        EXPECT_EQ(study->commandId, id);
        // The flag is an integer compared with 1, so any other non-zero value would not count as
        // an overlay.
        EXPECT_EQ(study->overlay == 1, entry->IsOverlay());
    }
}

TEST_F(StudyFactoryTest, ARegisteredMakerMakesTheStudyWithItsArguments) {
    // Stands in for the built-in maker of 32800 while this object lives.
    ScopedStudyMaker maker(32800, MakeStudy<AverageStudy>);
    std::unique_ptr<CStudy> study = CreateStudy(32800, &chart.Root(), &chart.Data(), 7);
    ASSERT_NE(study, nullptr);
    EXPECT_NE(dynamic_cast<AverageStudy*>(study.get()), nullptr);
    EXPECT_EQ(study->studyId, 7);
    EXPECT_EQ(study->GetChartData(), &chart.Data());
    EXPECT_EQ(study->GetInputStudy(), &chart.Root());
    // The study joined its input's dependents on being made, without having been inserted into the
    // chart.
    EXPECT_EQ(chart.Root().GetDependents(), CStudyArray{study.get()});

    // Made for loading: no input yet, id -1.
    std::unique_ptr<CStudy> loaded = CreateStudy(32800, nullptr, &chart.Data(), -1);
    ASSERT_NE(loaded, nullptr);
    EXPECT_EQ(loaded->studyId, -1);
    EXPECT_EQ(loaded->GetInputStudy(), nullptr);
}

TEST_F(StudyFactoryTest, TheScriptStudyComesFromItsHookAndIsRefusedWithoutIt) {
    // This first refusal also relies on no other test having left a hook set.
    EXPECT_EQ(CreateStudy(33798, nullptr, &chart.Data(), -1), nullptr);
    SetScriptStudyMaker(MakeStudy<PassThroughStudy>);
    EXPECT_NE(CreateStudy(33798, nullptr, &chart.Data(), -1), nullptr);
    // Clearing the hook restores the starting state, for the check below and for the tests that
    // run later.
    SetScriptStudyMaker(nullptr);
    EXPECT_EQ(CreateStudy(33798, nullptr, &chart.Data(), -1), nullptr);
}

// A study that fails in its constructor after it joined its input's
// dependents: the failure reaches the caller, the memory is freed (the leak
// checker would say otherwise) and the input keeps no pointer to it.
class FailingStudy final : public study_kit::KitStudy<CStudy> {
public:
    // The base constructor has finished by the time the body throws, so C++ runs the destructors
    // of the base and its members but not this class's own. Taking the study out of its input's
    // dependents must therefore happen in the base. The output added first gives the unwinding
    // something to free.
    FailingStudy(CStudy* input, CChartData* chart, int32_t id) : KitStudy(input, chart, id) {
        m_outputs.Add("Out", kMainOutput);
        throw std::runtime_error("no room");
    }
    void Calculate() override {}

private:
    const char* Name() const override { return "Failing"; }
};

TEST_F(StudyFactoryTest, AConstructorsFailurePassesOnWithTheMemoryFreed) {
    ScopedStudyMaker maker(32801, MakeStudy<FailingStudy>);
    EXPECT_THROW(CreateStudy(32801, &chart.Root(), &chart.Data(), 3), std::runtime_error);
    EXPECT_TRUE(chart.Root().GetDependents().empty());
}

TEST(StudyCatalogTest, EntriesAreUniqueAndInIdOrder) {
    std::set<std::string> classes;
    std::set<std::string> texts;
    // Starting at zero makes the first id positive, and the strict comparison below then rules out
    // both duplicates and disorder.
    int32_t previous = 0;
    int32_t intervals = 0;
    for (const StudyCatalogEntry& entry : StudyCatalog()) {
        SCOPED_TRACE(entry.commandId);
        EXPECT_GT(entry.commandId, previous);
        previous = entry.commandId;
        // The lookup must return the table's own entry, so the addresses are compared.
        EXPECT_EQ(FindStudyEntry(entry.commandId), &entry);
        // Insert reports false when the name is already there, which is how a duplicate shows up.
        EXPECT_TRUE(classes.insert(entry.className).second);
        // An entry in no menu has a null text, which must not be turned into a string.
        if (entry.menuText) {
            EXPECT_TRUE(texts.insert(entry.menuText).second);
        }
        intervals += entry.IsInterval() ? 1 : 0;
    }
    // A fixed total: adding or removing an interval study means changing this number.
    EXPECT_EQ(intervals, 17);
    // In no menu, but made by the factory.
    for (int32_t id : {32805, 32808, 33801}) {
        ASSERT_NE(FindStudyEntry(id), nullptr);
        EXPECT_EQ(FindStudyEntry(id)->menuText, nullptr);
    }
    EXPECT_TRUE(FindStudyEntry(33801)->IsOverlay());
    // The two properties are independent; this entry has both.
    EXPECT_TRUE(FindStudyEntry(32814)->IsOverlay() && FindStudyEntry(32814)->IsInterval());
}

TEST(StudyCatalogTest, TheChartMenuOffersEveryMenuEntryOnceInItsBlocks) {
    const std::vector<std::vector<int32_t>> blocks = Blocks(ChartStudyMenu());
    // Three blocks mean two separators. The assertion stops the test before the blocks are indexed
    // below.
    ASSERT_EQ(blocks.size(), 3u);
    // A multiset keeps repeats, so an id offered twice makes the comparison fail. Erasing by value
    // removes both separators at once.
    std::multiset<int32_t> offered(ChartStudyMenu().begin(), ChartStudyMenu().end());
    offered.erase(kMenuSeparator);
    std::multiset<int32_t> expected;
    for (const StudyCatalogEntry& entry : StudyCatalog()) {
        if (entry.menuText) expected.insert(entry.commandId);
    }
    EXPECT_EQ(offered, expected);

    for (int32_t id : blocks[0]) EXPECT_TRUE(FindStudyEntry(id)->IsOverlay()) << id;
    // The middle block is compared as an exact list, so its order counts too.
    EXPECT_EQ(blocks[1], (std::vector<int32_t>{32832, 32840, 32834, 33798}));
    std::vector<std::string> indicators;
    // The last block holds no overlays and is sorted by menu text regardless of case, so a new
    // indicator must be placed by its text and not by its id.
    for (int32_t id : blocks[2]) {
        EXPECT_FALSE(FindStudyEntry(id)->IsOverlay()) << id;
        indicators.push_back(Lower(FindStudyEntry(id)->menuText));
    }
    EXPECT_TRUE(std::is_sorted(indicators.begin(), indicators.end()));
    EXPECT_EQ(std::string(FindStudyEntry(blocks[2].front())->menuText), "Aroon");
    EXPECT_EQ(std::string(FindStudyEntry(blocks[2].back())->menuText), "Williams %R (W%R)");
}

TEST(StudyCatalogTest, ThePaneMenuIsTheShorterList) {
    const std::vector<int32_t> menu(PaneStudyMenu().begin(), PaneStudyMenu().end());
    // The exact order is part of the check, including where the separator stands.
    EXPECT_EQ(menu, (std::vector<int32_t>{32806, 32836, 32811, 32813, 32814, 32818, 32841, 32844,
                                          32850, 32800, kMenuSeparator, 32851, 32846, 32853, 32802,
                                          32804, 32843, 32833}));
    for (const StudyCatalogEntry& entry : StudyCatalog()) {
        // Requiring a count of exactly one also catches an id listed twice, since its entry says
        // it is in the menu.
        const bool listed = std::count(menu.begin(), menu.end(), entry.commandId) == 1;
        EXPECT_EQ(entry.inPaneMenu, listed) << entry.commandId;
    }
    EXPECT_EQ(std::string(FindStudyEntry(32804)->menuText),
              "Rate of Change (ROC) / Momentum (MOM)");
}

}  // namespace
