/*
 * Checks the building blocks that study dialogs share. The first tests call the conversion
 * functions between stored values and list indexes directly, with no dialog involved. The others
 * assemble a small dialog from the shared declaration pieces, load it with sources and band
 * values, and run it either against scripted fake controls or on real widgets. Input goes in
 * through the setters and Values() before DoModal, and results are read from the same dialog
 * object afterwards.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/ui/gdi/gui_application.h"
#include "plotmere/core/series/feed_services.h"
#include "plotmere/dialogs/engine/dialog_ids.h"
#include "plotmere/dialogs/engine/fake_controls.h"
#include "plotmere/dialogs/engine/qt/widget_dialog_window.h"
#include "plotmere/dialogs/studies/study_controls.h"
#include "plotmere/dialogs/studies/study_dialog.h"
#include "plotmere/dialogs/studies/study_value_mappings.h"
#include "plotmere/dialogs/tests/layout_checks.h"
#include "plotmere/dialogs/tests/scripted_services.h"

namespace dialogs {
namespace {

using testing::DialogServiceScope;
using testing::ModalHostScope;
using testing::ScriptedDialogService;
namespace ids = study_ids;

// One row of a mapping table: the value kept in a study and the list position that shows it.
struct Pair {
    int32_t stored;
    int32_t index;
};

// Each stored value and its list index, both ways; then values without an
// entry (-1 shown) and indexes without one (the stored value kept).
TEST(StudyValueMappingsTest, LevelDisplayModes) {
    for (const Pair p : {Pair{0, 0}, Pair{3, 1}, Pair{4, 2}, Pair{5, 3}}) {
        EXPECT_EQ(LevelDisplayToIndex(p.stored), p.index) << p.stored;
        // The fallback -9 is not among the stored values, so an index that found no entry could
        // not pass by accident.
        EXPECT_EQ(IndexToLevelDisplay(p.index, -9), p.stored) << p.index;
    }
    for (int32_t mode : {1, 2, 6, -1}) EXPECT_EQ(LevelDisplayToIndex(mode), -1) << mode;
    for (int32_t index : {-1, 4}) EXPECT_EQ(IndexToLevelDisplay(index, 4), 4) << index;
}

// Several strengths can share one entry, so the mapping does not always return what went in: 20
// shows as index 2, and index 2 stores 14. Above 20 no entry matches, and neither does a negative
// strength.
TEST(StudyValueMappingsTest, PivotStrengths) {
    for (const Pair p : {Pair{2, 0}, Pair{7, 1}, Pair{14, 2}}) {
        EXPECT_EQ(StrengthToIndex(p.stored), p.index) << p.stored;
        EXPECT_EQ(IndexToStrength(p.index, -9), p.stored) << p.index;
    }
    // The first entry stores 2, never 0.
    EXPECT_EQ(IndexToStrength(0, 14), 2);
    EXPECT_EQ(StrengthToIndex(0), 0);
    EXPECT_EQ(StrengthToIndex(20), 2);
    for (int32_t strength : {21, -1, 1000}) EXPECT_EQ(StrengthToIndex(strength), -1) << strength;
    for (int32_t index : {-1, 3}) EXPECT_EQ(IndexToStrength(index, 7), 7) << index;
}

// The indexes are contiguous but the codes are not. The tested codes up to 5 equal their index,
// those from 100 to 104 lie 94 above it (104 gives 10), and 3000 takes index 11.
TEST(StudyValueMappingsTest, ValueFormats) {
    const Pair pairs[] = {{0, 0},   {1, 1},   {5, 5},    {100, 6},
                          {101, 7}, {102, 8}, {104, 10}, {3000, 11}};
    for (const Pair p : pairs) {
        EXPECT_EQ(ValueFormatToIndex(p.stored), p.index) << p.stored;
        EXPECT_EQ(IndexToValueFormat(p.index, -9), p.stored) << p.index;
    }
    for (int32_t code : {6, 99, 105, 2000, 4000, -1})
        EXPECT_EQ(ValueFormatToIndex(code), -1) << code;
    // Index 11 is the last entry, so 12 is the first one past the end and must return the
    // fallback.
    for (int32_t index : {-1, 12}) EXPECT_EQ(IndexToValueFormat(index, 102), 102) << index;
}

TEST(StudyValueMappingsTest, IntervalsAndLengths) {
    // The feed services are shared state outside this test, so the old value is kept here and put
    // back once the interval checks are done.
    const uint32_t services = GetFeedServices();
    SetFeedServices(0x2);
    struct Case {
        int32_t code;
        std::string text;
    };
    // Zero is the default entry, the negative codes name calendar periods, and a positive code is
    // written as its digits. Each text must also parse back to its code.
    for (const Case& c : {Case{0, "*(Default)"}, Case{-1, "Daily"}, Case{-2, "Weekly"},
                          Case{-3, "Monthly"}, Case{-4, "Quarterly"}, Case{15, "15"}}) {
        EXPECT_EQ(IntervalToText(c.code), c.text);
        EXPECT_EQ(TextToInterval(c.text), c.code) << c.text;
    }
    // The combo's own first item.
    EXPECT_EQ(TextToInterval("*"), 0);
    SetFeedServices(services);
    // Zero and negative lengths are raised to 1; larger ones pass unchanged.
    EXPECT_EQ(AtLeastOne(0), 1);
    EXPECT_EQ(AtLeastOne(-20), 1);
    EXPECT_EQ(AtLeastOne(14), 14);
}

// A two-input study's dialog with the band group.
constexpr int32_t kTemplate = 9200;

const DialogDecl& TwoSourceDecl() {
    using namespace decl;
    // Built once, on the first call, and returned by reference. The range given to the band group
    // is the one that later refuses 100.5.
    static const DialogDecl d{kTemplate,
                              "Two Sources",
                              BaseKind::kHelp,
                              Join({{SourceCombo(), SecondSourceCombo("Second:")},
                                    BandGroup(FixedList::kDisplayType7, Range{-100, 100}),
                                    ScaleChecks(),
                                    HelpButtons(true),
                                    OkCancel()}),
                              {}};
    return d;
}

// Holds only the band group; the two source entries travel through the dialog's own setters and
// getters.
struct TwoSourceValues {
    BandValues bands;
};

class TwoSourceDialog final : public StudyDialog<TwoSourceValues> {
public:
    // The pointer to member tells the shared band bindings where in this dialog's values to read
    // and write.
    TwoSourceDialog() : StudyDialog(TwoSourceDecl(), BandBindings(&TwoSourceValues::bands)) {}
};

class StudyDialogTest : public ::testing::Test {
protected:
    // The host and its scope last only for this call, so a test reads its results from the dialog,
    // not from the controls. The scope is destroyed before the host it refers to.
    int32_t Run(TwoSourceDialog& dialog, ScriptedFakeHost::Script script) {
        ScriptedFakeHost host(std::move(script));
        ModalHostScope scope(host);
        return dialog.DoModal();
    }

    ScriptedDialogService service;
    DialogServiceScope serviceScope{service};
};

TEST_F(StudyDialogTest, BothSourcesAndTheBandGroupTravelInAndOut) {
    const std::vector<std::string> names{"Price:Close", "Price:High", "EMA(Close):EMA"};
    TwoSourceDialog dialog;
    // The dialog is given a pointer to the names, which are declared before it and therefore
    // outlive it.
    dialog.SetSourceNames(&names);
    dialog.SetSourceEntry(0);
    dialog.SetSecondSourceEntry(2);
    // In order: display entry, upper and lower value, upper and lower colour.
    dialog.Values().bands = {4, 80.0, -80.0, 0x00FF00, 0x0000FF};
    // The script first checks what was loaded, before it edits anything, so a loading error is not
    // hidden by the changes that follow.
    const int32_t result = Run(dialog, [&](FakeControls& c) {
        EXPECT_EQ(c.GetStrings(ids::kSource), names);
        EXPECT_EQ(c.GetStrings(ids::kSecondSource), names);
        EXPECT_EQ(c.GetCurSel(ids::kSource), 0);
        EXPECT_EQ(c.GetCurSel(ids::kSecondSource), 2);
        EXPECT_EQ(c.GetCount(ids::kBandDisplay), 7);
        EXPECT_EQ(c.GetCurSel(ids::kBandDisplay), 4);
        EXPECT_EQ(c.GetText(ids::kUpperBand), "80");
        EXPECT_EQ(c.GetColor(ids::kUpperBandColor), 0x00FF00u);
        c.Select(ids::kSource, 1);
        c.Select(ids::kSecondSource, 0);
        // With seven entries, index 6 is the last valid selection.
        c.Select(ids::kBandDisplay, 6);
        c.Type(ids::kLowerBand, "-100");
        c.Click(kIdOk);
    });
    EXPECT_EQ(result, kIdOk);
    EXPECT_EQ(dialog.GetSourceEntry(), 1);
    EXPECT_EQ(dialog.GetSecondSourceEntry(), 0);
    EXPECT_EQ(dialog.Values().bands.display, 6);
    EXPECT_EQ(dialog.Values().bands.lower, -100.0);
}

// Without names the combos stay empty and the entries come back as given;
// a band value outside the group's range is refused.
TEST_F(StudyDialogTest, NoSourcesKeepTheEntriesAndBandValuesAreChecked) {
    TwoSourceDialog dialog;
    dialog.SetSourceEntry(-1);
    dialog.SetSecondSourceEntry(0);
    const int32_t result = Run(dialog, [&](FakeControls& c) {
        EXPECT_EQ(c.GetCount(ids::kSource), 0);
        // Half a unit over the limit shows that the fraction counts; cutting the value to 100
        // would let it through.
        c.Type(ids::kUpperBand, "100.5");
        c.Click(kIdOk);
        // The refused OK leaves the dialog open, so the same script can correct the value and
        // press OK again.
        EXPECT_FALSE(c.IsEnded());
        c.Type(ids::kUpperBand, "99");
        c.Click(kIdOk);
    });
    EXPECT_EQ(result, kIdOk);
    // Exactly one message is expected, so the second OK must not have complained.
    EXPECT_EQ(service.messages,
              std::vector<std::string>{"Please enter a number between -100 and 100."});
    EXPECT_EQ(dialog.GetSourceEntry(), -1);
    EXPECT_EQ(dialog.GetSecondSourceEntry(), 0);
    EXPECT_EQ(dialog.Values().bands.upper, 99.0);
}

// The shared pieces laid out on real widgets as a study's dialog shows them.
TEST_F(StudyDialogTest, ThePiecesAreLaidOutTidily) {
    // The other tests in this fixture use fake controls; here real widgets are created, and Qt
    // needs an application object before that.
    platform::ui::EnsureGuiApplication();
    const std::vector<std::string> names{"Price:Close", "Average True Range (ATR):ATR"};
    TwoSourceDialog dialog;
    dialog.SetSourceNames(&names);
    // No fake host is installed in this test, so the real window arrives at this hook. It is shown
    // before the layout is measured, and the returned id becomes the result of DoModal.
    service.runModal = [&](QDialog& window) {
        window.show();
        testing::ExpectTidyLayout(window, dialog.Decl());
        testing::SaveScreenshot(window, "study_pieces.png");
        return kIdCancel;
    };
    EXPECT_EQ(dialog.DoModal(), kIdCancel);
}

}  // namespace
}  // namespace dialogs
