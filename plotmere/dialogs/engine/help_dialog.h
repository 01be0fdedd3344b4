#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "plotmere/dialogs/engine/dialog.h"

// The base of the study dialogs and most other modal dialogs: a "Help" button
// that opens the dialog's page on the product web site, "Remove" for study
// dialogs, the scale check boxes with their bit word and the source combo's
// names.
class CHelpDialog : public dialogs::Dialog {
public:
    static constexpr int32_t kFlagRight = 1;
    static constexpr int32_t kFlagLeft = 2;
    static constexpr int32_t kFlagThird = 4;

    explicit CHelpDialog(const dialogs::DialogDecl& decl);

    void SetDisplayFlags(int32_t word);
    int32_t GetDisplayFlags() const;
    // Not owned; null for a dialog without sources.
    void SetSourceNames(const std::vector<std::string>* names) { m_sourceNames = names; }
    // Adds the source names to the combo, when there are names and a combo.
    void FillSourceCombo(int32_t id);
    // The page the "Help" button opens for a caption.
    static std::string HelpPageUrl(const std::string& caption);

protected:
    // The check box of the dialog's third option (bit 4), when it has one.
    void SetThirdOptionControl(int32_t id) { m_thirdOptionId = id; }
    // For a dialog whose scale checks have ids of their own (what the scale
    // shows names them).
    void SetScaleCheckControls(int32_t left, int32_t right) {
        m_scaleLeftId = left;
        m_scaleRightId = right;
    }
    void DDXScaleChecks(dialogs::DataExchange& dx);
    void DoDataExchange(dialogs::DataExchange& dx) override;
    bool OnCommand(int32_t id) override;
    void OnHelp();

private:
    int32_t m_scaleLeft = 0;
    int32_t m_scaleRight = 0;
    int32_t m_thirdOption = 0;
    int32_t m_thirdOptionId = 0;
    int32_t m_scaleLeftId;
    int32_t m_scaleRightId;
    const std::vector<std::string>* m_sourceNames = nullptr;
};
