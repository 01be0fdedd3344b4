#pragma once

#include <cstdint>
#include <string>

#include "platform/ui/gdi/color_ref.h"
#include "plotmere/dialogs/engine/bound_dialog.h"

struct QuickLoadTabValues {
    // At most kLabelLimit characters come back; a longer one is cut.
    std::string label;
    platform::ui::COLORREF color = 0;
    std::string workspace;
};

// "Quick Load Tab": a quick-load button's label, colour and the workspace it
// loads; "Browse..." picks the workspace file.
class CDlgQuickLoadTab final : public dialogs::BoundDialog<QuickLoadTabValues> {
public:
    static constexpr int32_t IDD = 220;
    static constexpr int32_t kIdLabel = 1165;
    static constexpr int32_t kIdColor = 1033;
    static constexpr int32_t kIdWorkspace = 1166;
    static constexpr int32_t kIdBrowse = 1167;
    static constexpr int32_t kLabelLimit = 10;
    static const dialogs::DialogDecl& Declaration();

    CDlgQuickLoadTab();

protected:
    bool OnCommand(int32_t id) override;
};
