#pragma once

#include <string>

// The scratch workspace "Plotmere.pmw" lives in the user's own temporary
// folder: a fixed name in a shared temporary folder could be read or planted
// by another user of the machine. Empty when there is no such folder.
std::string TempWorkspaceFilePath();

// Deletes it; a missing file or a failure is ignored.
void DeleteTempWorkspaceFile();
