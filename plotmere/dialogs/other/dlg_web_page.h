#pragma once

#include <string>

#include "plotmere/dialogs/engine/bound_dialog.h"

struct WebPageEntry {
    std::string address;
};

// "Web Page": the address the browser window goes to.
class CDlgWebPage final : public dialogs::BoundDialog<WebPageEntry> {
public:
    static constexpr int32_t IDD = 296;
    static constexpr int32_t kIdAddress = 1180;
    static const dialogs::DialogDecl& Declaration();

    CDlgWebPage();
};
