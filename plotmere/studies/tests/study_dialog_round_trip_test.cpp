/*
 * Runs one parameterized test over a table of study names and command ids. For each row the
 * fixture makes the study through the factory, puts it on the chart and opens its property dialog
 * three times. The first run changes the controls and presses OK, the second reads them back and
 * cancels, and the third presses OK with nothing touched. The readings of the first two runs are
 * compared with each other, and the bytes the study saves are compared before and after the third.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "plotmere/dialogs/engine/dialog_ids.h"
#include "plotmere/dialogs/tests/dialog_round_trip.h"
#include "plotmere/studies/base/study.h"
#include "plotmere/studies/factory/study_factory.h"
#include "plotmere/studies/testing/dialog_driver.h"
#include "plotmere/studies/testing/expect_studies.h"
#include "plotmere/studies/testing/study_test.h"

// Every built-in study's property dialog carries each of its parameters both
// ways: what the user sets comes back when the dialog opens again, and
// opening the dialog and pressing OK changes nothing the study keeps.

namespace {

using dialogs::FakeControls;
using dialogs::testing::ChangeEverything;
using dialogs::testing::Read;
using dialogs::testing::Shown;
using study_kit::DialogDriver;
namespace ids = dialogs::study_ids;

// One row of the table. The name becomes the last part of the test's name, so it must be unique
// among the rows and use only characters gtest allows there, which rules out spaces and dashes.
struct StudyWithDialog {
    const char* name;
    int32_t command;
};

class StudyDialogRoundTrip : public study_kit::StudyTest,
                             public ::testing::WithParamInterface<StudyWithDialog> {
protected:
    // Makes the row's study on the price study, with the chart's next id, and hands ownership to
    // the chart. The returned reference lasts as long as the chart keeps the study.
    CStudy& Make() {
        std::unique_ptr<CStudy> study =
            CreateStudy(GetParam().command, &chart.Root(), &chart.Data(), chart.NextStudyId());
        EXPECT_NE(study, nullptr);
        // An overlay joins pane 0; another study gets a new pane of its own.
        const int32_t pane = study->overlay ? 0 : chart.AddPane();
        return chart.Insert(pane, std::move(study));
    }

    // Runs the study's dialog with `user` on its controls, then the button.
    int32_t Edit(CStudy& study, const std::function<void(FakeControls&)>& user, int32_t button) {
        // The driver is not passed to EditProperties: it answers the dialog by being alive during
        // the call, so it must be made first and stay in scope. The button is clicked after the
        // user's changes, so they are on the controls when the dialog closes.
        DialogDriver driver([&](FakeControls& c) {
            user(c);
            c.Click(button);
        });
        return chart.EditProperties(study);
    }
};

TEST_P(StudyDialogRoundTrip, WhatTheUserSetComesBackAndOkAloneChangesNothing) {
    CStudy& study = Make();
    Shown original;
    Shown set;
    ASSERT_EQ(Edit(
                  study,
                  [&](FakeControls& c) {
                      // The order matters: the first reading must come before the change and the
                      // second after it. The expected state is read off the controls, so the test
                      // needs no list of values for each study.
                      original = Read(c);
                      ChangeEverything(c, {ids::kSource, ids::kSecondSource});
                      set = Read(c);
                  },
                  dialogs::kIdOk),
              CStudy::kDialogOk);
    Shown reopened;
    // Cancel closes the dialog without applying it, so this run just looks at what the study now
    // holds.
    Edit(
        study, [&](FakeControls& c) { reopened = Read(c); }, dialogs::kIdCancel);
    EXPECT_EQ(reopened, set);
    // Without this check the test would pass on a dialog where nothing had been changed, since the
    // two readings would then agree trivially.
    EXPECT_NE(reopened, original);

    // Taken after the first OK, so the baseline holds the edited values, not the defaults.
    // Comparing saved bytes also covers what the study stores but the dialog does not show.
    const auto saved = study_kit::SavedBytes([&](CTaggedFile& file) { study.Save(file); });
    ASSERT_EQ(Edit(
                  study, [](FakeControls&) {}, dialogs::kIdOk),
              CStudy::kDialogOk);
    EXPECT_EQ(study_kit::SavedBytes([&](CTaggedFile& file) { study.Save(file); }), saved);
}

// Each row becomes a test of its own, named by the function at the end: the row for 32800 ends in
// "/MA". The rows are written by hand, so a new study is covered once it gets a row here.
INSTANTIATE_TEST_SUITE_P(
    EveryBuiltInStudy, StudyDialogRoundTrip,
    ::testing::Values(StudyWithDialog{"AdaptiveMA", 32806}, StudyWithDialog{"HullMA", 32844},
                      StudyWithDialog{"MA", 32800}, StudyWithDialog{"AccBands", 32824},
                      StudyWithDialog{"Bollinger", 32811}, StudyWithDialog{"Envelope", 32818},
                      StudyWithDialog{"VolatilityBands", 32857},
                      StudyWithDialog{"DMAChannel", 32814}, StudyWithDialog{"Donchian", 32817},
                      StudyWithDialog{"LRC", 32850}, StudyWithDialog{"QBB", 32840},
                      StudyWithDialog{"RelStrength", 32815},
                      StudyWithDialog{"SecondaryChart", CStudy::kSecondaryChartCommand},
                      StudyWithDialog{"QCL", 32838}, StudyWithDialog{"QHAL", 32848},
                      StudyWithDialog{"QSB", 32837}, StudyWithDialog{"QC", 32855},
                      StudyWithDialog{"QCSpread", 32856}, StudyWithDialog{"QPAS", 32858},
                      StudyWithDialog{"ADX", 32816}, StudyWithDialog{"Aroon", 32849},
                      StudyWithDialog{"ATR", 32831}, StudyWithDialog{"Choppiness", 32826},
                      StudyWithDialog{"DMAOsc", 32803}, StudyWithDialog{"DTI", 32823},
                      StudyWithDialog{"Ergodic", 32821}, StudyWithDialog{"MACD", 32802},
                      StudyWithDialog{"ROC", 32804}, StudyWithDialog{"AdjustedROC", 32843},
                      StudyWithDialog{"TRIX", 32833}, StudyWithDialog{"TSI", 32822},
                      StudyWithDialog{"CCI", 32846}, StudyWithDialog{"QNS", 32852},
                      StudyWithDialog{"RSI", 32801}, StudyWithDialog{"Stochastic", 32812},
                      StudyWithDialog{"WilliamsR", 32835}, StudyWithDialog{"ASRL", 32836},
                      StudyWithDialog{"BowTie", 32813}, StudyWithDialog{"HorizontalBands", 32841},
                      StudyWithDialog{"PSAR", 32819}, StudyWithDialog{"QVL", 32839},
                      StudyWithDialog{"Volume", 32809}, StudyWithDialog{"QFM", 32859},
                      StudyWithDialog{"QMF", 32830}, StudyWithDialog{"QROC", 32853},
                      StudyWithDialog{"QTD", 32825}, StudyWithDialog{"QTS", 33799},
                      StudyWithDialog{"Quenlor", 32805}, StudyWithDialog{"QVS", 32827},
                      StudyWithDialog{"QZLM", 33800},
                      StudyWithDialog{"HistoricalSeasonality", 32842},
                      StudyWithDialog{"Seasonality", 32829}, StudyWithDialog{"BAT", 32851},
                      StudyWithDialog{"Spreader", 32834}, StudyWithDialog{"EOM", 32820},
                      StudyWithDialog{"OBV", 32807}, StudyWithDialog{"VFI", 32828}),
    [](const ::testing::TestParamInfo<StudyWithDialog>& info) { return info.param.name; });

}  // namespace
