#pragma once

#include <cstdint>
#include <string>

#include "plotmere/dialogs/engine/bound_dialog.h"

struct FindValues {
    std::string text;
    int32_t matchCase = 0;
    int32_t wholeWord = 0;
};

// "Find": the text the script editor searches for and how; "Find" is OK.
class CDlgFind final : public dialogs::BoundDialog<FindValues> {
public:
    static constexpr int32_t IDD = 291;
    static constexpr int32_t kIdText = 1290;
    static constexpr int32_t kIdMatchCase = 1291;
    static constexpr int32_t kIdWholeWord = 1292;
    static const dialogs::DialogDecl& Declaration();

    CDlgFind();
};
