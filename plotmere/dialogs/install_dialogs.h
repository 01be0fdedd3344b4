#pragma once

namespace dialogs {

// Puts the dialogs behind the seams the lower layers reach them through: the
// style records' editors (Line, slope-line Line, Box), the pair list's
// Create Pair and Destination Folder, and the session list's Sessions. The
// program calls this once at start-up; until then each seam cancels.
void InstallProgramDialogs();

}  // namespace dialogs
