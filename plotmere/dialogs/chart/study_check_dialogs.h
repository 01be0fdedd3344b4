#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "plotmere/dialogs/engine/bound_dialog.h"

// One study of a chart as the check-list dialogs show it: its title and
// whether it is ticked (the caller's flag, 0 or 1).
struct StudyCheck {
    std::string title;
    int32_t flag = 0;

    bool operator==(const StudyCheck&) const = default;
};

struct StudyChecks {
    std::vector<StudyCheck> studies;
};

// A check-box list of the caller's studies in order, one column "Study";
// OK stores every row's check into its study's flag.
class CStudyCheckDialog : public dialogs::BoundDialog<StudyChecks> {
public:
    static constexpr int32_t kIdStudies = 1114;

protected:
    explicit CStudyCheckDialog(const dialogs::DialogDecl& decl) : BoundDialog(decl, {}) {}
    void OnFillLists() override;
    void OnOK() override;
};

// "Crosshairs": which studies show their values with the crosshairs.
class CDlgCrosshairs final : public CStudyCheckDialog {
public:
    static constexpr int32_t IDD = 198;
    static const dialogs::DialogDecl& Declaration();
    CDlgCrosshairs() : CStudyCheckDialog(Declaration()) {}
};

// "Scale": which studies the chart's scale takes in.
class CDlgScale final : public CStudyCheckDialog {
public:
    static constexpr int32_t IDD = 199;
    static const dialogs::DialogDecl& Declaration();
    CDlgScale() : CStudyCheckDialog(Declaration()) {}
};

// Run the dialog on a copy of the studies and copy the flags back on OK;
// true then. Cancel leaves every flag as it was.
bool EditCrosshairStudies(std::vector<StudyCheck>& studies);
bool EditScaleStudies(std::vector<StudyCheck>& studies);
