#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "plotmere/dialogs/engine/bound_dialog.h"

struct WebPagesChoice {
    // The names listed, in order.
    std::vector<std::string> names;
    // The chosen name's index; -1 for none.
    int32_t selected = -1;
};

// "Web Pages": the browser's page names; OK gives the selected one's index,
// -1 when none is selected.
class CDlgWebPages final : public dialogs::BoundDialog<WebPagesChoice> {
public:
    static constexpr int32_t IDD = 297;
    static constexpr int32_t kIdList = 1180;
    static const dialogs::DialogDecl& Declaration();

    CDlgWebPages();

protected:
    void OnFillLists() override;
    void OnOK() override;
};
