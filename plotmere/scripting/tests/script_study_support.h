#pragma once

#include <string>

#include "plotmere/dialogs/tests/scripted_services.h"
#include "plotmere/scripting/study/script_study.h"
#include "plotmere/studies/testing/study_test.h"

namespace script_kit {

// A chart with a pane for script studies, the bars they run over, and every
// message box answered and kept.
class ScriptStudyTest : public study_kit::StudyTest {
protected:
    ScriptStudyTest() : pane(chart.AddPane()) {}

    // A script study with the text on the chart's study pane.
    CScriptStudy& AddScript(const std::string& text, study_kit::FakeChart& on) {
        CScriptStudy& study = on.Add<CScriptStudy>(on.PaneCount() - 1, &on.Root());
        study.SetText(text);
        return study;
    }
    CScriptStudy& AddScript(const std::string& text) { return AddScript(text, chart); }

    void Load(int32_t count) { chart.Load(bars, count); }

    const int32_t pane;
    study_kit::SyntheticBars bars = study_kit::MakeSyntheticBars(120, 7);
    dialogs::testing::ScriptedDialogService dialogs;
    dialogs::testing::DialogServiceScope dialogScope{dialogs};
};

}  // namespace script_kit
