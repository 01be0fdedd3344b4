#pragma once

#include <cstdint>
#include <string>

#include "plotmere/dialogs/engine/bound_dialog.h"

struct ScriptTextValues {
    std::string title;
    std::string text;
    int32_t displayOnMainChart = 0;
    int32_t hideSource = 0;
};

// "Script Editor" in its plain form: a script's title and text, whether a
// chart script is drawn over the prices, and whether its text is to be
// stored protected. The caller fills Values() and reads them back on OK.
class CDlgScriptText final : public dialogs::BoundDialog<ScriptTextValues> {
public:
    static constexpr int32_t IDD = 287;
    static constexpr int32_t kIdText = 1278;
    static constexpr int32_t kIdTitle = 1193;
    static constexpr int32_t kIdDisplayOnMainChart = 1138;
    static constexpr int32_t kIdHideSource = 1315;
    static const dialogs::DialogDecl& Declaration();

    CDlgScriptText();

    // A text that may not be edited (a protected script): the text and
    // "Hide Source" are disabled.
    void SetLocked(bool locked) { m_locked = locked; }
    // "Display On Main Chart" shows its state but is disabled: a study
    // placed on the chart stays where it is.
    void SetPlacementFixed(bool fixed) { m_placementFixed = fixed; }

private:
    void OnInitDone() override;

    bool m_locked = false;
    bool m_placementFixed = false;
};
