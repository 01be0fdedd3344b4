#pragma once

// Makes the market windows' kinds of view known to the workspace, so its
// frames (and "New Quote Sheet") can make them: the quote sheet (kind 9).
// The program calls it once at start-up; InstallChildViewKind with an empty
// entry takes a kind back.
void InstallMarketWindows();
