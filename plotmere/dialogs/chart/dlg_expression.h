#pragma once

#include <cstdint>
#include <string>

#include "platform/ui/window_handle.h"
#include "plotmere/dialogs/engine/bound_dialog.h"

struct ExpressionEntry {
    std::string symbol;
    // The interval as the combo shows it (FormatInterval's text); what it
    // means is the caller's.
    std::string interval;
    int32_t allSessions = 0;
};

// "Expression": the symbol, interval and all-sessions entry that drops down
// over a window's top-left ("Change Symbol..." of charts, level 2, the
// browser and seasonality). "Load" takes the entry; clicking elsewhere, so
// that the dialog loses the activation, ends it as Cancel.
class CDlgExpression final : public dialogs::BoundDialog<ExpressionEntry> {
public:
    static constexpr int32_t IDD = 173;
    static constexpr int32_t kIdSymbol = 1003;
    static constexpr int32_t kIdInterval = 1029;
    static constexpr int32_t kIdAllSessions = 1307;
    static const dialogs::DialogDecl& Declaration();

    // Opens with its top-left corner at (0, offset) of the parent's client
    // area (kNoWindow: where the host puts it); with the interval locked
    // the interval list is shown but can't be changed.
    CDlgExpression(platform::ui::WindowHandle parent, int32_t offset, bool intervalLocked);

protected:
    void OnInitDone() override;

private:
    bool m_intervalLocked;
};

// Runs the dialog on a copy of the entry and copies it back on "Load"; true
// then.
bool EditExpression(platform::ui::WindowHandle parent, int32_t offset, bool intervalLocked,
                    ExpressionEntry& entry);
