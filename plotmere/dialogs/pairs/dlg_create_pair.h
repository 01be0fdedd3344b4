#pragma once

#include <cstdint>

#include "plotmere/core/pairs/pair_series.h"
#include "plotmere/dialogs/engine/bound_dialog.h"

// "Create Pair": a pair's name, folder, long and short legs (grids of symbol
// and weight) and multipliers. "Save" checks the name and rebuilds the
// pair in Values() from what is shown, then ends the dialog as OK; each
// "Import List..." adds the legs of a list file to its side.
class CDlgCreatePair final : public dialogs::BoundDialog<CPairSeries> {
public:
    static constexpr int32_t IDD = 159;
    static constexpr int32_t kIdName = 1003;
    static constexpr int32_t kIdFolder = 1004;
    static constexpr int32_t kIdLongGrid = 1005;
    static constexpr int32_t kIdLongMultiplier = 1006;
    static constexpr int32_t kIdSave = 1007;
    static constexpr int32_t kIdShortGrid = 1009;
    static constexpr int32_t kIdShortMultiplier = 1010;
    static constexpr int32_t kIdImportLong = 1012;
    static constexpr int32_t kIdImportShort = 1015;
    static const dialogs::DialogDecl& Declaration();

    CDlgCreatePair();

protected:
    void OnInitDone() override;
    bool OnCommand(int32_t id) override;

private:
    void Save();
    void ImportList(int32_t gridId);
};
