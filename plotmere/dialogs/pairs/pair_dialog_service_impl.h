#pragma once

#include <string>

#include "plotmere/core/pairs/pair_dialog_service.h"

namespace dialogs {

// Runs "Create Pair" and "Destination Folder" for the pair list, each on a
// copy that goes back only on OK.
class PairDialogs final : public CPairDialogService {
public:
    int RunCreatePairDialog(CPairSeries& pair) override;
    int RunDestinationFolderDialog(std::string& folder) override;
};

// Puts the dialogs behind the pair list's seam; the program calls this once
// at start-up.
void InstallPairDialogs();

}  // namespace dialogs
