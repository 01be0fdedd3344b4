#pragma once

#include <string>

#include "plotmere/dialogs/engine/bound_dialog.h"

struct PasswordEntry {
    std::string password;
};

// "Password": the password a script is locked with, typed unseen.
class CDlgPassword final : public dialogs::BoundDialog<PasswordEntry> {
public:
    static constexpr int32_t IDD = 1553;
    static constexpr int32_t kIdPassword = 1308;
    static const dialogs::DialogDecl& Declaration();

    CDlgPassword();
};
