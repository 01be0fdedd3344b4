#pragma once

#include <cstdint>

#include "plotmere/core/conditions/level_set.h"
#include "plotmere/dialogs/engine/bound_dialog.h"

struct ColumnValues {
    // Index into the price-format list; -1 for a column without one (the list
    // is then disabled and -1 comes back).
    int32_t format = -1;
    int32_t alignment = 0;  // "Left", "Right", "Center"
    // The column's conditions, edited by "Edit Color Conditions...".
    CLevelSet conditions;
};

// "Properties" of a quote column: its price format, alignment and colour
// conditions. The owner turns its format code and alignment into the indexes
// and back.
class CDlgPropColumn final : public dialogs::BoundDialog<ColumnValues> {
public:
    static constexpr int32_t IDD = 300;
    static const dialogs::DialogDecl& Declaration();

    CDlgPropColumn();

protected:
    void OnInitDone() override;
    bool OnCommand(int32_t id) override;
};
