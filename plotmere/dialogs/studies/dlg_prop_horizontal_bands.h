#pragma once

#include <cstdint>
#include <string>

#include "plotmere/core_ui/styles/band_level.h"
#include "plotmere/dialogs/studies/level_list_dialog.h"
#include "plotmere/dialogs/studies/study_dialog.h"

struct HorizontalBandsValues {
    // The caller's copy; the dialog adds, edits and deletes in it.
    CBandArray bands;
    int32_t showTitle = 0;  // "Display Title"
};

// "Horizontal Bands": the bands in a list ("Bands:"), each row its price
// with four decimals beside its colour, edited one at a time in "Band" (a
// new one at 50); and whether the title shows.
class CDlgPropHorizontalBands final
    : public dialogs::LevelListDialog<StudyDialog<HorizontalBandsValues>> {
public:
    static constexpr int32_t IDD = 255;
    static constexpr int32_t kShowTitle = 1244;
    static const dialogs::DialogDecl& Declaration();

    CDlgPropHorizontalBands();

    // A band's row: its price as "%0.4f".
    static std::string BandText(const CBandLevel& band);

protected:
    int32_t RecordCount() const override;
    std::string RecordText(int32_t index) const override;
    platform::ui::COLORREF RecordColor(int32_t index) const override;
    bool AddRecord() override;
    bool EditRecord(int32_t index) override;
    void RemoveRecord(int32_t index) override;
};
