#pragma once

#include <cstdint>
#include <string>

#include "plotmere/dialogs/engine/bound_dialog.h"

struct DestinationFolder {
    std::string folder;
};

// "Destination Folder": the pairs folder that imported pairs go into, an
// existing one or a new one (the pair import proposes "Imported").
class CDlgDestinationFolder final : public dialogs::BoundDialog<DestinationFolder> {
public:
    static constexpr int32_t IDD = 258;
    static constexpr int32_t kIdFolder = 1247;
    static const dialogs::DialogDecl& Declaration();

    CDlgDestinationFolder();
};
