#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "plotmere/dialogs/engine/dialog_declaration.h"
#include "plotmere/dialogs/engine/dialog_ids.h"
#include "plotmere/studies/base/study.h"
#include "plotmere/studies/factory/study_factory.h"
#include "plotmere/studies/testing/dialog_driver.h"
#include "plotmere/studies/testing/expect_studies.h"
#include "plotmere/studies/testing/study_test.h"

// Every built-in study's property dialog carries each of its parameters both
// ways: what the user sets comes back when the dialog opens again, and
// opening the dialog and pressing OK changes nothing the study keeps.

namespace {

using dialogs::ControlDecl;
using dialogs::ControlKind;
using dialogs::FakeControls;
using dialogs::NumberKind;
using study_kit::DialogDriver;
namespace ids = dialogs::study_ids;

// What a dialog shows, control by control; numbers as numbers, so that a
// value typed as "2.5" and shown as "2.50" read the same.
using Shown = std::map<int32_t, std::string>;

Shown Read(const FakeControls& c) {
    Shown shown;
    for (const ControlDecl& control : c.Decl().controls) {
        const int32_t id = control.id;
        if (!c.IsVisible(id)) continue;
        switch (control.kind) {
            case ControlKind::kEdit:
                shown[id] = control.number == NumberKind::kText
                                ? c.GetText(id)
                                : std::to_string(std::strtod(c.GetText(id).c_str(), nullptr));
                break;
            case ControlKind::kCheck:
            case ControlKind::kRadio:
                shown[id] = std::to_string(c.GetCheck(id));
                break;
            case ControlKind::kDropDown:
                shown[id] = c.GetText(id);
                break;
            case ControlKind::kDropList:
            case ControlKind::kListBox:
            case ControlKind::kPenStyleCombo:
            case ControlKind::kMarkerCombo:
            case ControlKind::kFillStyleCombo:
                shown[id] = std::to_string(c.GetCurSel(id));
                break;
            case ControlKind::kColorCombo:
                shown[id] = std::to_string(c.GetColor(id));
                break;
            default:
                break;
        }
    }
    return shown;
}

// Another valid value for an edit: `steps` up, or down past the top of its
// range.
std::string Another(const ControlDecl& control, const std::string& text, int32_t steps) {
    if (control.number == NumberKind::kText) return text + "X";
    const double value = std::strtod(text.c_str(), nullptr);
    const double step = (control.number == NumberKind::kInt ? 1 : 0.5) * steps;
    const bool pastTop = control.check && value + step > control.check->max;
    const double next = pastTop ? value - step : value + step;
    return control.number == NumberKind::kInt ? std::to_string(static_cast<int64_t>(next))
                                              : std::to_string(next);
}

// Another entry of a list: `steps` on, never the one it has.
int32_t AnotherEntry(const FakeControls& c, int32_t id, int32_t steps) {
    const int32_t count = c.GetCount(id);
    const int32_t next = (c.GetCurSel(id) + steps) % count;
    return next == c.GetCurSel(id) ? (next + 1) % count : next;
}

// The user changes every control that takes a change, in the order the
// dialog lists them, but the inputs; each by a different amount, so that two
// parameters starting alike end apart.
void ChangeEverything(FakeControls& c) {
    int32_t steps = 0;
    for (const ControlDecl& control : c.Decl().controls) {
        const int32_t id = control.id;
        if (id == ids::kSource || id == ids::kSecondSource) continue;
        if (!c.IsEnabled(id) || !c.IsVisible(id)) continue;
        steps = steps % 4 + 1;
        switch (control.kind) {
            case ControlKind::kEdit:
                c.Type(id, Another(control, c.GetText(id), steps));
                break;
            case ControlKind::kCheck:
                c.Click(id);
                break;
            case ControlKind::kRadio:
                if (!c.GetCheck(id)) c.Click(id);
                break;
            case ControlKind::kDropDown: {
                // The interval lists start with the chart's own interval
                // under two names: the last entry is another.
                const int32_t last = c.GetCount(id) - 1;
                if (last > 0) c.Select(id, c.GetCurSel(id) == last ? 0 : last);
                break;
            }
            case ControlKind::kDropList:
            case ControlKind::kListBox:
            case ControlKind::kColorCombo:
            case ControlKind::kPenStyleCombo:
            case ControlKind::kMarkerCombo:
            case ControlKind::kFillStyleCombo:
                if (c.GetCount(id) > 1) c.Select(id, AnotherEntry(c, id, steps));
                break;
            default:
                break;
        }
    }
}

struct StudyWithDialog {
    const char* name;
    int32_t command;
};

class StudyDialogRoundTrip : public study_kit::StudyTest,
                             public ::testing::WithParamInterface<StudyWithDialog> {
protected:
    CStudy& Make() {
        std::unique_ptr<CStudy> study =
            CreateStudy(GetParam().command, &chart.Root(), &chart.Data(), chart.NextStudyId());
        EXPECT_NE(study, nullptr);
        const int32_t pane = study->overlay ? 0 : chart.AddPane();
        return chart.Insert(pane, std::move(study));
    }

    // Runs the study's dialog with `user` on its controls, then the button.
    int32_t Edit(CStudy& study, const std::function<void(FakeControls&)>& user, int32_t button) {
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
                      original = Read(c);
                      ChangeEverything(c);
                      set = Read(c);
                  },
                  dialogs::kIdOk),
              CStudy::kDialogOk);
    Shown reopened;
    Edit(
        study, [&](FakeControls& c) { reopened = Read(c); }, dialogs::kIdCancel);
    EXPECT_EQ(reopened, set);
    EXPECT_NE(reopened, original);

    const auto saved = study_kit::SavedBytes([&](CTaggedFile& file) { study.Save(file); });
    ASSERT_EQ(Edit(
                  study, [](FakeControls&) {}, dialogs::kIdOk),
              CStudy::kDialogOk);
    EXPECT_EQ(study_kit::SavedBytes([&](CTaggedFile& file) { study.Save(file); }), saved);
}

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
