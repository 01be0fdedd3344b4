#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "plotmere/dialogs/engine/bound_dialog.h"

struct WindowChoice {
    // The windows' captions, in the Window menu's order.
    std::vector<std::string> captions;
    // The chosen window's index; -1 for none.
    int32_t selected = -1;
};

// "Select Window": every open window, for the Window menu's "More
// Windows..." once there are more than its list shows. OK gives the selected
// one's index, -1 when none is selected.
class CDlgSelectWindow final : public dialogs::BoundDialog<WindowChoice> {
public:
    static constexpr int32_t IDD = 400;
    static constexpr int32_t kIdList = 1181;
    static const dialogs::DialogDecl& Declaration();

    CDlgSelectWindow();

protected:
    void OnFillLists() override;
    void OnOK() override;
};
