#pragma once

#include <cstdint>
#include <string>

#include "plotmere/dialogs/engine/bound_dialog.h"

struct ParserUserValues {
    std::string title;
    // 0 "Left", 1 "Right", 2 "Center"; the owner maps them to the column's
    // text alignment 0, 2 and 6.
    int32_t alignment = 0;
};

// "Properties" of a user column: its title and alignment.
class CDlgPropParserUser final : public dialogs::BoundDialog<ParserUserValues> {
public:
    static constexpr int32_t IDD = 1555;
    static const dialogs::DialogDecl& Declaration();

    CDlgPropParserUser();
};
