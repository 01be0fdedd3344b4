#pragma once

#include <string>

#include "plotmere/dialogs/engine/dialog.h"

// What the about box shows, line by line; an empty server line is hidden.
struct AboutText {
    std::string version;  // "Version: %u.%u build %u"
    std::string server;   // "Server: %s:%u" while connected
    std::string status;   // the server connection's status text
    std::string service;  // "Service: " and the data feed's name
};

// The about box (template 100).
class CDlgAbout final : public dialogs::Dialog {
public:
    static constexpr int32_t IDD = 100;
    static constexpr int32_t kIdVersion = 1064;
    static constexpr int32_t kIdServer = 1066;
    static constexpr int32_t kIdStatus = 1005;
    static constexpr int32_t kIdService = 1229;
    static const dialogs::DialogDecl& Declaration();

    explicit CDlgAbout(AboutText text);

protected:
    void OnInitDone() override;

private:
    AboutText m_text;
};
